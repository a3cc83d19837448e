/*
 * Drives Input through a World frame by frame and checks what components and callers see of keys,
 * pointer, touches and scripts. Input fed between frames shows in the getters at once, and the
 * edges and deltas it causes are cleared when the next frame has run. Input fed from inside a
 * component's update waits for the following frame. The later tests cover the text form of scripts
 * and the key names, which need no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Records what Escape looks like to a component in every frame.
struct KeyProbe : Component {
    ENGINE_COMPONENT(KeyProbe)
    std::string seen;  // one letter per frame: D down, H held, U up, '-' nothing; "DU" style when both
    // Makes the probe press Escape itself in frame 3, just before it reads the key state.
    bool pressDuringUpdateAt3 = false;
    void update() override {
        Input& in = Input::instance();
        if (pressDuringUpdateAt3 && Time::frameCount() == 3) in.pressKey(Key::Escape);
        std::string f;
        if (in.getKeyDown(Key::Escape)) f += 'D';
        if (in.getKey(Key::Escape)) f += 'H';
        if (in.getKeyUp(Key::Escape)) f += 'U';
        // Adds one group and a space per frame, so "DH H U - " describes four frames.
        seen += (f.empty() ? std::string("-") : f) + " ";
    }
};

struct InputTest : ::testing::Test {
    // The order of the members matters: `input` and `probe` are both initialised from `world`, so
    // it has to be declared first.
    World world;
    Input& input = Input::of(world);
    KeyProbe* probe = world.createObject("probe")->addComponent<KeyProbe>();
};

}  // namespace

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    // Fed between frames by the front end: frames 0..3.
    input.pressKey(Key::Escape);
    world.runFrame();
    world.runFrame();
    input.releaseKey(Key::Escape);
    world.runFrame();
    world.runFrame();
    EXPECT_EQ(probe->seen, "DH H U - ");
    // The edges are gone for code that asks between frames too, not only for components.
    EXPECT_FALSE(input.getKeyDown(Key::Escape));
    EXPECT_FALSE(input.getKeyUp(Key::Escape));
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameShowBothEdges) {
    input.pressKey(Key::Escape);
    input.pressKey(Key::Escape);  // repeats do not make a new edge
    input.releaseKey(Key::Escape);
    world.runFrames(2);
    // No H appears, because the key is already up when the frame runs. Only the two edges remain
    // to show that it was pressed.
    EXPECT_EQ(probe->seen, "DU - ");
}

TEST_F(InputTest, ScriptedKeysAreSeenInTheirFrames) {
    input.play(InputScript().press(2, Key::Escape).release(4, Key::Escape).tapKey(6, Key::Escape));
    // A tap counts as two events, a press in its frame and a release in the next, so the script
    // holds 2 + 2 = 4.
    EXPECT_EQ(input.pendingScriptEvents(), 4u);
    world.runFrames(9);
    EXPECT_EQ(probe->seen, "- - DH H U - DH U - ");
    EXPECT_EQ(input.pendingScriptEvents(), 0u);
}

TEST_F(InputTest, ScriptPlayedLaterFeedsPastFramesAtOnce) {
    world.runFrames(3);
    // Frame 0 has passed, so its press arrives with the next frame to run, number 3. The release
    // still happens in frame 4 as written.
    input.play(InputScript().press(0, Key::Escape).release(4, Key::Escape));
    world.runFrames(3);
    EXPECT_EQ(probe->seen, "- - - DH U - ");
}

TEST_F(InputTest, InputFedDuringAFrameIsSeenByTheNextFrame) {
    probe->pressDuringUpdateAt3 = true;
    world.runFrames(6);
    // Frame 3 shows nothing although the probe presses before it reads. This way all components of
    // a frame see the same input, whatever order they update in.
    EXPECT_EQ(probe->seen, "- - - - DH H ");
}

TEST_F(InputTest, PointerButtonsWheelAndDeltasClearAfterTheFrame) {
    input.setPointer({10, 20});
    // Ends the frame so that (10, 20) becomes the starting point for the next delta.
    world.runFrame();
    input.setPointer({15, 18});
    input.pointerDown(1);
    input.scroll(1.5f);
    // No frame has run since the calls above, so this is (15, 18) minus (10, 20).
    EXPECT_EQ(input.mouseDelta(), glm::vec2(5, -2));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 1.5f);
    EXPECT_TRUE(input.getMouseButtonDown(1));
    EXPECT_TRUE(input.getMouseButton(1));
    EXPECT_FALSE(input.getMouseButton(0));
    // No key is down here; a mouse button alone is enough.
    EXPECT_TRUE(input.anyKeyDown());
    world.runFrame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(15, 18));
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0, 0));
    EXPECT_EQ(input.mouseScrollDelta(), 0.0f);
    EXPECT_FALSE(input.getMouseButtonDown(1));
    // Only the edge ends with the frame, the button itself stays held until pointerUp.
    EXPECT_TRUE(input.getMouseButton(1));
    input.pointerUp(1);
    EXPECT_TRUE(input.getMouseButtonUp(1));
    world.runFrame();
    EXPECT_FALSE(input.getMouseButtonUp(1));
    EXPECT_FALSE(input.anyKey());
    EXPECT_FALSE(input.getMouseButton(99));  // out of range reads as up
}

TEST_F(InputTest, AxesFromKeys) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, and two keys for the same direction still give 1 rather than 2.
    std::vector<Case> cases = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Left, Key::D}, 0, 0},
        {{Key::W, Key::Down}, 0, 0},
        {{Key::Up, Key::W}, 0, 1},
        {{Key::S, Key::Left}, -1, -1},
    };
    for (const Case& c : cases) {
        // Lifts the keys of the previous case, which would otherwise add to this one.
        input.releaseAll();
        for (Key k : c.held) input.pressKey(k);
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal) << ::testing::PrintToString(c.held.size());
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
    }
    EXPECT_EQ(input.getAxis("NoSuchAxis"), 0.0f);
}

TEST_F(InputTest, TouchPhasesAndDeltasOverFrames) {
    input.beginTouch(7, {100, 100});
    input.moveTouch(7, {110, 100});  // a move in the frame it began keeps Began
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(10, 0));

    world.runFrame();
    // The touch now rests: Began lasts one frame, and without a new move it turns Stationary with
    // no delta.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));

    input.beginTouch(3, {5, 5});
    input.moveTouch(7, {110, 100});  // no movement: stays Stationary
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.moveTouch(7, {120, 90});
    input.moveTouch(7, {125, 95});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // The delta sums up the moves of the frame: from (110, 100) by way of (120, 90) to (125, 95)
    // is (15, -5).
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(15, -5));
    // Touches are indexed in the order they began, not by finger id, so finger 3 comes after
    // finger 7.
    EXPECT_EQ(input.getTouch(1).fingerId, 3);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);

    world.runFrame();
    input.endTouch(7);
    input.cancelTouch(3);
    // A finished touch stays in the list for one more frame so that components can see how it
    // ended.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(125, 95));
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Canceled);
    input.moveTouch(7, {0, 0});  // an ended touch does not move
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(125, 95));

    world.runFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_THROW(input.getTouch(0), std::out_of_range);
}

TEST_F(InputTest, TouchMisuseIsIgnored) {
    LogCapture log;
    input.beginTouch(1, {1, 1});
    input.beginTouch(1, {50, 50});
    input.moveTouch(2, {3, 3});
    input.endTouch(2);
    ASSERT_EQ(input.touchCount(), 1);
    // The second begin must not move the touch that is already down, and the calls for the unknown
    // finger 2 must not create one.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(1, 1));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 1 began while already down"));
}

TEST_F(InputTest, PrimaryButtonDrivesTouchZeroWhenAsked) {
    input.setMouseAsTouch(true);
    // Events for frame 0 are fed by play itself, and those for a later frame as soon as the frame
    // before it has run. The checks below can therefore look at each frame's input before that
    // frame runs.
    input.play(InputScript().pointer(0, {10, 10}).pointerDown(0).pointer(1, {30, 10}).pointerUp(2));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(10, 10));
    world.runFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(20, 0));
    world.runFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    world.runFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ReleaseAllLiftsEverything) {
    input.pressKey(Key::Space);
    input.pointerDown(0);
    input.beginTouch(4, {0, 0});
    world.runFrame();
    input.releaseAll();
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    // Touches are cancelled rather than ended, while keys and buttons get an ordinary up edge.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.anyKey());
}

TEST(InputService, OneInputPerWorldHookedOnce) {
    World a;
    World b;
    EXPECT_EQ(&Input::of(a), &Input::of(a));
    EXPECT_NE(&Input::of(a), &Input::of(b));
    EXPECT_EQ(&Input::instance(), &Input::of(b));  // b is the current world
    Input::of(a).pressKey(Key::Q);
    a.runFrame();
    EXPECT_FALSE(Input::of(a).getKeyDown(Key::Q));
    EXPECT_TRUE(Input::of(a).getKey(Key::Q));
    EXPECT_FALSE(Input::of(b).getKey(Key::Q));
    // Input::of(a) was called several times but one runFrame counts as one frame, so repeated
    // lookups do not hook the world again.
    EXPECT_EQ(Input::of(a).frame(), 1);
}

// ---------------------------------------------------------------- scripts in text form

TEST(InputScriptText, ParsesEveryAction) {
    std::string error;
    auto script = InputScript::parse(R"(
        # a comment line
        0 press Escape      # trailing comment
        1 release esc
        2 tapKey 7
        3 pointer 10.5 -4
        3 pointerDown
        4 pointerUp 1
        5 click 1 2
        6 scroll -2.5
        7 beginTouch 3 100 200
        8 moveTouch 3 101 201
        9 endTouch 3
        9 cancelTouch 4
    )",
                                     &error);
    ASSERT_TRUE(script) << error;
    InputScript expected;
    // The spellings differ from the text on purpose: "esc" is an alias, "7" names the digit key,
    // and a pointerDown without a number means button 0.
    expected.press(0, Key::Escape)
        .release(1, Key::Escape)
        .tapKey(2, Key::Digit7)
        .pointer(3, {10.5f, -4.0f})
        .pointerDown(3, 0)
        .pointerUp(4, 1)
        .click(5, {1, 2})
        .scroll(6, -2.5f)
        .beginTouch(7, 3, {100, 200})
        .moveTouch(8, 3, {101, 201})
        .endTouch(9, 3)
        .cancelTouch(9, 4);
    EXPECT_EQ(script->events(), expected.events());
}

TEST(InputScriptText, RejectsMalformedLinesNamingThem) {
    struct Case {
        const char* text;
        const char* fault;
    };
    std::vector<Case> cases = {
        {"x press A", "line 1: bad frame number 'x'"}, {"-1 press A", "bad frame number"},
        {"\n\n3", "line 3: missing action"},           {"1 jump", "unknown action 'jump'"},
        {"1 press NoKey", "unknown key 'NoKey'"},      {"1 press", "press takes a key"},
        {"1 pointer 1", "pointer takes x and y"},      {"1 pointer 1 y", "pointer takes x and y"},
        {"1 pointer 1 2 3", "pointer takes x and y"},  {"1 pointerDown -1", "optional button number"},
        {"1 scroll lots", "scroll takes an amount"},   {"1 beginTouch a 1 2", "takes an id, x and y"},
        {"1 endTouch", "endTouch takes an id"},        {"1 scroll nan", "scroll takes an amount"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputScriptText, EventsOfAFrameKeepTheirOrder) {
    InputScript s;
    // Added out of order: the events are sorted by frame, but those of frame 5 keep the order of
    // the calls. Otherwise the release of B could come before its press.
    s.press(5, Key::B).press(1, Key::A).release(5, Key::B).press(5, Key::C);
    std::vector<long long> frames;
    std::vector<Key> keys;
    for (const auto& e : s.events()) {
        frames.push_back(e.frame);
        keys.push_back(e.event.key);
    }
    EXPECT_EQ(frames, (std::vector<long long>{1, 5, 5, 5}));
    EXPECT_EQ(keys, (std::vector<Key>{Key::A, Key::B, Key::B, Key::C}));
    EXPECT_EQ(s.events()[2].event.kind, InputEvent::Kind::ReleaseKey);
}

// ---------------------------------------------------------------- key names

TEST(KeyNames, EveryKeyRoundTripsAndAliasesResolve) {
    // Relies on the key values running without gaps. None and Count have no name and are checked
    // at the end.
    for (int i = 1; i < keyCount; ++i) {
        Key k = static_cast<Key>(i);
        ASSERT_FALSE(keyName(k).empty()) << i;
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    struct Alias {
        const char* name;
        Key key;
    };
    // Covers other spellings and upper or lower case; a single digit stands for its digit key.
    for (const Alias& a : std::vector<Alias>{{"escape", Key::Escape},
                                             {"Back", Key::Escape},
                                             {"ESC", Key::Escape},
                                             {"Enter", Key::Return},
                                             {"UpArrow", Key::Up},
                                             {"shift", Key::LeftShift},
                                             {"0", Key::Digit0},
                                             {"9", Key::Digit9},
                                             {"r", Key::R}}) {
        EXPECT_EQ(keyFromName(a.name), a.key) << a.name;
    }
    EXPECT_EQ(keyFromName(""), std::nullopt);
    // None is not accepted as a name, so a script cannot press it.
    EXPECT_EQ(keyFromName("None"), std::nullopt);
    EXPECT_EQ(keyFromName("10"), std::nullopt);
    EXPECT_EQ(keyName(Key::None), "");
    EXPECT_EQ(keyName(Key::Count), "");
}
