#pragma once
// One interactive cab item of a locomotive's cab (CabController): its kind and its light part.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/CabComponent.h"

enum class CabItemCategory {
    speedAnalog = 0,
    speedDigital = 1,
    powerAnalog = 2,
    powerDigital = 3,
    wiper = 4,
    horn = 5,
    pantograph = 6,
    door = 7,
    cabLight = 8,
    instLight = 9,
    headLight = 10,
    reverser = 11,
    throttle = 12,
    brake = 13,
    emergencybrake = 14,
    engineOn = 15,
};

template <>
struct engine::EnumNames<CabItemCategory> {
    static constexpr std::pair<std::string_view, CabItemCategory> values[] = {
        {"speedAnalog", CabItemCategory::speedAnalog},
        {"speedDigital", CabItemCategory::speedDigital},
        {"powerAnalog", CabItemCategory::powerAnalog},
        {"powerDigital", CabItemCategory::powerDigital},
        {"wiper", CabItemCategory::wiper},
        {"horn", CabItemCategory::horn},
        {"pantograph", CabItemCategory::pantograph},
        {"door", CabItemCategory::door},
        {"cabLight", CabItemCategory::cabLight},
        {"instLight", CabItemCategory::instLight},
        {"headLight", CabItemCategory::headLight},
        {"reverser", CabItemCategory::reverser},
        {"throttle", CabItemCategory::throttle},
        {"brake", CabItemCategory::brake},
        {"emergencybrake", CabItemCategory::emergencybrake},
        {"engineOn", CabItemCategory::engineOn}};
};

// One interactive cab item.
class CabObject : public engine::Component {
    ENGINE_COMPONENT(CabObject)
  public:
    CabItemCategory _itemCategory = CabItemCategory::speedAnalog;
    engine::Ref<CabComponent> cabComponent;

    template <class V>
    void fields(V& v) {
        v("_itemCategory", _itemCategory);
        v("cabComponent", cabComponent);
    }
};
