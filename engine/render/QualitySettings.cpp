/*
 * Holds a fixed list of quality levels and copies the chosen one into the current settings, which
 * may then be changed one by one until the next level change overwrites them.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

QualitySettings::QualitySettings()
    : levels_{
          {"Low", ShadowQuality::Disable, 0.0f, 0, 0.4f, 0},
          {"Medium", ShadowQuality::HardOnly, 20.0f, 0, 0.7f, 1},
          {"High", ShadowQuality::All, 50.0f, 2, 1.0f, 2},
          {"Ultra", ShadowQuality::All, 150.0f, 4, 2.0f, 4},
      } {
    // Starts at the last level; false leaves no expensive change pending.
    setQualityLevel(static_cast<int>(levels_.size()) - 1, false);
}

QualitySettings& QualitySettings::of(World& world) {
    return world.service<QualitySettings>();
}
QualitySettings& QualitySettings::current() {
    return of(World::current());
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const QualityLevel& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    // An index outside the list goes to the nearest level: 7 gives 3, -1 gives 0.
    level_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
    const QualityLevel& l = levels_[static_cast<std::size_t>(level_)];
    shadows = l.shadows;
    shadowDistance = l.shadowDistance;
    antiAliasing = l.antiAliasing;
    lodBias = l.lodBias;
    pixelLightCount = l.pixelLightCount;
    // Passing false does not clear a flag left by an earlier call.
    if (applyExpensiveChanges) expensivePending_ = true;
}

}  // namespace engine
