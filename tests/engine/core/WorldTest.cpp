/*
 * Drives small worlds by hand, frame by frame, and checks what components, routines, events,
 * scenes, transforms and random numbers do at each step. Helper components write down what happens
 * to them, either in a shared event log or in their own list of frame numbers, and the tests
 * compare those records with exact expected sequences. Each test makes its own World before its
 * objects and then calls runFrame or runFrames, since starts, updates, routine resumptions and the
 * removal of destroyed objects happen only while a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Shared by the recorders and the draw hook, so that their entries fall into one common order.
std::vector<std::string> g_events;

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
    std::string tag = "r";
    // Read in start, so it must be set between addComponent and the first frame.
    bool spawnRoutine = false;

    void awake() override { g_events.push_back(tag + ".awake"); }
    void onEnable() override { g_events.push_back(tag + ".onEnable"); }
    void start() override {
        g_events.push_back(tag + ".start");
        if (spawnRoutine) startRoutine(run(), "run");
    }
    void update() override { g_events.push_back(tag + ".update"); }
    void lateUpdate() override { g_events.push_back(tag + ".lateUpdate"); }
    void onDisable() override { g_events.push_back(tag + ".onDisable"); }
    void onDestroy() override { g_events.push_back(tag + ".onDestroy"); }

    // Leaves one mark per stage: the first inside startRoutine, the second in the next frame after
    // the updates and before the late updates, the last after that frame's draw.
    Routine run() {
        g_events.push_back(tag + ".routine0");
        co_await nextFrame();
        g_events.push_back(tag + ".routine1");
        co_await endOfFrame();
        g_events.push_back(tag + ".routineEnd");
    }
};

// The log is global and a closing World may still add to it, so it is emptied before each test.
struct FrameOrderTest : ::testing::Test {
    void SetUp() override { g_events.clear(); }
};
}  // namespace

TEST_F(FrameOrderTest, HooksRoutinesAndDestructionOverThreeFrames) {
    World world;
    Object* o = world.createObject("a");
    auto* r = o->addComponent<Recorder>();
    r->spawnRoutine = true;
    world.setDrawHook([] { g_events.push_back("draw"); });

    // Entry 0 is what addComponent itself causes, before any frame. In frame 1 r.routine0 comes
    // before r.update because startRoutine runs the body up to its first wait, and it is called
    // from start. Frame 2 holds both later stages of the routine, with the draw between them.
    std::vector<std::vector<std::string>> expected = {
        {"r.awake", "r.onEnable"},
        {"r.start", "r.routine0", "r.update", "r.lateUpdate", "draw"},
        {"r.update", "r.routine1", "r.lateUpdate", "draw", "r.routineEnd"},
        {"draw", "r.onDisable", "r.onDestroy"},  // marked objects are no longer updated
    };
    EXPECT_EQ(g_events, expected[0]);
    for (int frame = 1; frame <= 3; ++frame) {
        g_events.clear();
        // Only marks the object. The draw hook still runs in frame 3, and the disable and destroy
        // hooks follow it.
        if (frame == 3) o->destroy();
        world.runFrame();
        EXPECT_EQ(g_events, expected[frame]) << "frame " << frame;
    }
    EXPECT_EQ(world.objectCount(), 0u);
}

// A reference follows its object's life: it stays usable while the object is only marked, then
// reads as empty. Using it after that throws instead of reaching freed memory, for the object and
// for its component alike.
TEST_F(FrameOrderTest, RefReadsEmptyAfterDestructionAndThrowsOnUse) {
    World world;
    Object* o = world.createObject("a");
    Ref<Object> ref(o);
    Ref<Recorder> comp(o->addComponent<Recorder>());
    o->destroy();
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    EXPECT_EQ(Object::find("a"), o);
    world.runFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(ref->name, NullReference);
    EXPECT_THROW((void)comp->tag, NullReference);
    EXPECT_EQ(Object::find("a"), nullptr);
}

namespace {
// Its routines note the frame count at which they resume, which turns waiting times into numbers a
// test can compare.
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
    std::vector<long long> resumedAt;
    Routine waitSeconds(float s) {
        co_await seconds(s);
        resumedAt.push_back(Time::frameCount());
    }
    Routine waitReal(float s) {
        co_await realSeconds(s);
        resumedAt.push_back(Time::frameCount());
    }
    Routine waitFrames(int n) {
        co_await frames(n);
        resumedAt.push_back(Time::frameCount());
    }
    // Notes the current frame before its first wait, so starting it adds one entry at once and
    // each frame it lives through adds another.
    Routine loop() {
        for (;;) {
            resumedAt.push_back(Time::frameCount());
            co_await nextFrame();
        }
    }
    // Awaits another routine of the same component. The -1 is no frame number: it marks that the
    // outer routine went on after the inner one had ended.
    Routine sub() {
        co_await waitFrames(2);
        resumedAt.push_back(-1);
    }
    // Waits first, so the exception is thrown while the world resumes the routine and not inside
    // the startRoutine call.
    Routine thrower() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};
}  // namespace

// One second ends at frame count 60, so a frame lasts a sixtieth of a second. At scale 0 game time
// stands still and only the real-time and frame waits can end.
TEST(Routines, WaitsAtTimeScaleOneAndZero) {
    struct Case {
        const char* name;
        float timeScale;
        int which;  // 0 seconds, 1 real seconds, 2 frames
        std::vector<long long> expected;
    };
    std::vector<Case> cases = {
        {"1 s at scale 1", 1.0f, 0, {60}},
        {"1 s at scale 0 never ends", 0.0f, 0, {}},
        {"1 real s at scale 0", 0.0f, 1, {60}},
        {"3 frames", 0.0f, 2, {2}},  // started between frames: frames 0, 1, 2
    };
    for (const auto& c : cases) {
        World world;
        auto* w = world.createObject("w")->addComponent<Waiter>();
        Time::setTimeScale(c.timeScale);
        if (c.which == 0) w->startRoutine(w->waitSeconds(1.0f));
        if (c.which == 1) w->startRoutine(w->waitReal(1.0f));
        if (c.which == 2) w->startRoutine(w->waitFrames(3));
        // Twice the longest wait, so a routine that should never resume has time to do so wrongly,
        // and a second resumption would show as an extra entry.
        world.runFrames(120);
        EXPECT_EQ(w->resumedAt, c.expected) << c.name;
    }
}

TEST(Routines, UntilIsTestedAtOnceAndThenOncePerFrame) {
    World world;
    auto* c = world.createObject("w")->addComponent<Waiter>();
    bool flag = true;
    int steps = 0;
    // The coroutine reads its captures through this closure, so the closure is kept in a variable
    // that outlives the routine.
    auto routine = [&]() -> Routine {
        co_await until([&] { return flag; });
        ++steps;
        flag = false;
        co_await until([&] { return flag; });
        ++steps;
    };
    c->startRoutine(routine());
    // The first condition already holds, so the routine passes it inside startRoutine without a
    // frame, then stops at the second because flag is now false.
    EXPECT_EQ(steps, 1);
    world.runFrames(3);
    EXPECT_EQ(steps, 1);
    flag = true;
    world.runFrame();
    EXPECT_EQ(steps, 2);
}

TEST(Routines, SubRoutinesAndStopping) {
    World world;
    Object* o = world.createObject("w");
    auto* w = o->addComponent<Waiter>();
    w->startRoutine(w->sub());
    world.runFrames(3);
    // Started between frames, the two-frame wait uses up frames 0 and 1, so the inner routine
    // resumes at 1 and the outer one adds its mark.
    EXPECT_EQ(w->resumedAt, (std::vector<long long>{1, -1}));

    w->resumedAt.clear();
    RoutineHandle h = w->startRoutine(w->loop());
    world.runFrames(2);
    w->stopRoutine(h);
    EXPECT_FALSE(world.isRunning(h));
    world.runFrames(2);
    // One entry from the start and two from the frames before the stop. The two frames after it
    // add nothing.
    EXPECT_EQ(w->resumedAt.size(), 3u);

    // deactivation stops routines; reactivation does not restart them
    w->resumedAt.clear();
    w->startRoutine(w->loop());
    o->setActive(false);
    world.runFrames(2);
    o->setActive(true);
    world.runFrames(2);
    // Just the entry made at the start: deactivation ended the routine before any frame could
    // resume it.
    EXPECT_EQ(w->resumedAt.size(), 1u);

    // destruction stops them; disabling does not
    w->resumedAt.clear();
    w->startRoutine(w->loop());
    w->setEnabled(false);
    world.runFrames(2);
    // One entry at the start plus two frames, because a disabled component's routine keeps
    // running.
    EXPECT_EQ(w->resumedAt.size(), 3u);
    o->destroy();
    world.runFrames(2);
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

// The exception must not leave runFrames. It ends the routine, goes to the log under the routine's
// name and reaches the hook with that name and the message.
TEST(Routines, ExceptionEndsTheRoutineAndIsLogged) {
    World world;
    LogCapture capture;
    // Echo is a global setting, so it is switched back on before the checks below.
    log::setEcho(false);
    auto* w = world.createObject("w")->addComponent<Waiter>();
    std::string hooked;
    world.setRoutineExceptionHook(
        [&](const std::string& name, const std::string& what) { hooked = name + ":" + what; });
    w->startRoutine(w->thrower(), "thrower");
    world.runFrames(3);
    log::setEcho(true);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "thrower"));
    EXPECT_EQ(hooked, "thrower:boom");
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST(Routines, ResumeInStartOrder) {
    World world;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    std::vector<int> order;
    // All three routines share this one closure and differ by id, a parameter that each coroutine
    // copies into its own frame.
    auto make = [&](int id) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await nextFrame();
            order.push_back(id);
        }
    };
    for (int id = 0; id < 3; ++id) w->startRoutine(make(id));
    world.runFrames(3);
    // Each frame resumes all three in the order they were started, so the ids interleave. A
    // routine running its two rounds in one go would give 0, 0, 1, 1 instead.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(Events, SnapshotDispatchSelfRemovalAndDestroyedOwners) {
    World world;
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures both subscriptions by reference. They
    // are filled in by the time an event is raised.
    Subscription second;
    Subscription first = ev.subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.unsubscribe(first);
        ev.unsubscribe(second);  // removed during the raise: not called any more
    });
    second = ev.subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    Object* o = world.createObject("o");
    auto* owner = o->addComponent<Waiter>();
    // Tied to a component. Once the owner's object is marked for destruction the handler is
    // skipped, even before a frame has removed it.
    ev.subscribe(owner, [&](int v) {
        calls.push_back("owned" + std::to_string(v));
        ev.subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });  // not in this raise
    });
    ev.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "owned1"}));
    calls.clear();
    o->destroy();
    ev.raise(2);
    // The first two handlers were removed and the third has lost its owner. What remains is the
    // handler added during raise(1), which is called for the first time now.
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

namespace {
class Linker : public Component {
    ENGINE_COMPONENT(Linker)
    Ref<Object> target;
    Ref<Linker> peer;
    std::vector<Ref<Object>> list;
    // Hands each reference to the visitor together with its name. A member left out here would
    // never reach a visitor.
    template <class V>
    void fields(V& v) {
        v("target", target);
        v("peer", peer);
        v("list", list);
    }
};
}  // namespace

// Covers an object reference, a component reference and a list, with targets inside and outside
// the copied tree. Inner targets are swapped for their counterparts in the copy, while the outer
// one still names the original object.
TEST(Instantiate, ReferencesInsideTheCopyPointIntoTheCopy) {
    World world;
    Object* tmpl = world.createTemplate("train");
    Object* child = world.createObject("child", tmpl);
    Object* outside = world.createObject("outside");
    auto* a = tmpl->addComponent<Linker>();
    auto* b = child->addComponent<Linker>();
    a->target = child;
    a->peer = b;
    a->list = {Ref<Object>(child), Ref<Object>(outside)};
    EXPECT_FALSE(tmpl->activeInHierarchy());

    Object* copy = world.instantiate(*tmpl);
    auto* ca = copy->getComponent<Linker>();
    Object* cchild = copy->child("child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(ca->target.get(), cchild);
    EXPECT_EQ(ca->peer.get(), cchild->getComponent<Linker>());
    EXPECT_EQ(ca->list[0].get(), cchild);
    EXPECT_EQ(ca->list[1].get(), outside);  // outside the original: kept
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(a->target.get(), child);  // the template is untouched
}

TEST(Scenes, LoadAppliesNextFrameAndKeepsPersistentObjects) {
    World world;
    int built = 0;
    world.registerScene(1, [&](World& w) {
        ++built;
        w.createObject("scene1");
    });
    Object* keep = world.createObject("keep");
    keep->dontDestroyOnLoad();
    Ref<Object> gone(world.createObject("gone"));
    // Only records the request. The builder runs and the old objects go during the next frame, so
    // built is still 0 after this call.
    world.loadScene(1);
    EXPECT_EQ(built, 0);
    world.runFrame();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Object::find("keep"), keep);
    EXPECT_NE(Object::find("scene1"), nullptr);
}

TEST(Lookups, ChildrenByNameIndexTypeAndGlobalName) {
    World world;
    Object* root = world.createObject("root");
    Object* a = world.createObject("a", root);
    Object* b = world.createObject("b", root);
    Object* deep = world.createObject("deep", b);
    deep->addComponent<Waiter>();
    // Being inactive hides b and what lies below it from the component search unless true is
    // passed. Lookups by name, index and path still find them.
    b->setActive(false);
    EXPECT_EQ(root->child("b"), b);
    EXPECT_EQ(root->child("deep"), nullptr);  // only direct children
    EXPECT_EQ(root->childAt(0), a);
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(root->childAt(5), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Waiter>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Waiter>(true), nullptr);
    EXPECT_EQ(Object::find("deep"), deep);
    EXPECT_EQ(root->findPath("b/deep"), deep);
}

TEST(TransformTest, WorldAndLocalValuesThroughParents) {
    World world;
    Object* parent = world.createObject("p");
    Object* child = world.createObject("c", parent);
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.setEulerAngles({0, 90, 0});
    child->transform.localPosition = {0, 0, 1};
    glm::vec3 p = child->transform.position();
    // A 90 degree turn about y takes the child's local (0, 0, 1) to (1, 0, 0), and adding the
    // parent's (10, 0, 0) gives x = 11 and z = 0.
    EXPECT_NEAR(p.x, 11.0f, 1e-4);
    EXPECT_NEAR(p.z, 0.0f, 1e-4);
    child->transform.setPosition({10, 0, -2});
    // The target lies (0, 0, -2) away from the parent. The turn maps local x to world -z, so
    // undoing it gives a local x of 2.
    EXPECT_NEAR(child->transform.localPosition.x, 2.0f, 1e-4);
    glm::vec3 e = parent->transform.eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-3);
    glm::quat look = lookRotation({1, 0, 0});
    // The forward axis is +z, so a rotation looking along +x must carry (0, 0, 1) to (1, 0, 0).
    glm::vec3 f = look * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5);
}

TEST(RandomTest, RangesAndSeeding) {
    // Creating the world seeds the random numbers. The draws go through Random's static functions
    // and not through this object.
    World a(WorldOptions{.seed = 7});
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        first.push_back(v);
        float f = Random::range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty whole-number range returns its bound. The upper bound is otherwise left out, as the
    // loop above checks.
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::range(0, 3), first[i]);
        // The result is dropped, but the draw has to be made: the first loop alternated whole and
        // decimal draws, and skipping one would shift the sequence.
        Random::range(1.0f, 2.0f);
    }
}

namespace {
// Holds a routine that never ends by itself, so it is still running when onDestroy stops it.
class StopsOnDestroy : public Component {
    ENGINE_COMPONENT(StopsOnDestroy)
    RoutineHandle handle;
    void start() override {
        // The lambda has no captures, so the routine needs nothing from the temporary closure,
        // which is gone after this statement.
        handle = startRoutine([]() -> Routine {
            for (;;) co_await nextFrame();
        }());
    }
    void onDestroy() override { stopRoutine(handle); }
};
}  // namespace

TEST(Routines, StoppingFromOnDestroyWhileTheWorldCloses) {
    // Held by pointer so that the test chooses the moment the world closes, with the component and
    // its routine still alive.
    auto world = std::make_unique<World>();
    world->createObject("s")->addComponent<StopsOnDestroy>();
    world->runFrames(2);
    EXPECT_EQ(world->runningRoutineCount(), 1);
    world.reset();  // runs onDestroy, which stops its routine
}

namespace {
struct Quitter : Component {
    ENGINE_COMPONENT(Quitter)
    void update() override { world().quit(3); }
};
}  // namespace

TEST(WorldQuit, TheFirstRequestDecidesTheExitCodeAndTheFrameStillEnds) {
    World world;
    EXPECT_FALSE(world.quitRequested());
    bool hookRan = false;
    // Stores what the hook sees at that moment. It ends up true only if the hook runs after the
    // Quitter's update in the same frame, which shows that the request does not cut the frame
    // short.
    world.addFrameHook([&] { hookRan = world.quitRequested(); });
    world.createObject("q")->addComponent<Quitter>();
    world.runFrame();
    // A later request with another code: the exit code stays at 3.
    world.quit(0);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 3);
    EXPECT_TRUE(hookRan);
}
