// Signals: the only writer of the aspect, the broadcast and the lamps that follow it.
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "game/track/ChangingSignal.h"
#include "game/track/SignalController.h"
#include "tests/support/Registries.h"

namespace {
// Builds the two-station route with signal controllers and keeps hold of Signal002: its track
// item, its controller, and the lamp set on its "model" child. Each test starts after one frame,
// with the aspect at Red.
struct SignalScene : ::testing::Test {
    engine::World world;
    SignalController* signal = nullptr;
    ChangingSignal* lamps = nullptr;
    TrackItem* item = nullptr;

    void SetUp() override {
        testsupport::resetAllRegistries();
        // A fixed seed makes random waits, such as the 5 to 10 s between broadcasts, the same on
        // each run.
        engine::Random::seed(7);
        RouteBuildOptions options;
        options.signalControllers = true;
        RouteDescription route = RouteDescription::load(fixturePath("two_stations.json"));
        BuiltRoute built = RouteBuilder::build(route, nullptr, options);
        item = built.network.item("Signal002");
        signal = item->getComponent<SignalController>();
        lamps = item->object().child("model")->getComponent<ChangingSignal>();
        world.runFrame();  // start
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    // The name must be that of an existing child with a Renderer, as neither lookup is checked.
    engine::Renderer* lamp(const char* name) const {
        return lamps->object().child(name)->getComponent<engine::Renderer>();
    }
    // The materials of the red, red, yellow, yellow and green lamps.
    std::vector<std::shared_ptr<engine::Material>> materials() const {
        // The order is fixed because the tests compare this list position by position with the
        // materials they expect.
        std::vector<std::shared_ptr<engine::Material>> out;
        for (const char* n : {"Red", "Red001", "Yellow", "Yellow001", "Green"})
            out.push_back(lamp(n)->sharedMaterial());
        return out;
    }
};
}  // namespace

TEST_F(SignalScene, TheAspectChangesOnlyThroughChangeSignalState) {
    EXPECT_EQ(signal->state(), SignalState::Red);
    engine::LogCapture capture;
    signal->setState(SignalState::Green);
    EXPECT_EQ(signal->state(), SignalState::Red);
    EXPECT_TRUE(capture.contains("CANT SET SIGNAL THIS WAY"));

    signal->changeSignalState(SignalState::Green, "A");
    EXPECT_EQ(signal->actualState, SignalState::Green);
    EXPECT_TRUE(signal->trains.empty()) << "causes are kept only when the signal logs";
    signal->isLog = true;
    signal->changeSignalState(SignalState::Yellow, "B");
    // The aspect is already Yellow and the cause is empty, so this call leaves no entry; the list
    // below holds just "B".
    signal->changeSignalState(SignalState::Yellow, "");
    EXPECT_EQ(signal->trains, std::vector<std::string>{"B"});
}

TEST_F(SignalScene, CheckIfActiveTurnsAnUnreservedSignalRedEveryThreeSeconds) {
    signal->changeSignalState(SignalState::Green, "");
    signal->startRoutine(signal->checkIfActive());
    // At 60 frames a second, 170 frames end just short of the 3 s check. The 20 frames that follow
    // bring the total to 190, or 3.17 s, just past it.
    world.runFrames(170);  // 2.83 s
    EXPECT_EQ(signal->state(), SignalState::Green);
    world.runFrames(20);
    EXPECT_EQ(signal->state(), SignalState::Red);
    // The item reserves itself simply because some holder is needed; the check asks whether there
    // is a reservation, not whose it is.
    item->AddItem(item);  // any reservation keeps it
    signal->changeSignalState(SignalState::Yellow, "");
    // 200 frames are 3.33 s, longer than one period, so at least one check must have run and left
    // the Yellow alone.
    world.runFrames(200);
    EXPECT_EQ(signal->state(), SignalState::Yellow);
}

TEST_F(SignalScene, LampsFollowTheBroadcastWithinTenSeconds) {
    const auto& m = DrivingSceneLinks::signal_mat;
    for (const char* n : {"Red", "Red001", "Yellow", "Yellow001", "Green"})
        EXPECT_NE(lamp(n)->mesh.shape, engine::MeshShape::none) << n << " is drawn";
    // A new lamp set shows Yellow: asking for Yellow touches nothing.
    lamps->changeSignal(SignalState::Yellow);
    // A null material proves that the call returned early: a real change would have given this
    // lamp a material.
    EXPECT_EQ(lamp("Yellow")->sharedMaterial(), nullptr);

    world.runFrames(30);
    EXPECT_EQ(materials(), (std::vector<std::shared_ptr<engine::Material>>(5)))
        << "the lamps wait for the scene's registry";
    engine::Object* registry = world.createObject("InputController");
    DrivingSceneLinks::inputController.reset(registry->addComponent<FakeTrainPoint>());
    world.runFrames(152);
    // The expected lists give the meaning of the materials: 0 lights a red lamp, 1 a yellow one, 2
    // the green one, and 3 is put on lamps that are out.
    EXPECT_EQ(materials(), (std::vector<std::shared_ptr<engine::Material>>{m[0], m[0], m[3], m[3], m[3]}))
        << "forced red";

    signal->changeSignalState(SignalState::Green, "");
    int frames = 0;
    // The loop gives up after 20 s, so a broadcast that never comes fails the test rather than
    // hanging it. The check below is stricter: 10 s, or 600 frames, plus two frames of slack.
    while (lamps->currentState() != SignalState::Green && frames < 20 * 60) {
        world.runFrame();
        ++frames;
    }
    EXPECT_LE(frames, 10 * 60 + 2) << "the broadcast repeats every 5 to 10 s";
    EXPECT_EQ(materials(), (std::vector<std::shared_ptr<engine::Material>>{m[3], m[3], m[3], m[3], m[2]}));
    // The marker stands in for the lit green material. Had a repeated broadcast written the
    // materials again, it would have been replaced by m[2].
    auto marker = std::make_shared<engine::Material>("marker");
    lamp("Green")->setSharedMaterial(marker);
    // 12 s is longer than the longest wait between broadcasts, so at least one arrives in this
    // time.
    world.runFrames(12 * 60);  // more broadcasts of the same aspect touch nothing
    EXPECT_EQ(lamp("Green")->sharedMaterial(), marker);

    // Called directly, changeSignal sets the lamps at once, with no frame or broadcast in between.
    lamps->changeSignal(SignalState::Yellow);
    EXPECT_EQ(materials(), (std::vector<std::shared_ptr<engine::Material>>{m[3], m[3], m[1], m[1], m[3]}));
}
