#include "game/presentation/WeatherInitialiser.h"

#include "game/scenery/SceneryPrefabs.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"

ENGINE_REGISTER_COMPONENT(WeatherInitialiser)

void WeatherInitialiser::registerTemplate() {
    if (engine::Resources::hasBuiltin(templatePath)) return;
    engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
        engine::Object* root = world.createTemplate("WeatherInitialiser");
        root->addComponent<WeatherInitialiser>();
        return root;
    });
}

void WeatherInitialiser::Initialise() {
    initialised = true;
    if (GameData* data = Game::gameData.get(); data && data->timer >= 0.0f) timeInit(data->timer);
}

void WeatherInitialiser::timeInit(float hour) {
    timeOfDay = hour;
    nightLights = hour > kNightFrom;
    if (hasObject()) SceneryPrefabs::lightLamps(world(), nightLights);
    ++skyModeApplied;
}
