#pragma once
// A profile that has seen every one-time hint, for drives whose views a hint's mask would cover:
// writes the stored flags ("HelpDisplayed<n>" 0) into the preferences of a data folder.
#include <filesystem>

#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "game/presentation/HelpController.h"

namespace testsupport {

// The data folder in use stays as it was.
inline void markHintsSeen(const std::filesystem::path& dataFolder) {
    const auto before = engine::Paths::knownPersistentData();
    (void)engine::Prefs::save();
    engine::Paths::setPersistentData(dataFolder);
    engine::Prefs::reset();
    for (int i = 0; i < HelpController::kHintCount; ++i) engine::Prefs::setInt(HelpController::key(i), 0);
    (void)engine::Prefs::save();
    engine::Prefs::reset();
    if (before) engine::Paths::setPersistentData(*before);
}

}  // namespace testsupport
