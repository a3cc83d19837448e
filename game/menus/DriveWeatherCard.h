#pragma once
// One card of the weather and start-time pages: its background, picture, name and lock, and the
// kind of `Driving` permit that unlocks it (time cards also name their permit).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PermitTypes.h"

class DriveWeatherCard : public engine::Component {
    ENGINE_COMPONENT(DriveWeatherCard)

    DrivingPermitType type = DrivingPermitType::Clear;
    engine::Ref<engine::Image> Bg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Object> lockImage;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> cardName;
    int permitId = 0;  // time cards: the card's time permit

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("Bg", Bg);
        v("icon", icon);
        v("lockImage", lockImage);
        v("button", button);
        v("cardName", cardName);
        v("permitId", permitId);
    }

    std::string name() const { return cardName ? cardName->text : std::string(); }
};
