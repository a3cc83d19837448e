/*
 * Keeps one process-wide list of sound zones and finds the one that holds a point. Each zone
 * appends itself in start, after emptied handles are dropped, so where zones overlap the one that
 * started first wins.
 */
#include "game/track/SoundObjectData.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"

ENGINE_REGISTER_COMPONENT(SoundObjectData)

std::vector<engine::Ref<SoundObjectData>>& SoundObjectData::zones() {
    static std::vector<engine::Ref<SoundObjectData>> list;
    return list;
}

SoundObjectData* SoundObjectData::zoneAt(const glm::vec3& point) {
    for (const auto& zone : zones()) {
        SoundObjectData* z = zone.get();
        // A zone that is gone or has no renderer is passed over.
        const engine::Renderer* r = z ? z->_collid.get() : nullptr;
        if (r && r->bounds().contains(point)) return z;
    }
    return nullptr;
}

void SoundObjectData::reset() {
    zones().clear();
}

void SoundObjectData::start() {
    _collid.reset(getComponent<engine::Renderer>());
    auto& list = zones();
    // A new drive's zones replace what an earlier scene left (handles that read as empty).
    std::erase_if(list, [](const engine::Ref<SoundObjectData>& z) { return !z; });
    list.emplace_back(this);
}
