#include "app/Registration.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiRegistration.h"

namespace app {

void registerEngineComponents() {
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
}

}  // namespace app
