/*
 * Plain data for a button: its widgets together with the permit, view type and category it
 * currently stands for, with no behaviour of its own.
 */
#pragma once
// One pooled angle button of the camera panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PermitTypes.h"
#include "game/presentation/CameraCategory.h"

class AngleButton : public engine::Component {
    ENGINE_COMPONENT(AngleButton)
  public:
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> band;
    engine::Ref<engine::Text> name;
    int permitId = 0;
    CameraPermitType _type = CameraPermitType::BirdEye;
    CameraCategory _currentCategory = CameraCategory::Driver;
    bool isused = false;

    // Only the widget references and permitId are visited; _type, _currentCategory and isused are
    // left out, so they hold their initial values until code assigns them.
    template <class V>
    void fields(V& v) {
        v("container", container);
        v("button", button);
        v("icon", icon);
        v("band", band);
        v("name", name);
        v("permitId", permitId);
    }
};
