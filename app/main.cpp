// The velmora program: a desktop window when a display exists, else a headless run.
#include <cstdlib>
#include <iostream>

#include "app/Options.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#if __has_include("engine/data/Paths.h")
#include "engine/data/Paths.h"
#define VELMORA_HAVE_PATHS 1
#endif

int main(int argc, char** argv) {
    app::Options options;
    if (auto error = app::parseOptions(argc, argv, options)) {
        std::cerr << "velmora: " << *error << "\n" << app::usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (!options.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display && *display) || (wayland && *wayland))
            engine::log::warning("this build has no desktop front end; running headless");
        options.headless = true;
    }

    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.developer = options.developer;
    engine::World world(worldOptions);
#ifdef VELMORA_HAVE_PATHS
    if (!options.dataDir.empty()) engine::Paths::setPersistentData(options.dataDir);
#endif

    app::registerScenes(world, options);
    world.loadScene(0);

    const double limitSeconds = options.gameMinutes >= 0 ? options.gameMinutes * 60.0 : -1.0;
    long long frames = options.frames;
    if (frames < 0 && limitSeconds < 0) frames = 600;  // a headless run without limits stops after 10 s
    while (true) {
        if (frames >= 0 && world.time().frameCount >= frames) break;
        if (limitSeconds >= 0 && world.time().time >= limitSeconds) break;
        world.runFrame();
    }
    engine::log::debug("headless run ended after " + std::to_string(world.time().frameCount) + " frames");
    return 0;
}
