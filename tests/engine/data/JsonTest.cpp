/*
 * Checks that structs are read from JSON and written back through one fields() template, which
 * hands each member to a visitor under its key. Settings gathers scalars, vectors, optionals,
 * pointers, nested structs and object references for this. The tests read a full document, match
 * the error for one wrong value at a time, and send a filled struct through the writer and back.
 * The defaults matter, since they show whether the reader touched a member.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"

using namespace engine;
using nlohmann::json;

namespace {

// The values skip 1, so storing the position of On instead of its value would give a different
// number.
enum class Mode { Off = 0, On = 2 };

struct Wheel {
    // Not zero, so that a Wheel read without a radius can be told from one that was cleared.
    float radius = 0.5f;
    std::int32_t spokes = 0;
    // The member function is not const because a reading visitor assigns through the references it
    // gets. A new member must be listed here to be read or written at all.
    template <class V>
    void fields(V& v) {
        v("radius", radius);
        v("spokes", spokes);
    }
};

struct Settings {
    bool flag = false;
    std::int32_t count = -1;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string name = "default";
    // Starts with a value so that a null in the input can be seen to clear it.
    std::optional<std::string> label = "unset";
    Mode mode = Mode::Off;
    Timestamp when;
    glm::vec2 size{0};
    glm::vec3 position{0};
    glm::vec4 colour{1};
    // GLM's constructor takes w first, so this is the identity rotation, while the JSON array has
    // w last.
    glm::quat rotation{1, 0, 0, 0};
    std::vector<std::string> tags;
    Wheel front;
    std::vector<Wheel> wheels;
    std::shared_ptr<Wheel> spare;
    // Starts with an object, the reverse of spare, so that one test covers both creating a pointee
    // and dropping one.
    std::shared_ptr<Wheel> none = std::make_shared<Wheel>();
    // References are neither filled by the reader nor written by the writer, though their keys
    // count as known.
    Ref<Object> target;
    std::vector<Ref<Object>> targets;
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("small", small);
        v("speed", speed);
        v("precise", precise);
        v("name", name);
        v("label", label);
        v("mode", mode);
        v("when", when);
        v("size", size);
        v("position", position);
        v("colour", colour);
        v("rotation", rotation);
        v("tags", tags);
        v("front", front);
        v("wheels", wheels);
        v("spare", spare);
        v("none", none);
        v("target", target);
        v("targets", targets);
    }
};

}  // namespace

TEST(JsonTest, ReadsEveryFieldTypeAndLeavesMissingOnesAlone) {
    const json in = json::parse(R"({
        "flag": true, "count": 42, "big": 9007199254740993, "small": 255, "speed": 2, "precise": 0.25,
        "label": null, "mode": 2, "when": 638000000000000000,
        "size": [1, 2], "position": [1.5, -2, 3], "colour": [0.1, 0.2, 0.3, 1], "rotation": [0, 0.6, 0, 0.8],
        "tags": ["a", "b"], "front": {"spokes": 12}, "wheels": [{"radius": 1}, {}],
        "spare": {"spokes": 3}, "none": null, "target": "Some/Path", "targets": ["A"], "colr": [1, 1, 1, 1]
    })");
    Settings s;
    JsonReader reader(in);
    s.fields(reader);
    ASSERT_TRUE(reader.ok()) << reader.error();
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, 42);
    // This is 2^53 + 1, which a double cannot hold: a detour through one would give
    // 9007199254740992.
    EXPECT_EQ(s.big, 9007199254740993LL);
    EXPECT_EQ(s.small, 255);
    // An integer is accepted for a float member. The reverse, 1.5 for count, is an error.
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_EQ(s.precise, 0.25);
    EXPECT_EQ(s.name, "default");  // missing
    EXPECT_EQ(s.label, std::nullopt);
    EXPECT_EQ(s.mode, Mode::On);
    EXPECT_EQ(s.when.ticks, 638000000000000000LL);
    EXPECT_EQ(s.size, glm::vec2(1, 2));
    EXPECT_EQ(s.position, glm::vec3(1.5f, -2, 3));
    EXPECT_EQ(s.colour, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // The last array element, 0.8, is w and therefore comes first in the constructor.
    EXPECT_EQ(s.rotation, glm::quat(0.8f, 0, 0.6f, 0));  // [x, y, z, w]
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.front.spokes, 12);
    EXPECT_EQ(s.front.radius, 0.5f);
    ASSERT_EQ(s.wheels.size(), 2u);
    EXPECT_EQ(s.wheels[0].radius, 1.0f);
    // The empty object still adds an element, which keeps its defaults.
    EXPECT_EQ(s.wheels[1].radius, 0.5f);
    ASSERT_NE(s.spare, nullptr);
    EXPECT_EQ(s.spare->spokes, 3);
    EXPECT_EQ(s.none, nullptr);
    EXPECT_FALSE(s.target);
    EXPECT_TRUE(s.targets.empty());
    // An unknown key does not make the read fail; it is collected so that a misspelling such as
    // this one can be reported.
    EXPECT_EQ(reader.unknownKeys(), std::vector<std::string>{"colr"});
}

TEST(JsonTest, WrongTypesAreErrorsNamingTheField) {
    // Each pair is a document and a part of the message it must cause. The range cases sit just
    // outside a byte, at -1 and 256, and above 2147483647 for count. Nested errors carry the whole
    // path, such as wheels[1].spokes.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"flag": 1})", "flag: expected a boolean, found the integer 1"},
        {R"({"count": "7"})", "count: expected an integer, found a string"},
        {R"({"count": 1.5})", "count: expected an integer, found the number 1.5"},
        {R"({"count": 3000000000})", "count: expected an integer in range"},
        {R"({"small": -1})", "small: expected an integer in range"},
        {R"({"small": 256})", "small: expected an integer in range"},
        {R"({"speed": "fast"})", "speed: expected a number, found a string"},
        {R"({"name": null})", "name: expected a string, found null"},
        {R"({"label": 5})", "label: expected a string or null"},
        {R"({"mode": "On"})", "mode: expected an integer"},
        {R"({"position": [1, 2]})", "position: expected an array of 3 numbers"},
        {R"({"position": [1, "2", 3]})", "position[1]: expected a number, found a string"},
        {R"({"tags": "a"})", "tags: expected an array, found a string"},
        {R"({"tags": ["a", 2]})", "tags[1]: expected a string"},
        {R"({"front": []})", "front: expected an object, found an array"},
        {R"({"wheels": [{}, {"spokes": true}]})", "wheels[1].spokes: expected an integer, found a boolean"},
        {R"({"spare": {"radius": null}})", "spare.radius: expected a number, found null"},
    };
    for (const auto& [text, error] : cases) {
        Settings s;
        Status status = readJson(json::parse(text), s);
        ASSERT_FALSE(status.ok()) << text;
        EXPECT_NE(status.error().find(error), std::string::npos) << text << " gave: " << status.error();
    }
    Settings s;
    // The top-level value must be an object as well. An array there has no field to name, so only
    // the failure is checked.
    EXPECT_FALSE(readJson(json::parse("[1]"), s).ok());
}

TEST(JsonTest, WriterRoundTripsThroughTheReader) {
    Settings s;
    s.flag = true;
    s.count = -5;
    s.speed = 0.1f;
    s.label.reset();
    s.mode = Mode::On;
    s.position = {1, 2, 3};
    // The arguments are w, x, y, z, so y is the negative one and must come second in the array.
    // Writing w first would put it third.
    s.rotation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    s.tags = {"x"};
    s.wheels = {Wheel{2, 3}};
    s.spare = std::make_shared<Wheel>(Wheel{4, 5});
    s.none.reset();

    const json out = toJson(s);
    // Widened to a double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(out["speed"].dump(), "0.1");  // the float as written, not its double expansion
    EXPECT_TRUE(out["label"].is_null());
    EXPECT_TRUE(out["none"].is_null());
    EXPECT_EQ(out["rotation"], json::parse("[0.5, -0.5, 0.5, 0.5]"));
    EXPECT_FALSE(out.contains("target"));
    EXPECT_FALSE(out.contains("targets"));

    Settings back;
    back.none = std::make_shared<Wheel>();
    ASSERT_TRUE(readJson(out, back).ok());
    // Settings has no equality operator, so the two are compared as JSON. A value lost in writing
    // would be missing from both sides, which is why some members are also checked directly.
    EXPECT_EQ(toJson(back), out);
    EXPECT_EQ(back.speed, 0.1f);
    EXPECT_EQ(back.rotation, s.rotation);
    EXPECT_EQ(back.none, nullptr);
}
