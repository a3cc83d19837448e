// The velmora program: a desktop window when a display exists, else a headless run.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/DriveOptions.h"
#include "app/InputFile.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/RunLog.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/services/AdPanel.h"
#include "engine/ui/UiPointer.h"
#ifdef VELMORA_HAS_DESKTOP
#include "engine/desktop/DesktopFrontEnd.h"
#endif

namespace {
// Takes "--screenshot FILE" out of the options later features read; false when FILE is missing.
bool takeScreenshotOption(app::Options& options, std::string& file) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < options.rest.size(); ++i) {
        if (options.rest[i] != "--screenshot") {
            kept.push_back(options.rest[i]);
            continue;
        }
        if (i + 1 >= options.rest.size() || options.rest[i + 1].empty() ||
            options.rest[i + 1].rfind("--", 0) == 0)
            return false;
        file = options.rest[++i];
    }
    options.rest = std::move(kept);
    return true;
}

// The command line read into its three parts; an exit code when the program should stop at once
// (help, or a wrong option, reported).
std::optional<int> readCommandLine(int argc, char** argv, app::Options& options, std::string& screenshot,
                                   app::DriveOptions& drive) {
    if (auto error = app::parseOptions(argc, argv, options)) {
        std::cerr << "velmora: " << *error << "\n" << app::usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::usage() << app::driveUsage();
        return 0;
    }
    if (!takeScreenshotOption(options, screenshot)) {
        std::cerr << "velmora: --screenshot needs a file name\n" << app::usage();
        return 2;
    }
    if (auto error = app::takeDriveOptions(options, drive)) {
        std::cerr << "velmora: " << *error << "\n" << app::usage() << app::driveUsage();
        return 2;
    }
    if (auto error = app::checkNothingLeft(options)) {
        std::cerr << "velmora: " << *error << "\n" << app::usage() << app::driveUsage();
        return 2;
    }
    return std::nullopt;
}

// Runs headless without a display (or without the desktop front end); a screenshot needs a window.
// `why` is the start line that says which way the program runs.
bool chooseFrontEnd(app::Options& options, const std::string& screenshot, std::string& why) {
    why = options.headless ? "velmora: running headless (--headless)" : "velmora: running in a window";
    // The catalogue is printed from a headless run: a window would only flash.
    if (options.list) options.headless = true;
    if (!options.headless) {
#ifdef VELMORA_HAS_DESKTOP
        if (!engine::desktop::DesktopWindow::displayAvailable()) {
            options.headless = true;
            why = "velmora: running headless: no display";
        }
#else
        why = "velmora: running headless: this build has no desktop front end";
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display && *display) || (wayland && *wayland))
            engine::log::warning("this build has no desktop front end; running headless");
        options.headless = true;
#endif
    }
    if (options.headless && !screenshot.empty()) {
        std::cerr << "velmora: --screenshot needs a window (a display and no --headless)\n";
        return false;
    }
    return true;
}

// The scenes, the drive and the input script set up in the world, the first scene loaded; an exit
// code when that fails.
std::optional<int> setUpWorld(engine::World& world, app::Options& options, const app::DriveOptions& drive,
                              const std::string& why) {
    if (!options.dataDir.empty()) engine::Paths::setPersistentData(options.dataDir);
    // A folder that cannot hold the player's records, or that another copy of the program is
    // using, stops the program before anything runs.
    if (engine::Status usable = engine::Paths::claimPersistentData(); !usable) {
        std::cerr << "velmora: " << usable.error() << "\n";
        return 1;
    }
    if (!options.list) std::printf("%s\n", why.c_str());
    // Only the copy that holds the folder keeps its log there.
    app::startRunLog(why);
    app::registerComponentTypes();
    app::registerScenes(world, options);
    app::startDrive(world, drive, options);
    if (!options.inputFile.empty())
        if (engine::Status played = app::playInputFile(world, options.inputFile); !played) {
            std::cerr << "velmora: " << played.error() << "\n";
            return 2;
        }
    world.loadScene(0);
    // Both front ends work the UI with the pointer through the same pass.
    engine::UiPointer::of(world);
    return std::nullopt;
}

#ifdef VELMORA_HAS_DESKTOP
// The window's run to its end and its exit code; nothing when no window opens and the run goes on
// headless.
std::optional<int> runWindow(engine::World& world, const app::Options& options,
                             const std::string& screenshot) {
    engine::desktop::DesktopFrontEnd frontEnd(world);
    engine::desktop::DesktopOptions desktop;
    desktop.frames = options.frames;
    desktop.gameMinutes = options.gameMinutes;
    desktop.screenshot = screenshot;
    desktop.fixedFrameTime = !screenshot.empty();
    desktop.sceneFrom = options.drawFrom;
    if (frontEnd.open(desktop)) {
        // A window shows each advertisement as the stand-in's full-screen panel.
        engine::AdPanel::install(world);
        const int code = frontEnd.run();
        return world.quitRequested() ? world.exitCode() : code;
    }
    if (!screenshot.empty()) return 1;
    engine::log::warning("no window could be opened; running headless");
    return std::nullopt;
}
#endif

// How long a drive runs headless when nothing limits it, counted from its start.
constexpr double kDriveSeconds = 120.0;

// Without --frames or --minutes, an input script runs to its last event and a drive it started
// then runs to its own end; true when such a run is over.
bool scriptRunOver(engine::World& world) {
    if (engine::Input::of(world).pendingScriptEvents() > 0) return false;
    const double driveStart = app::driveStartedAt(world);
    return driveStart < 0 || world.time().time >= driveStart + kDriveSeconds;
}

int runHeadless(engine::World& world, const app::Options& options) {
    const double limitSeconds = options.gameMinutes >= 0 ? options.gameMinutes * 60.0 : -1.0;
    long long frames = options.frames;
    const bool toScriptEnd = frames < 0 && limitSeconds < 0 && !options.inputFile.empty();
    // A headless run without limits or script stops after 10 s.
    if (frames < 0 && limitSeconds < 0 && !toScriptEnd) frames = 600;
    while (true) {
        if (frames >= 0 && world.time().frameCount >= frames) break;
        if (limitSeconds >= 0 && world.time().time >= limitSeconds) break;
        if (toScriptEnd && scriptRunOver(world)) break;
        if (world.quitRequested()) break;
        world.runFrame();
    }
    engine::log::debug("headless run ended after " + std::to_string(world.time().frameCount) + " frames");
    const int driveCode = app::finishDrive(world);
    return world.quitRequested() ? world.exitCode() : driveCode;
}
}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string screenshot;
    app::DriveOptions drive;
    if (std::optional<int> code = readCommandLine(argc, argv, options, screenshot, drive)) return *code;
    std::string why;
    if (!chooseFrontEnd(options, screenshot, why)) return 2;

    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.developer = options.developer;
    engine::World world(worldOptions);
    if (std::optional<int> code = setUpWorld(world, options, drive, why)) return *code;
#ifdef VELMORA_HAS_DESKTOP
    if (!options.headless)
        if (std::optional<int> code = runWindow(world, options, screenshot)) return *code;
#endif
    return runHeadless(world, options);
}
