/*
 * Loads prefabs from a fixture folder and from inline JSON, and checks the objects, field values
 * and references that result. A loaded prefab is a template outside the scenes, and instantiating
 * it gives a live copy whose references must lead into the copy. Bad text is tried in two ways:
 * through the resource calls, which return null and log the error, and through the loader itself,
 * which throws it. A counter of live instances, compared before and after each failure, shows
 * whether a partly built tree was left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "TestComponents.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

using namespace engine;
using namespace assettest;

namespace {
// The world is a member, so it exists before the constructor body runs. The awake counter is
// static and would carry over from the test before, so it is set to zero here.
struct PrefabTest : ::testing::Test {
    World world;
    PrefabTest() {
        Paths::setResources(VELMORA_FIXTURES "/prefabs");
        TrackItem::awakened = 0;
    }
};

// Compares each component within 0.0001, because Euler angles that pass through a quaternion do
// not come back exactly.
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
}  // namespace

TEST_F(PrefabTest, LoadsFieldsTransformsAndInternalReferences) {
    Object* t = Resources::load("Train");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTemplate());
    // The template's root is inactive in the hierarchy, and loading it must not awaken any of its
    // components.
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(world.objectCount(), 0u);  // outside every scene
    EXPECT_EQ(TrackItem::awakened, 0);

    EXPECT_EQ(t->name, "Train");
    EXPECT_TRUE(near(t->transform.localPosition, {1, 2, 3}));
    EXPECT_TRUE(near(t->transform.localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(near(t->transform.localScale, {2, 2, 2}));
    Object* body = t->child("Body");
    // The path leads through "Body", which is itself inactive, so finding a child must not depend
    // on its parent being active.
    Object* wheel = t->findPath("Body/Wheel");
    ASSERT_TRUE(body && wheel);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(near(wheel->transform.localEulerAngles(), {0, 90, 0}));

    // One object may carry several components of one type, and they keep the order of the prefab.
    // Only the first is checked as disabled here, and it is the one the references below must
    // reach.
    auto wheels = wheel->getComponents<WheelData>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_FALSE(wheels[0]->enabled());
    EXPECT_FLOAT_EQ(wheels[0]->radius, 0.45f);
    EXPECT_EQ(wheels[0]->spokes, 8);  // missing fields keep their defaults
    EXPECT_EQ(wheels[1]->spokes, 12);

    auto* item = t->getComponent<TrackItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->number, -7);
    // The field takes 200, while the broken cases further down expect 300 and -1 to be out of
    // range for it.
    EXPECT_EQ(item->small, 200);
    EXPECT_FLOAT_EQ(item->speed, 12.5f);
    EXPECT_DOUBLE_EQ(item->precise, 0.125);
    EXPECT_TRUE(item->flag);
    EXPECT_EQ(item->label, "loco");
    // This enumeration has value names and can be set by name. The next one has none, so a prefab
    // must give it as an integer.
    EXPECT_EQ(item->signal, Signal::Green);
    EXPECT_EQ(item->mode, Mode::Second);
    EXPECT_TRUE(near(item->offset, {0.5f, 0, -1}));
    EXPECT_FLOAT_EQ(item->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(item->tint.g, 0.0f);
    // Colour channels are scaled from 0 to 255 down to 0 to 1, so an alpha of 128 becomes about
    // 0.502.
    EXPECT_FLOAT_EQ(item->tint.a, 128.0f / 255.0f);
    EXPECT_TRUE(near(quatToEuler(item->turn), {0, 0, 90}));
    EXPECT_FLOAT_EQ(item->colour.b, 0.3f);
    EXPECT_FLOAT_EQ(item->colour.a, 1.0f);  // positional record: the rest keep defaults
    EXPECT_EQ(item->marks, (std::vector<float>{1.0f, 2.5f}));
    ASSERT_EQ(item->axles.size(), 2u);
    EXPECT_FLOAT_EQ(item->axles[0].radius, 0.6f);
    EXPECT_FLOAT_EQ(item->axles[1].radius, 0.5f);
    EXPECT_EQ(item->pair, (std::array<int, 2>{3, 4}));
    EXPECT_EQ(item->table, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    // References are written as paths in the prefab but are held as links to the loaded objects
    // and components, so they are compared by pointer.
    EXPECT_EQ(item->target.get(), wheel);
    // Both fields must give the first of the wheel's two components, even though that one is
    // disabled.
    EXPECT_EQ(item->wheel.get(), wheels[0]);
    EXPECT_EQ(item->firstWheel.get(), wheels[0]);
    EXPECT_EQ(item->self.get(), t);
    EXPECT_EQ(item->any.get(), item);
    // References inside records in an array are resolved just like those held directly by the
    // component.
    EXPECT_EQ(item->axles[0].hub.get(), wheel);
    EXPECT_EQ(item->axles[1].hub.get(), t);
    ASSERT_EQ(item->stops.size(), 3u);
    EXPECT_EQ(item->stops[0].get(), body);
    EXPECT_EQ(item->stops[1].get(), wheel);
    // An empty entry keeps its place in the list, so the list has three entries although only two
    // lead to an object.
    EXPECT_FALSE(item->stops[2]);
    EXPECT_FALSE(item->none);

    auto* tail = t->child("Tail")->getComponent<TrackItem>();
    EXPECT_EQ(tail->target.get(), body);  // a sibling's path, from the root
    EXPECT_EQ(tail->wheel.get(), wheels[0]);
    EXPECT_EQ(tail->signal, Signal::Yellow);
}

TEST_F(PrefabTest, InstantiatedCopyReferencesPointIntoTheCopy) {
    Object* t = Resources::load("Train");
    ASSERT_NE(t, nullptr);
    Object* copy = instantiate(*t);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(TrackItem::awakened, 2);  // the root's and Tail's; the template's never

    Object* wheel = copy->findPath("Body/Wheel");
    auto* item = copy->getComponent<TrackItem>();
    ASSERT_TRUE(wheel && item);
    // Each reference must equal an object looked up in the copy. A copy that kept the template's
    // links would fail here, since the template's wheel is a different object.
    EXPECT_EQ(item->target.get(), wheel);
    EXPECT_EQ(item->wheel.get(), wheel->getComponents<WheelData>()[0]);
    EXPECT_EQ(item->self.get(), copy);
    EXPECT_EQ(item->any.get(), item);
    // Links nested in records and lists have to be redirected as well, not only the direct fields.
    EXPECT_EQ(item->axles[0].hub.get(), wheel);
    EXPECT_EQ(item->stops[0].get(), copy->child("Body"));
    EXPECT_EQ(copy->child("Tail")->getComponent<TrackItem>()->target.get(), copy->child("Body"));
    EXPECT_EQ(item->label, "loco");

    // The template is untouched and still points into itself.
    EXPECT_EQ(t->getComponent<TrackItem>()->target.get(), t->findPath("Body/Wheel"));
    // Further frames must not awaken the components a second time, nor those of the template.
    world.runFrames(2);
    EXPECT_EQ(TrackItem::awakened, 2);
}

TEST_F(PrefabTest, BrokenPrefabsFailWithAnErrorNamingPrefabObjectAndField) {
    struct Case {
        const char* json;
        // A part of the logged text. Most cases include enough of it to pin down the object,
        // component or field at fault.
        const char* error;
    };
    // Messages run from the prefab to the object's path, the component and the field, with nested
    // places written as "axles[0].hubb" or "table.a". An unnamed root takes the prefab's name,
    // hence object "broken". Reference paths start at the root even when a child holds them:
    // "Body/Whel" on R/Body first finds Body under R and then fails on "Whel" under "R/Body".
    const std::vector<Case> cases = {
        {R"({"name": )", R"(prefab "broken": invalid JSON)"},
        {R"([])", R"(prefab "broken": expected an object node at the top, got an array)"},
        {R"({"nam": "x"})", R"(prefab "broken": object "broken": unknown key "nam")"},
        {R"({"name": 3})", R"("name" must be a string, got an integer)"},
        {R"({"active": "yes"})",
         R"(object "broken": field "active": expected true or false, got a string "yes")"},
        {R"({"children": [1]})", R"(object "broken": expected an object node as a child, got an integer)"},
        {R"({"children": {}})", R"("children" must be an array, got an object)"},
        {R"({"transform": {"position": "x"}})",
         R"(object "broken": transform: field "position": expected an array of 3 numbers, got a string)"},
        {R"({"transform": {"rotation": [0, 0, 0], "quaternion": [0, 0, 0, 1]}})",
         R"(give either "rotation")"},
        {R"({"transform": {"quaternion": [0, 0, 0, 0]}})",
         R"(field "quaternion": a rotation quaternion cannot be zero)"},
        {R"({"transform": {"size": [1, 1, 1]}})", R"(transform: unknown key "size")"},
        {R"({"components": [{}]})", R"(object "broken": component #0: needs a "type" string)"},
        {R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(prefab "broken": object "R/A": component #0: unknown component type "Nope")"},
        {R"({"name": "R", "children": [{"name": "A", "components": [{"type": "WheelData", "radiuss": 1}]}]})",
         R"(prefab "broken": object "R/A": component "WheelData": unknown field "radiuss")"},
        {R"({"components": [{"type": "WheelData", "spokes": "many"}]})",
         R"(component "WheelData": field "spokes": expected an integer, got a string "many")"},
        {R"({"components": [{"type": "WheelData", "spokes": 2.5}]})",
         R"(field "spokes": expected an integer, got a number)"},
        {R"({"components": [{"type": "WheelData", "enabled": 1}]})",
         R"(field "enabled": expected true or false)"},
        {R"({"components": [{"type": "TrackItem", "small": 300}]})",
         R"(field "small": the integer is out of range)"},
        {R"({"components": [{"type": "TrackItem", "small": -1}]})",
         R"(field "small": the integer is out of range)"},
        {R"({"components": [{"type": "TrackItem", "speed": 1e300}]})", R"(field "speed": the number)"},
        {R"({"components": [{"type": "TrackItem", "signal": "Blue"}]})",
         R"(field "signal": unknown value name "Blue")"},
        {R"({"components": [{"type": "TrackItem", "signal": 7}]})",
         R"(field "signal": the integer 7 is not a value)"},
        {R"({"components": [{"type": "TrackItem", "mode": "Second"}]})",
         R"(field "mode": expected an integer (this enumeration has no value names))"},
        {R"({"components": [{"type": "TrackItem", "offset": [1, 2]}]})",
         R"(field "offset": expected an array of 3 numbers, got an array)"},
        {R"({"components": [{"type": "TrackItem", "offset": [1, "2", 3]}]})",
         R"(field "offset[1]": expected a number, got a string)"},
        {R"({"components": [{"type": "TrackItem", "tint": "#12"}]})", R"(field "tint": expected a colour)"},
        {R"({"components": [{"type": "TrackItem", "marks": [1, "x"]}]})",
         R"(field "marks[1]": expected a number)"},
        {R"({"components": [{"type": "TrackItem", "axles": [{"radius": 1, "hubb": "."}]}]})",
         R"(unknown field "axles[0].hubb")"},
        {R"({"components": [{"type": "TrackItem", "axles": [{"radius": true}]}]})",
         R"(field "axles[0].radius": expected a number)"},
        {R"({"components": [{"type": "TrackItem", "colour": [1, 2, 3, 4, 5]}]})",
         R"(field "colour": expected at most 4 values, got 5)"},
        {R"({"components": [{"type": "TrackItem", "pair": [1]}]})",
         R"(field "pair": expected an array of 2 values)"},
        {R"({"components": [{"type": "TrackItem", "table": {"a": "b"}}]})",
         R"(field "table.a": expected an integer)"},
        {R"({"components": [{"type": "TrackItem", "span": [1, 2]}]})",
         R"(field "span": this field's type cannot be set from a prefab)"},
        {R"({"components": [{"type": "TrackItem", "target": 5}]})",
         R"(field "target": expected a reference path string or null, got an integer)"},
        {R"({"name": "R", "children": [{"name": "Body", "components": [{"type": "TrackItem", "target": "Body/Whel"}]}]})",
         R"(prefab "broken": object "R/Body": component "TrackItem": field "target": reference "Body/Whel": no child "Whel" under "R/Body")"},
        {R"({"components": [{"type": "TrackItem", "target": "A//B"}]})",
         R"(reference "A//B": empty name in the path)"},
        {R"({"children": [{"name": "Body"}], "components": [{"type": "TrackItem", "target": "Body#WheelData"}]})",
         R"(field "target": reference "Body#WheelData": an object reference cannot name a component)"},
        {R"({"children": [{"name": "Body"}], "components": [{"type": "TrackItem", "wheel": "Body"}]})",
         R"(field "wheel": reference "Body": the object has no component of the field's type "WheelData")"},
        {R"({"children": [{"name": "Body"}], "components": [{"type": "TrackItem", "wheel": "Body#WheelData"}]})",
         R"(reference "Body#WheelData": the object has no component "WheelData")"},
        {R"({"components": [{"type": "TrackItem", "wheel": "#TrackItem"}]})",
         R"(its component "TrackItem" is not of the field's type "WheelData")"},
        {R"({"components": [{"type": "TrackItem", "wheel": "#Nope"}]})",
         R"(reference "#Nope": unknown component type "Nope")"},
        {R"({"components": [{"type": "TrackItem", "wheel": "#"}]})", R"(no component type after '#')"},
        {R"({"components": [{"type": "TrackItem", "target": "@Nope/Missing"}]})",
         R"(reference "@Nope/Missing": resource "Nope/Missing" could not be loaded: resource "Nope/Missing" not found)"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture capture;
        // Taken before the load, so only instances left over from this case can change the
        // comparison below.
        int liveBefore = LiveCount::live;
        EXPECT_EQ(Resources::loadFromText(c.json, "broken"), nullptr) << c.json;
        EXPECT_TRUE(capture.contains(LogLevel::Error, c.error)) << c.json << "\n  got: " << capture.text();
        EXPECT_EQ(LiveCount::live, liveBefore) << "a half-built tree was left: " << c.json;
    }
}

TEST_F(PrefabTest, HostileInputHitsTheLimitsWithoutCrashing) {
    // Builds a chain of nested objects, each with one component, around an empty innermost object.
    // Each level adds two JSON levels, the object and its "children" array, so 70 levels reach a
    // JSON depth of 141. That is under the JSON limit of 160, and the object limit of 64 is the
    // one that refuses it.
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += R"({"components": [{"type": "WheelData"}], "children": [)";
        s += "{}";
        for (int i = 0; i < levels; ++i) s += "]}";
        return s;
    };
    // Puts n copies of a node side by side under one root, so the tree has n + 1 objects when the
    // node has no children. A comma goes before every node but the first.
    auto children = [](int n, const char* node) {
        std::string s = R"({"children": [)";
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + node;
        return s + "]}";
    };
    struct Case {
        std::string json;
        PrefabLimits limits;
        const char* error;  // empty: loads
    };
    PrefabLimits few;
    // The limit itself is still allowed: 49 children and the root make exactly 50 objects and
    // load, while 50 children make 51 and fail.
    few.maxObjects = 50;
    // With 30 children there are 31 objects, which is under the object limit, so the case with a
    // component on each child can only fail on the component count.
    few.maxComponents = 20;
    PrefabLimits tiny;
    // The text tried with this limit is well-formed and has 23 bytes, so its size is the only
    // reason to refuse it.
    tiny.maxTextBytes = 16;
    // The first two texts never close their brackets. The depth limit has to stop them before the
    // missing ends are noticed, and before the nesting can exhaust the stack.
    const std::vector<Case> cases = {
        {std::string(100000, '['), {}, "the JSON nests deeper than 160 levels"},
        {std::string(50000, '{'), {}, "the JSON nests deeper than 160 levels"},
        {nested(70), {}, "objects nest deeper than 64 levels"},
        {nested(40), {}, ""},
        {children(50, "{}"), few, "more than 50 objects"},  // the root counts
        {children(49, "{}"), few, ""},
        {children(30, R"({"components": [{"type": "WheelData"}]})"), few, "more than 20 components"},
        {children(10000, R"({"components": [{"type": "WheelData"}]})"), {}, ""},
        {R"({"name": "a long name"})", tiny, "bytes, more than the limit of 16"},
    };
    for (const Case& c : cases) {
        int liveBefore = LiveCount::live;
        // The loader is used directly because the limits are given to its constructor. Failures
        // therefore arrive as a PrefabError and not as a null result with a log entry.
        PrefabLoader loader(world, c.limits);
        std::string got;
        Object* made = nullptr;
        try {
            made = loader.loadText(c.json, "hostile");
        } catch (const PrefabError& e) {
            got = e.what();
        }
        // Tests the first character of the expected text, so an empty string selects the branch
        // for prefabs that must load.
        if (*c.error) {
            EXPECT_EQ(made, nullptr) << c.error;
            EXPECT_NE(got.find(c.error), std::string::npos) << "expected: " << c.error << "\n  got: " << got;
            // A search limited to position 0 tests that the message starts with the prefab's name
            // and does not merely contain it.
            EXPECT_EQ(got.rfind("prefab \"hostile\"", 0), 0u) << got;
            EXPECT_EQ(LiveCount::live, liveBefore);
        } else {
            EXPECT_NE(made, nullptr) << got;
            // The template belongs to no scene, so the test destroys it itself and does not carry
            // up to 10001 objects into the next case.
            world.destroyTemplate(made);
        }
    }
}
