#include "app/Scenes.h"

#include "engine/core/Log.h"

namespace app {

void registerScenes(engine::World& world, const Options&) {
    const char* names[] = {"boot", "menus", "driving", "debriefing"};
    for (int i = 0; i < 4; ++i) {
        world.registerScene(i, [i, name = names[i]](engine::World&) {
            engine::log::debug(std::string("scene ") + std::to_string(i) + " (" + name + ") loaded");
        });
    }
}

}  // namespace app
