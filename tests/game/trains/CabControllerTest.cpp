// The cab controls: how each kind of moving part answers a press, the buttons bound by the permits'
// states, the category actions and objectives, the levers and the canvas's visibility.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/cab/PantographState.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/trains/CabControl.h"
#include "game/trains/CabController.h"
#include "game/trains/InteriorData.h"
#include "game/trains/TrainData.h"
#include "tests/game/core/PermitFixture.h"
#include "tests/support/Registries.h"

namespace {

// Angles compared on the circle (the engine reads rotations back in 0..360).
float turn(float degrees) {
    // Maps an angle to the range from -180 to 180: 330 becomes -30 and 360 becomes 0, so a reading
    // of 330 matches an expected -30.
    return std::remainder(degrees, 360.0f);
}

// Sets up a player whose train has one vehicle, with the cab controller below that vehicle, and
// hooks that record reported tasks and offered permits. A test adds its items first, then calls
// start(), then presses.
struct CabTest : PermitTest {
    engine::Object* loco = nullptr;
    CabController* cab = nullptr;
    GameData* data = nullptr;
    std::vector<std::pair<int, int>> tasks;  // (AgendaType, count) reported
    std::vector<int> offered;                // permit ids offered

    CabTest() {
        Game::gamemode = GameMode::playnow;
        engine::Object* player = world.createObject("player");
        Game::player.reset(player);
        loco = world.createObject("Loco");
        player->addComponent<TrainData>()->TrainPattern.emplace_back(loco->addComponent<CompartmentData>());
        data = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(data);
        cab = world.createObject("CabController", loco)->addComponent<CabController>();
        // These hooks capture the fixture itself, so they must not be called after it is gone. The
        // destructor resets the registries for the next test.
        RunEvaluationHook::completedTask = [this](int type, int count) { tasks.emplace_back(type, count); };
        CabController::offerPermit = [this](Permit* p, CabObject*) {
            // An offer without a permit is recorded as id 0, so it shows up in the list and does
            // not crash the test.
            offered.push_back(p ? p->permitId : 0);
        };
    }
    ~CabTest() override {
        testsupport::resetAllRegistries();
        Game::gamemode = GameMode::playnow;
    }

    // An item with its button, moving part and light part; the permit `id` is added once.
    CabObject* addItem(CabItemCategory category, CabBehaviour behaviour, int id,
                       PermitState state = PermitState::purchased, bool withPermit = true) {
        // Items may share a permit id, as the two cab light items of the first test do. Only the
        // first call for an id creates the permit, so a different state passed with a later item
        // has no effect.
        if (withPermit && !pending(id)) {
            Permit* p = add("permit" + std::to_string(id), id, 0, state);
            p->permitCategory = PermitCategory::Feature;
            made_.push_back(id);
        }
        engine::Object* o = world.createObject(std::string(engine::enumName(category)), &cab->object());
        auto* item = o->addComponent<CabObject>();
        item->_itemCategory = category;
        item->permit_id = id;
        item->cabButton.reset(o->addComponent<engine::Button>());
        auto* part = world.createObject("part", o)->addComponent<CabControl>();
        part->_behaviour = behaviour;
        part->_switchData.onAngle = {30.0f, 0.0f, 0.0f};
        part->_switchData.offAngle = {-30.0f, 0.0f, 0.0f};
        part->_switchData.onPos = {0.0f, -0.1f, 0.0f};
        part->_switchData.offPos = {0.0f, 0.0f, 0.0f};
        item->cabControl.reset(part);
        engine::Object* lamp = world.createObject("lamp", o);
        // The lamp starts hidden, so a test that finds it active knows a press has shown it.
        lamp->setActive(false);
        item->cabComponent.reset(lamp->addComponent<CabComponent>());
        // The item has to be in this list before start() runs, because Initialize() binds the
        // buttons of the items it finds there.
        cab->cabObjects.emplace_back(item);
        return item;
    }
    bool pending(int id) const { return std::find(made_.begin(), made_.end(), id) != made_.end(); }
    // Permits are registered before the cab is initialized, since the binding of each button
    // depends on the item's permit.
    void start() {
        registerPermits();
        cab->Initialize();
    }
    // Goes through the button's own click, so an item that got no listener simply does nothing,
    // which is how the tests tell bound items from unbound ones.
    static bool press(CabObject* item) { return item->cabButton->click(); }
    static engine::Object& part(CabObject* item) { return item->cabControl->object(); }
    static engine::Object& lamp(CabObject* item) { return item->cabComponent->object(); }

  private:
    std::vector<int> made_;
};

TEST_F(CabTest, EachBehaviourMovesItsPartAndStatus) {
    CabObject* sw = addItem(CabItemCategory::headLight, CabBehaviour::Switch, 203);
    CabObject* bt = addItem(CabItemCategory::cabLight, CabBehaviour::button, 202);
    CabObject* hold = addItem(CabItemCategory::cabLight, CabBehaviour::hold, 202);
    start();

    press(sw);
    EXPECT_EQ(sw->_status, CabObject::status::on);
    EXPECT_NEAR(turn(part(sw).transform.localEulerAngles().x), 30.0f, 1e-3f);
    EXPECT_TRUE(lamp(sw).activeSelf());
    press(sw);
    EXPECT_EQ(sw->_status, CabObject::status::off);
    EXPECT_NEAR(turn(part(sw).transform.localEulerAngles().x), -30.0f, 1e-3f);
    EXPECT_FALSE(lamp(sw).activeSelf());

    // A button shifts its part between onPos and offPos where a switch turns it, so y goes to -0.1
    // and back to 0.
    press(bt);
    EXPECT_EQ(bt->_status, CabObject::status::on);
    EXPECT_NEAR(part(bt).transform.localPosition.y, -0.1f, 1e-6f);
    press(bt);
    EXPECT_NEAR(part(bt).transform.localPosition.y, 0.0f, 1e-6f);

    // A hold item never leaves off, so each press runs the enabling side: its light is never hidden.
    for (int i = 0; i < 3; ++i) {
        press(hold);
        EXPECT_EQ(hold->_status, CabObject::status::off);
        EXPECT_TRUE(lamp(hold).activeSelf());
    }
    // Head and cab lights report their objectives in free drive too.
    EXPECT_EQ(tasks.size(), 7u);
    // The seven reports are two presses of the switch, two of the button and three of the hold
    // item. The switch was pressed first, so its headlight task leads the list.
    EXPECT_EQ(tasks.front(), std::make_pair(static_cast<int>(AgendaType::Headlight), 0));
    // Each permit id is noted once, in the order of first use: five presses share 202 and still
    // leave a single entry.
    EXPECT_EQ(data->usedPermitGameplay, (std::vector<int>{203, 202}));
}

TEST_F(CabTest, KnobTurnsOverAHundredAndOneFramesAndIgnoresPressesMeanwhile) {
    CabObject* knob = addItem(CabItemCategory::wiper, CabBehaviour::knob, 204);
    start();
    Game::gamemode = GameMode::career_mode;
    press(knob);
    EXPECT_EQ(knob->_status, CabObject::status::changing);
    world.runFrames(50);
    const float midway = turn(part(knob).transform.localEulerAngles().x);
    // The turn covers 60 degrees in about 100 frames, roughly 0.6 a frame, so after 50 frames the
    // knob is near 0. The tolerance of 3 degrees allows for about five frames.
    EXPECT_NEAR(midway, 0.0f, 3.0f);  // about half of the way from -30 to 30
    // A press while it turns neither restarts nor reverses it, but its action still runs.
    press(knob);
    // One report for each press, the second made while the knob was still turning.
    EXPECT_EQ(tasks.size(), 2u);
    int frames = 50;
    // The cap of 200 frames makes a knob that never settles fail the checks below and not hang the
    // test. Counting goes on from the 50 frames already run.
    while (knob->_status == CabObject::status::changing && frames < 200) {
        world.runFrame();
        ++frames;
        if (frames == 51) {
            // One frame after the second press the angle must have grown. A restart would have
            // thrown it back towards -30, and a reversal would have made it shrink.
            EXPECT_GT(turn(part(knob).transform.localEulerAngles().x), midway);
        }
    }
    EXPECT_EQ(knob->_status, CabObject::status::on);
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_NEAR(turn(part(knob).transform.localEulerAngles().x), 30.0f, 1e-3f);
    press(knob);
    // A little longer than a full turn, so the way back has surely ended before the status is
    // read.
    world.runFrames(105);
    EXPECT_EQ(knob->_status, CabObject::status::off);
    EXPECT_NEAR(turn(part(knob).transform.localEulerAngles().x), -30.0f, 1e-3f);
}

TEST_F(CabTest, ButtonsFollowThePermitsStates) {
    CabObject* owned = addItem(CabItemCategory::headLight, CabBehaviour::Switch, 203);
    CabObject* locked = addItem(CabItemCategory::cabLight, CabBehaviour::Switch, 202, PermitState::dependent);
    CabObject* unlocked = addItem(CabItemCategory::wiper, CabBehaviour::Switch, 204, PermitState::unlocked);
    CabObject* none = addItem(CabItemCategory::pantograph, CabBehaviour::Switch, 205, PermitState::none);
    // Id 999 is never registered, so the purchased state passed here reaches no permit.
    CabObject* noPermit =
        addItem(CabItemCategory::door, CabBehaviour::Switch, 999, PermitState::purchased, false);
    CabObject* noLight = addItem(CabItemCategory::emergencybrake, CabBehaviour::Switch, 209);
    // The light part is taken away before start(), so the item is already incomplete when the
    // buttons are bound.
    noLight->cabComponent.reset();
    int doorPresses = 0, brakes = 0;
    CabController::doorPress = [&] { ++doorPresses; };
    CabController::emergencyBrake = [&] { ++brakes; };
    start();
    // No listener for an item whose permit is not a feature permit, nor for one without its light part.
    press(noPermit);
    press(noLight);
    // The two hooks count the door and brake actions; a sum of zero shows that neither press got
    // through.
    EXPECT_EQ(doorPresses + brakes, 0);
    EXPECT_EQ(noPermit->_status, CabObject::status::off);

    press(owned);
    EXPECT_EQ(owned->_status, CabObject::status::on);
    press(locked);
    press(unlocked);
    EXPECT_EQ(locked->_status, CabObject::status::off);
    EXPECT_EQ(unlocked->_status, CabObject::status::off);
    // Dependent and unlocked permits are both offered, in the order of the presses, and leave the
    // switch off.
    EXPECT_EQ(offered, (std::vector<int>{202, 204}));
    press(none);
    EXPECT_EQ(none->_status, CabObject::status::off);
    // A permit in the state none neither switches the item nor leads to an offer, so the list
    // keeps its two entries.
    EXPECT_EQ(offered.size(), 2u);

    // Bought after the binding: the next press of the locked item is an owned press.
    controller->GetPermit(202)->state = PermitState::purchased;
    press(locked);
    EXPECT_EQ(locked->_status, CabObject::status::on);
    EXPECT_EQ(offered.size(), 2u);
}

TEST_F(CabTest, InstrumentLightFollowsSwitchesOnly) {
    auto* interior = loco->addComponent<InteriorData>();
    engine::Object* panel = world.createObject("InstrumentPanel", loco);
    auto* r = panel->addComponent<engine::Renderer>();
    r->setMaterial(std::make_shared<engine::Material>("instruments"));
    interior->Instrumesh.reset(r);
    // Both items share category and permit and differ only in behaviour, so a difference in how
    // they affect the panel comes from that alone.
    CabObject* sw = addItem(CabItemCategory::instLight, CabBehaviour::Switch, 202);
    CabObject* knob = addItem(CabItemCategory::instLight, CabBehaviour::knob, 202);
    start();
    const auto emission = [&] { return r->sharedMaterial()->getColor("_EmissionColor"); };
    press(sw);
    EXPECT_EQ(emission(), engine::colors::white);
    press(knob);  // changing right after the press: left as it is
    EXPECT_EQ(emission(), engine::colors::white);
    // No frame has run since the knob was pressed, so it is still changing; the switch alone takes
    // the light from white back to black.
    press(sw);
    EXPECT_EQ(emission(), engine::colors::black);
}

TEST_F(CabTest, LeversWriteTheAxesWhoseEndsDiffer) {
    struct Case {
        glm::vec3 off, on;
        // The value's place in its range is carried over to the angles: 0.5 of 0 to 1 between -30
        // and 50 gives -30 + 0.5 * 80 = 10. With equal minimum and maximum there is nothing to
        // divide by, and the lever takes its off angle.
        float minimum, maximum, value;
        glm::vec3 want;
    };
    for (const Case& c : std::vector<Case>{
             {{-30, 0, 0}, {50, 0, 0}, 0.0f, 1.0f, 0.5f, {10, 5, 0}},
             {{0, 0, 0}, {0, 0, 90}, 0.0f, 1.0f, 1.0f, {7, 5, 90}},
             {{0, 10, 0}, {0, 10, 0}, 0.0f, 1.0f, 0.7f, {7, 5, 0}},     // no axis differs: nothing moves
             {{-30, 0, 0}, {50, 0, 0}, 0.5f, 0.5f, 0.9f, {-30, 5, 0}},  // empty value range: first end
         }) {
        engine::Object* o = world.createObject("lever");
        // Starting angles that match none of the off angles show which axes were written: in the
        // second case only z differs between the ends, so x stays 7 and y stays 5.
        o->transform.setLocalEulerAngles({7, 5, 0});
        auto* lever = o->addComponent<CabControl>();
        lever->_behaviour = CabBehaviour::lever;
        lever->_switchData.offAngle = c.off;
        lever->_switchData.onAngle = c.on;
        lever->_lerpData.minimumValue = c.minimum;
        lever->_lerpData.maximumValue = c.maximum;
        // The controller is pointed at a fresh lever for each case, so no angle carries over from
        // the case before.
        cab->throttleControl.reset(o);
        cab->ThrottleControlFunc(c.value);
        const glm::vec3 got = o->transform.localEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(turn(got[axis] - c.want[axis]), 0.0f, 1e-3f) << "axis " << axis;
    }
}

TEST_F(CabTest, CanvasHidesWhilePausedStoppedOrDoorsUnsettled) {
    addItem(CabItemCategory::headLight, CabBehaviour::Switch, 203);
    start();
    bool doorsDone = true;
    // Refers to the local flag, so the test can settle or unsettle the doors between events
    // without installing the hook again.
    CabController::doorTaskHandled = [&] { return doorsDone; };
    EXPECT_TRUE(cab->canvasShown());
    cab->PauseEventFired(true);
    EXPECT_FALSE(cab->canvasShown());
    PantographState::pantographStarting = true;
    cab->PauseEventFired(false);  // the opening raise is pending
    EXPECT_FALSE(cab->canvasShown());
    PantographState::pantographStarting = false;
    // The resume event is fired again once the opening raise is over, and this time it brings the
    // canvas back.
    cab->PauseEventFired(false);
    EXPECT_TRUE(cab->canvasShown());

    cab->StationStopEventFired(true);
    EXPECT_FALSE(cab->canvasShown());
    doorsDone = false;
    PantographState::pantographStarting = true;  // not consulted on leaving a station
    // Leaving the station while the door task is unfinished keeps the canvas hidden. The same
    // event shows it below once the task is done, although pantographStarting is still set.
    cab->StationStopEventFired(false);
    EXPECT_FALSE(cab->canvasShown());
    doorsDone = true;
    cab->StationStopEventFired(false);
    EXPECT_TRUE(cab->canvasShown());
    cab->RenderCamEventFired(true);
    EXPECT_FALSE(cab->canvasShown());
}

}  // namespace
