#pragma once
// A bridge or tunnel sound zone, placed on a scenery object of the route: the world bounds of the
// object's renderer are the zone. When it first runs it joins the drive's list of zones (in start
// order); the coach sounds search that list for the zone that holds them. Zones are never taken
// out: the list holds handles that read as empty once the driving scene has gone.
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Renderer.h"

ENGINE_ENUM(Sound_Type, Bridge = 0, Tunnel = 1);

class SoundObjectData : public engine::Component {
    ENGINE_COMPONENT(SoundObjectData)
  public:
    Sound_Type soundType = Sound_Type::Bridge;
    engine::Ref<engine::Renderer> _collid;

    // The drive's zones, in the order they joined.
    static std::vector<engine::Ref<SoundObjectData>>& zones();
    // The first zone of the list whose bounds hold `point`; none outside every zone.
    static SoundObjectData* zoneAt(const glm::vec3& point);
    static void reset();

    void start() override;

    template <class V>
    void fields(V& v) {
        v("soundType", soundType);
    }
};
