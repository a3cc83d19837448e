#pragma once
// One door or folding step of a vehicle model: which side and end of the vehicle it sits on, whether
// it slides or folds, and its own state while the doors work. The side, end and kind come with the
// vehicle's content; the door's object and whether it hangs in a pair ("Twin" parent) are taken one
// frame after the vehicle is made.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The state of one door, and of a train's whole set: `active` while moving.
enum class DoorState { open = 0, close = 1, active = 2 };

class DoorType : public engine::Component {
    ENGINE_COMPONENT(DoorType)
  public:
    enum class Side { left = 0, right = 1 };
    enum class Position { front = 0, back = 1 };
    enum class Count { single = 0, twin = 1 };
    enum class Category { door = 0, step = 1 };  // a sliding plug door, a folding step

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

template <>
struct engine::EnumNames<DoorState> {
    static constexpr std::pair<std::string_view, DoorState> values[] = {
        {"open", DoorState::open}, {"close", DoorState::close}, {"active", DoorState::active}};
};
template <>
struct engine::EnumNames<DoorType::Side> {
    static constexpr std::pair<std::string_view, DoorType::Side> values[] = {
        {"left", DoorType::Side::left}, {"right", DoorType::Side::right}};
};
template <>
struct engine::EnumNames<DoorType::Position> {
    static constexpr std::pair<std::string_view, DoorType::Position> values[] = {
        {"front", DoorType::Position::front}, {"back", DoorType::Position::back}};
};
template <>
struct engine::EnumNames<DoorType::Category> {
    static constexpr std::pair<std::string_view, DoorType::Category> values[] = {
        {"door", DoorType::Category::door}, {"step", DoorType::Category::step}};
};
