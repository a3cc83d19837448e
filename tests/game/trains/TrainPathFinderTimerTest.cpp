// The re-planning timer on the fixed frame clock: when it refreshes aspects, when it starts
// planning runs, and that runs follow one another.
#include <algorithm>

#include "TrainPathFinderTestSupport.h"

namespace {

constexpr int kFps = 60;

// Watches one planner frame by frame: when its aspects were refreshed ("Refresh Called" lines) and
// when planning runs began (status leaving idle for started).
struct TimerWatch {
    PlannerNetwork& net;
    TrainPathFinder& planner;
    engine::LogCapture log;
    int frame = 0;
    std::vector<int> refreshes;
    std::vector<int> runStarts;
    std::vector<int> pathCounts;              // the path's length after each run
    bool& initialised = Game::isInitialised;  // the drive has placed every train

    TimerWatch(PlannerNetwork& n, const PlannerTrain& train) : net(n), planner(*train.planner) {
        train.loco->isLog = true;
        net.world.addFrameHook([this] { observe(); });
    }
    PathFinderStatus last = PathFinderStatus::idle;
    std::size_t seenLines = 0;
    void observe() {
        ++frame;
        const auto& lines = log.lines();
        for (; seenLines < lines.size(); ++seenLines)
            if (lines[seenLines].text == "Refresh Called") refreshes.push_back(frame);
        if (last == PathFinderStatus::idle && planner.status == PathFinderStatus::started)
            runStarts.push_back(frame);
        if (last != PathFinderStatus::idle && planner.status == PathFinderStatus::idle)
            pathCounts.push_back(planner.selectedCount());
        last = planner.status;
    }
    void runSeconds(double s) { net.world.runFrames(static_cast<int>(s * kFps)); }
};

std::vector<int> gaps(const std::vector<int>& frames) {
    std::vector<int> out;
    for (std::size_t i = 1; i < frames.size(); ++i) out.push_back(frames[i] - frames[i - 1]);
    return out;
}

TEST(TrainPathFinderTimer, WithAFullPathItOnlyRefreshesTheAspectsEveryFiveToSixSeconds) {
    PlannerNetwork net(stationLine(2));
    PlannerTrain t = net.addTrain("A", "Line", 305, Direction::forward, 2);
    TimerWatch watch(net, t);
    net.world.runFrames(2);
    net.plan(t);
    ASSERT_EQ(t.planner->completion_state, PathCompletionState::full_path);
    watch.refreshes.clear();
    watch.runStarts.clear();
    watch.runSeconds(10.0);
    EXPECT_TRUE(watch.refreshes.empty()) << "nothing before the drive is initialised";
    const int start = watch.frame;
    watch.initialised = true;
    watch.runSeconds(60.0);
    EXPECT_TRUE(watch.runStarts.empty());
    ASSERT_GE(watch.refreshes.size(), 9u);
    // The first refresh: 4 s, then 1.1 to 2.2 s, then a frame, after the timer started.
    const int first = watch.refreshes.front() - start;
    EXPECT_GE(first, static_cast<int>(5.1 * kFps));
    EXPECT_LE(first, static_cast<int>(6.2 * kFps) + 4);
    const std::vector<int> between = gaps(watch.refreshes);
    for (int g : between) {
        EXPECT_GE(g, static_cast<int>(5.1 * kFps) + 1);
        EXPECT_LE(g, static_cast<int>(6.2 * kFps) + 3);
    }
    EXPECT_GT(
        *std::max_element(between.begin(), between.end()) - *std::min_element(between.begin(), between.end()),
        5)
        << "the extra wait is drawn anew every time";
}

TEST(TrainPathFinderTimer, WithoutAPathItPlansOnlyOnceTheStateAsksForIt) {
    PlannerNetwork net(stationLine(2));
    PlannerTrain t = net.addTrain("A", "Line", 305, Direction::forward, 2);
    TimerWatch watch(net, t);
    watch.initialised = true;
    watch.runSeconds(30.0);
    EXPECT_TRUE(watch.runStarts.empty());
    EXPECT_EQ(t.planner->refreshState, RefreshState::not_refreshed);
    // The re-planning pass asks for a run: the timer sees it at its next 2 s look, a frame later.
    const int asked = watch.frame;
    t.planner->refreshState = RefreshState::needs_refresh;
    watch.runSeconds(3.0);
    ASSERT_EQ(watch.runStarts.size(), 1u);
    EXPECT_GT(watch.runStarts.front() - asked, 0);
    EXPECT_LE(watch.runStarts.front() - asked, 2 * kFps + 3);
    EXPECT_EQ(t.planner->completion_state, PathCompletionState::full_path);
}

TEST(TrainPathFinderTimer, AHalfPathIsExtendedUntilItHoldsMoreThanSixItemsUnlessTheTrainIsSuperfast) {
    struct Row {
        TrainType type;
        std::vector<int> counts;  // the path's length after each timer run
        PathCompletionState end;
    };
    const std::vector<Row> rows = {
        {TrainType::passenger, {6, 9}, PathCompletionState::half_path},
        {TrainType::superfast, {6, 9, 12, 15}, PathCompletionState::full_path},
    };
    for (const Row& row : rows) {
        PlannerNetwork net(stationLine(6));
        PlannerTrain t = net.addTrain("A", "Line", 305, Direction::forward, 6);
        t.loco->trainType = row.type;
        TimerWatch watch(net, t);
        net.world.runFrames(2);
        net.plan(t);
        ASSERT_EQ(t.planner->selectedCount(), 3);
        watch.runStarts.clear();
        watch.pathCounts.clear();
        watch.initialised = true;
        watch.runSeconds(45.0);
        EXPECT_EQ(watch.pathCounts, row.counts) << engine::enumName(row.type);
        EXPECT_EQ(t.planner->completion_state, row.end);
        // One run at a time: each starts a full timer step after the one before.
        for (int g : gaps(watch.runStarts)) EXPECT_GE(g, static_cast<int>(5.1 * kFps));
        EXPECT_EQ(watch.runStarts.size(), watch.pathCounts.size()) << "every run ends before the next begins";
    }
}

}  // namespace
