#pragma once
// One interactive cab item of a locomotive's cab (CabController): its kind and its light part.
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/ui/Button.h"
#include "game/trains/CabComponent.h"
#include "game/trains/CabControl.h"

ENGINE_ENUM(CabItemCategory, speedAnalog = 0, speedDigital = 1, powerAnalog = 2, powerDigital = 3, wiper = 4,
            horn = 5, pantograph = 6, door = 7, cabLight = 8, instLight = 9, headLight = 10, reverser = 11,
            throttle = 12, brake = 13, emergencybrake = 14, engineOn = 15);

// One interactive cab item: its button on the cab canvas, its moving part, its light part and the
// feature permit that unlocks it.
class CabObject : public engine::Component {
    ENGINE_COMPONENT(CabObject)
  public:
    enum class status { off = 0, changing = 1, on = 2 };
    enum class itemType { input = 0, output = 1 };

    status _status = status::off;
    itemType _itemType = itemType::input;
    CabItemCategory _itemCategory = CabItemCategory::speedAnalog;
    engine::Ref<engine::Button> cabButton;
    engine::Ref<CabControl> cabControl;
    engine::Ref<CabComponent> cabComponent;
    engine::Ref<engine::Component> cabcontroller;  // the cab's controller, set when it initialises
    int permit_id = 0;

    // The button's availability for the player's speed (the emergency brake: above 10 only).
    void PlayerSpeed(float speed);

    template <class V>
    void fields(V& v) {
        v("_itemCategory", _itemCategory);
        v("cabButton", cabButton);
        v("cabControl", cabControl);
        v("cabComponent", cabComponent);
        v("permit_id", permit_id);
    }
};
