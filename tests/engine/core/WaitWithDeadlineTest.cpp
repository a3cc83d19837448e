#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/WaitWithDeadline.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class DeadlineWaiter : public Component {
    ENGINE_COMPONENT(DeadlineWaiter)
  public:
    std::optional<WaitOutcome> outcome;
    long long endedAt = -1;
    Routine wait(std::function<bool()> condition, double limit, std::function<std::string()> abort) {
        WaitOutcome o = co_await waitWithDeadline(std::move(condition), limit, "timed out", std::move(abort));
        endedAt = Time::frameCount();
        outcome = o;
    }
};
}  // namespace

TEST(WaitWithDeadline, EndsOnTheConditionAFailureOrTheTimeLimit) {
    struct Case {
        const char* name;
        float timeScale;
        long long conditionFrom;  // the frame from which the condition holds; -1 never
        long long failureFrom;    // the frame from which the failure is reported; -1 never
        bool met;
        std::string reason;
        long long endedAt;
    };
    const Case cases[] = {
        {"holds at once: no frame passes", 1.0f, 0, -1, true, "", 0},
        {"holds later", 1.0f, 30, -1, true, "", 30},
        {"never holds: the limit ends it", 1.0f, -1, -1, false, "timed out", 60},
        {"the limit runs on unscaled time", 0.0f, -1, -1, false, "timed out", 60},
        {"a failure ends it early", 1.0f, -1, 10, false, "the load failed", 10},
        {"the condition wins over a failure", 1.0f, 10, 10, true, "", 10},
        {"a failure wins over the limit", 1.0f, -1, 60, false, "the load failed", 60},
    };
    for (const Case& c : cases) {
        World world;
        Time::setTimeScale(c.timeScale);
        auto* w = world.createObject("w")->addComponent<DeadlineWaiter>();
        const auto from = [](long long frame) { return frame >= 0 && Time::frameCount() >= frame; };
        w->startRoutine(w->wait([&] { return from(c.conditionFrom); }, 1.0,
                                [&] { return from(c.failureFrom) ? std::string("the load failed") : ""; }));
        world.runFrames(120);
        ASSERT_TRUE(w->outcome.has_value()) << c.name;
        EXPECT_EQ(w->outcome->met, c.met) << c.name;
        EXPECT_EQ(static_cast<bool>(*w->outcome), c.met) << c.name;
        EXPECT_EQ(w->outcome->reason, c.reason) << c.name;
        EXPECT_EQ(w->endedAt, c.endedAt) << c.name;
    }
}

TEST(WaitWithDeadline, WithoutAFailureTestAndWhenStartedMidDrive) {
    World world;
    auto* w = world.createObject("w")->addComponent<DeadlineWaiter>();
    world.runFrames(100);
    bool ready = false;
    w->startRoutine(w->wait([&] { return ready; }, 0.5, {}));
    world.runFrames(30);
    EXPECT_FALSE(w->outcome.has_value());  // the limit counts from when the wait began
    world.runFrames(2);                    // the frame times add up to the limit within a frame's rounding
    ASSERT_TRUE(w->outcome.has_value());
    EXPECT_FALSE(w->outcome->met);
    EXPECT_EQ(w->outcome->reason, "timed out");
}

// A failure test that counts the frames it was asked in ends the wait with its own reason: the wait
// reports what ended it and does not ask a fresh copy of the test again.
TEST(WaitWithDeadline, AFailureTestThatCountsFramesEndsTheWaitWithItsReason) {
    World world;
    auto* w = world.createObject("w")->addComponent<DeadlineWaiter>();
    w->startRoutine(w->wait([] { return false; }, 10.0,
                            [checks = 0]() mutable {
                                return ++checks < 5 ? std::string() : std::string("nothing to wait for");
                            }));
    world.runFrames(20);
    ASSERT_TRUE(w->outcome.has_value());
    EXPECT_EQ(w->outcome->reason, "nothing to wait for");
}
