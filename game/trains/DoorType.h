#pragma once
// One door or folding step of a vehicle model: which side and end of the vehicle it sits on, whether
// it slides or folds, and its own state while the doors work. The side, end and kind come with the
// vehicle's content; the door's object and whether it hangs in a pair ("Twin" parent) are taken one
// frame after the vehicle is made.
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"

// The state of one door, and of a train's whole set: `active` while moving.
ENGINE_ENUM(DoorState, open = 0, close = 1, active = 2);

class DoorType : public engine::Component {
    ENGINE_COMPONENT(DoorType)
  public:
    ENGINE_NESTED_ENUM(Side, left = 0, right = 1);
    ENGINE_NESTED_ENUM(Position, front = 0, back = 1);
    enum class Count { single = 0, twin = 1 };
    ENGINE_NESTED_ENUM(Category, door = 0, step = 1);  // a sliding plug door, a folding step

    engine::Ref<engine::Object> door;
    Side doorSide = Side::left;
    Position doorPosition = Position::front;
    Category doorCategory = Category::door;
    Count doorCount = Count::single;
    DoorState doorState = DoorState::close;

    void start() override;

    template <class V>
    void fields(V& v) {
        v("doorSide", doorSide);
        v("doorPosition", doorPosition);
        v("doorCategory", doorCategory);
    }

  private:
    engine::Routine TakeObject();
};
