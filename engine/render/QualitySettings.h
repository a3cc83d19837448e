#pragma once
// Graphics quality levels (0 lowest to 3) and the settings a level applies.
#include <string>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"

namespace engine {

class World;

ENGINE_ENUM(ShadowQuality, Disable = 0, HardOnly = 1, All = 2);

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 50.0f;
    int antiAliasing = 0;
    float lodBias = 1.0f;
    int pixelLightCount = 1;
};

class QualitySettings {
  public:
    QualitySettings();
    static QualitySettings& of(World& world);
    static QualitySettings& current();

    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    int qualityLevel() const { return level_; }
    // Applies the level (clamped to the list); the cheap settings change at once either way,
    // `applyExpensiveChanges` only tells a back end that it may also rebuild what needs it.
    void setQualityLevel(int index, bool applyExpensiveChanges = true);
    bool expensiveChangesPending() const { return expensivePending_; }
    void clearExpensiveChanges() { expensivePending_ = false; }

    // The current values (set by the level, and each may be changed on its own).
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 50.0f;
    int antiAliasing = 0;
    float lodBias = 1.0f;
    int pixelLightCount = 1;
    int vSyncCount = 1;
    int targetFrameRate = -1;  // -1: the platform's default

    void reset() { *this = QualitySettings(); }

  private:
    std::vector<QualityLevel> levels_;
    int level_ = 0;
    bool expensivePending_ = false;
};

}  // namespace engine
