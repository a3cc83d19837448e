#include "app/Registration.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiRegistration.h"
#include "game/track/RoutePackage.h"

namespace app {

void registerEngineComponents() {
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
    RoutePackage::registerBuilder();  // route networks inside content packages
}

}  // namespace app
