/*
 * Supplies two components and two records whose members span numbers, enums, vectors, containers,
 * nested records and references. Each `fields` template passes names and members to a visitor, so
 * one listing serves whatever visitor type is given. Static counters let tests watch instances and
 * awakenings from outside.
 */
#pragma once
// Components and records the asset tests load from prefab data.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

namespace assettest {

enum class Signal { Red, Yellow, Green };
enum class Mode { First, Second };  // no names: integers only

// Counts the live instances of the class holding it (copies included).
struct LiveCount {
    // A single total for the whole program: WheelData and TrackItem both hold a LiveCount and add
    // to the same number.
    static inline int live = 0;
    LiveCount() { ++live; }
    // Without this a copy would go uncounted when made but still be subtracted when destroyed.
    // Moves land here too, as no move constructor is declared.
    LiveCount(const LiveCount&) { ++live; }
    ~LiveCount() { --live; }
};

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
    // Members are passed as non-const lvalues, so a visitor can write them as well as read them. A
    // member not listed here stays invisible to visitors.
    template <class V>
    void fields(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

struct Axle {
    float radius = 0.5f;
    // A reference inside a record, reached from TrackItem through its vector of axles.
    engine::Ref<engine::Object> hub;
    template <class V>
    void fields(V& v) {
        v("radius", radius);
        v("hub", hub);
    }
};

class WheelData : public engine::Component {
    ENGINE_COMPONENT(WheelData)
    float radius = 0.4f;
    int spokes = 8;
    LiveCount count;
    template <class V>
    void fields(V& v) {
        v("radius", radius);
        v("spokes", spokes);
    }
};

class TrackItem : public engine::Component {
    ENGINE_COMPONENT(TrackItem)
    static inline int awakened = 0;
    // Adds to a total over all instances that nothing here resets, so a test zeroes it before
    // measuring.
    void awake() override { ++awakened; }

    int number = 0;
    unsigned char small = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label = "default";
    Signal signal = Signal::Red;
    Mode mode = Mode::First;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    // The constructor takes w first by default, which makes this the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Colour colour;
    std::vector<float> marks;
    std::vector<Axle> axles;
    std::array<int, 2> pair{0, 0};
    std::map<std::string, int> table;
    std::pair<int, int> span{0, 0};  // not loadable from prefabs
    engine::Ref<engine::Object> target;
    engine::Ref<WheelData> wheel;
    engine::Ref<WheelData> firstWheel;
    engine::Ref<engine::Object> self;
    engine::Ref<engine::Component> any;
    std::vector<engine::Ref<engine::Object>> stops;
    engine::Ref<engine::Object> none{nullptr};
    LiveCount count;

    template <class V>
    void fields(V& v) {
        v("number", number);
        v("small", small);
        v("speed", speed);
        v("precise", precise);
        v("flag", flag);
        v("label", label);
        v("signal", signal);
        v("mode", mode);
        v("offset", offset);
        v("tint", tint);
        v("turn", turn);
        v("colour", colour);
        v("marks", marks);
        v("axles", axles);
        v("pair", pair);
        v("table", table);
        v("span", span);
        v("target", target);
        v("wheel", wheel);
        v("firstWheel", firstWheel);
        v("self", self);
        v("any", any);
        v("stops", stops);
        v("none", none);
    }
};

}  // namespace assettest

template <>
struct engine::EnumNames<assettest::Signal> {
    // An enumerator added to Signal needs a row here to have a name.
    static constexpr std::pair<std::string_view, assettest::Signal> values[] = {
        {"Red", assettest::Signal::Red},
        {"Yellow", assettest::Signal::Yellow},
        {"Green", assettest::Signal::Green}};
};
