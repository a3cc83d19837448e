/*
 * Runs the capture as a routine: the grab's callback fills the shared texture member, and once the
 * wait ends the image, if there is one, takes whatever that member holds and loses its sprite.
 */
#include "game/presentation/SocialShare.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "game/presentation/CameraToGallery.h"

ENGINE_REGISTER_COMPONENT(SocialShare)

void SocialShare::MakeScreenShot() {
    startRoutine(TakeSnapshot(engine::Screen::width(), engine::Screen::height()), "TakeSnapshot");
}

engine::Routine SocialShare::TakeSnapshot(int width, int height) {
    co_await CameraToGallery::grab(width, height,
                                   [this](std::shared_ptr<engine::Texture> t) { texture = std::move(t); });
    if (engine::Image* image = screenShotApply.get()) {
        image->texture = texture;
        image->sprite.clear();
    }
}
