#pragma once
// The drive as `velmora --drive` starts it (route 1 from its first station to its last), in a world
// of the test's own with a fresh data folder (or one the test keeps across drives, for a second trip
// on the same profile): the program's component types, its scene builders and the drive session,
// then the boot. `withView` builds the scenes as for a window; `adjust` changes the drive's options
// (stations, career objectives) before it starts. `log` holds what the program logged from its
// set-up on. The drive fixtures of the end-to-end tests derive from it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/core/Game.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

struct ProgramDrive {
    using Adjust = std::function<void(app::DriveOptions&)>;

  private:
    std::optional<TempFolder> fresh_;

  public:
    const std::filesystem::path dataFolder;
    engine::World world;
    engine::LogCapture log;

    // `firstTrip`: the one-time hints are still to show; otherwise the profile has seen them.
    // `seed`: the random generator's seed, as the program's --seed sets it.
    explicit ProgramDrive(bool withView = true, const Adjust& adjust = {}, bool firstTrip = false,
                          std::uint32_t seed = 0)
        : fresh_(std::in_place), dataFolder(fresh_->path()), world(engine::WorldOptions{.seed = seed}) {
        start(withView, adjust, firstTrip);
    }
    // On the profile in `existing`, which outlives the drive.
    ProgramDrive(const std::filesystem::path& existing, bool withView, const Adjust& adjust = {},
                 bool firstTrip = false)
        : dataFolder(existing) {
        start(withView, adjust, firstTrip);
    }
    ~ProgramDrive() {
        resetAllRegistries();
        engine::log::setVerbose(false);  // a headless program logs everything
    }
    ProgramDrive(const ProgramDrive&) = delete;
    ProgramDrive& operator=(const ProgramDrive&) = delete;

    // Runs until the player's train is built (about 2.6 s of game time).
    bool untilTrainBuilt(int maxFrames = 600) {
        return world.runUntil([] { return Game::player.get() != nullptr; }, maxFrames);
    }

  private:
    void start(bool withView, const Adjust& adjust, bool firstTrip) {
        resetAllRegistries();
        if (!firstTrip) markHintsSeen(dataFolder);
        engine::Paths::setPersistentData(dataFolder);
        app::Options options;
        options.headless = !withView;
        app::DriveOptions drive;
        drive.enabled = true;
        if (adjust) adjust(drive);
        app::registerComponentTypes();
        app::registerScenes(world, options);
        app::startDrive(world, drive, options);
        world.loadScene(0);
    }
};

}  // namespace testsupport
