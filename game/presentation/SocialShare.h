#pragma once
// A smaller screen capture: the drawn frame copied into `texture` and shown on one image. Nothing in
// the game starts it yet; it has no buttons.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

class SocialShare : public engine::Component {
    ENGINE_COMPONENT(SocialShare)
  public:
    std::shared_ptr<engine::Texture> texture;
    engine::Ref<engine::Image> screenShotApply;

    // Starts TakeSnapshot with the screen's size.
    void MakeScreenShot();
    engine::Routine TakeSnapshot(int width, int height);

    template <class V>
    void fields(V& v) {
        v("screenShotApply", screenShotApply);
    }
};
