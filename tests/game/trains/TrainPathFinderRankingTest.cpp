// Ranking of candidates against the reservations of the moment, and the selection among them.
#include <functional>

#include "TrainPathFinderTestSupport.h"

namespace {

// Checks how a train's candidate paths are scored, ordered and chosen. The ordering test feeds
// made-up scores straight to rankCandidates. The other tests build a RankingNetwork, whose
// constructor searches paths for A, then add reservations or vehicles. Scoring through rank()
// reads the reservations of that moment, so it has to follow those changes, and selectPath then
// picks from the planner's own list. One selection test writes path_details by hand instead of
// ranking, so that state and train count are the only inputs.
RouteDescription crossover() {
    return RouteDescription::load(fixturePath("crossover.json"));
}

// Both texts must match what describe() prints to the letter, because candidate() finds a path by
// comparing them and the selection tests compare whole lists with them.
const char* const kStraight = "F: Signal001, Signal002, Crossover/CP0000, South P1 B, South P1 F";
const char* const kDiverging =
    "F: Signal001, Signal002, Crossover/CP0000, Crossover/CP0003, Signal003, South P2 B, South P2 F";

// One made-up candidate. The field order matters to the rows below, which fill it by position:
// total, then changes, then most, which is not the order in which the keys are compared.
struct Score {
    const char* label;
    bool full;
    int total;    // total_subscription
    int changes;  // track_changes
    int most;     // max_subscriptions
};

// Builds a path with no items, only the values the ordering reads. Just the first character of the
// label survives, so labels within a row must differ in it.
PathType scored(const Score& s) {
    PathType p;
    p.isFullyFound = s.full;
    p.path_details = std::make_unique<PathDetails>();
    p.path_details->total_subscription = s.total;
    p.path_details->track_changes = s.changes;
    p.path_details->max_subscriptions = s.most;
    p.stations = {static_cast<int>(s.label[0])};  // the label travels with the element
    return p;
}

TEST(TrainPathFinderRanking, OrdersByFullnessThenMostReservationsThenMovesThenTotal) {
    struct Row {
        std::vector<Score> candidates;
        std::string order;
    };
    // In the mixed row g leads with most 0. Among those with most 1, d wins with 0 changes, then c
    // and f with total 0 precede b with total 1. The half paths a and e come last although their
    // scores are all 0.
    const std::vector<Row> rows = {
        // Equal keys keep the order of recording.
        {{{"a", true, 1, 1, 1}, {"b", true, 1, 1, 1}, {"c", true, 1, 1, 1}}, "abc"},
        // A full path beats any half path, whatever its score.
        {{{"h", false, 0, 0, 0}, {"f", true, 9, 5, 9}}, "fh"},
        // max_subscriptions decides before track_changes and total_subscription.
        {{{"x", true, 0, 3, 2}, {"y", true, 5, 0, 1}}, "yx"},
        // track_changes decides before total_subscription.
        {{{"x", true, 0, 2, 1}, {"y", true, 4, 1, 1}}, "yx"},
        // total_subscription last.
        {{{"x", true, 2, 1, 1}, {"y", true, 1, 1, 1}}, "yx"},
        // Mixed, with ties kept in recorded order within each key.
        {{{"a", false, 0, 0, 0},
          {"b", true, 1, 1, 1},
          {"c", true, 0, 1, 1},
          {"d", true, 1, 0, 1},
          {"e", false, 0, 0, 0},
          {"f", true, 0, 1, 1},
          {"g", true, 0, 0, 0}},
         "gdcfbae"},
    };
    for (const Row& row : rows) {
        std::vector<PathType> list;
        for (const Score& s : row.candidates) list.push_back(scored(s));
        TrainPathFinder::rankCandidates(list);
        std::string order;
        // Turns the station number back into the label character, so the sorted list reads as a
        // string such as "gdcfbae".
        for (const PathType& p : list) order += static_cast<char>(p.stations.front());
        EXPECT_EQ(order, row.order);
    }
}

// B and C never search for a path here; they serve as holders of reservations on the items A's
// candidates run over.
struct RankingNetwork : PlannerNetwork {
    PlannerTrain a;
    PlannerTrain b;
    PlannerTrain c;
    RankingNetwork() : PlannerNetwork(crossover()) {
        a = addTrain("A", "Up", 305, Direction::forward, 2);
        b = addTrain("B", "Down", 20, Direction::forward, -1);
        c = addTrain("C", "Down", 30, Direction::forward, -1);
        search(a);
    }
    // Returns a reference into the planner's list, so anything that grows or reorders the list can
    // leave it stale. On a miss the failure is recorded but the test goes on with the first
    // candidate, which needs a non-empty list.
    const PathType& candidate(const char* text) const {
        for (const PathType& p : a.planner->paths)
            if (describe(p) == text) return p;
        ADD_FAILURE() << "no candidate " << text;
        return a.planner->paths.front();
    }
    // Can be called again after reservations change. The flag is checked because callers read the
    // scores at once, without running frames in between.
    void rank() {
        a.planner->startRoutine(a.planner->shortListPaths());
        EXPECT_FALSE(a.planner->shortListingPath) << "ranking completes in its first step";
    }
};

// Train names are joined without a separator, which stays readable because the holders here have
// one-letter names.
std::string scoreOf(const PathType& p) {
    const PathDetails& d = *p.path_details;
    std::string trains;
    for (const auto& t : d.trains) trains += t;
    return std::string(engine::enumName(d.path_state)) + " total " + std::to_string(d.total_subscription) +
           " moves " + std::to_string(d.track_changes) + " most " + std::to_string(d.max_subscriptions) +
           " [" + trains + "]";
}

TEST(TrainPathFinderRanking, ScoresEachCandidateAgainstTheReservations) {
    RankingNetwork net;
    // Nothing reserved: both free; the diverging candidate counts its move.
    net.rank();
    EXPECT_EQ(scoreOf(net.candidate(kStraight)), "free total 0 moves 0 most 0 []");
    EXPECT_EQ(scoreOf(net.candidate(kDiverging)), "free total 0 moves 1 most 0 []");
    // Both candidates have most 0, so the smaller number of moves, 0 against 1, puts the straight
    // one first.
    EXPECT_EQ(describe(net.a.planner->paths.front()), kStraight);

    // Two trains queued at the switch, one holding Signal002: the switch counts once per end.
    net.item("Crossover/CP0000")->subscribe(net.b.item(), net.item("Crossover/end1"));
    // The order of these two calls makes B the head of the switch's queue, which the
    // dependantTrain check below relies on.
    net.item("Crossover/CP0000")->subscribe(net.c.item(), net.item("Crossover/end1"));
    net.item("Signal002")->AddItem(net.c.item());
    net.rank();
    // Signal002 gives C and the switch end gives B and C, hence CBC. Two reserved items make total
    // 2, and the longer queue, at the switch, makes most 2.
    EXPECT_EQ(scoreOf(net.candidate(kStraight)), "subscription total 2 moves 0 most 2 [CBC]");
    // The path passes both switch ends, so the same queue of B and C is counted a second time:
    // total 3 and CBCBC, while most stays 2.
    EXPECT_EQ(scoreOf(net.candidate(kDiverging)), "subscription total 3 moves 1 most 2 [CBCBC]");
    EXPECT_EQ(net.a.planner->dependantTrain.get(), net.b.loco) << "the head of the last reserved item met";
}

TEST(TrainPathFinderRanking, APlatformThatIsReservedOrHasATrainBesideItMakesTheCandidateNoWay) {
    struct Row {
        const char* name;
        std::function<void(RankingNetwork&)> arrange;
        const char* straight;
        const char* diverging;
    };
    const std::vector<Row> rows = {
        {"reserved platform in the middle of the path",
         [](RankingNetwork& n) { n.item("South P1 B")->AddItem(n.b.item()); }, "no_way", "free"},
        {"another train just past the platform",
         [](RankingNetwork& n) { n.addTrain("D", "Down", 1950, Direction::forward, -1); }, "free", "no_way"},
        {"another train's coach just past the platform",
         [](RankingNetwork& n) { n.addTrain("D", "Up", 1920, Direction::forward, -1, 1, 15.0f); }, "no_way",
         "free"},
    };
    for (const Row& row : rows) {
        // A new network for each row keeps one row's reservations and extra trains out of the
        // next.
        RankingNetwork net;
        row.arrange(net);
        net.rank();
        EXPECT_EQ(std::string(engine::enumName(net.candidate(kStraight).path_details->path_state)),
                  row.straight)
            << row.name;
        EXPECT_EQ(std::string(engine::enumName(net.candidate(kDiverging).path_details->path_state)),
                  row.diverging)
            << row.name;
    }
}

TEST(TrainPathFinderSelection, TakesTheFirstFreeThenTheFirstReservedHeldByFewerThanAHundredTrains) {
    struct Candidate {
        PathSelectState state;
        int trains;  // distinct holders, each named twice
    };
    struct Row {
        const char* name;
        std::vector<Candidate> candidates;
        int selected;  // -1: none
    };
    using S = PathSelectState;
    // Each train is listed twice, so 99 trains give 198 entries and still pass: the limit applies
    // to distinct names, not to the length of the list.
    const std::vector<Row> rows = {
        {"free wins over an earlier reserved one", {{S::subscription, 1}, {S::free, 0}}, 1},
        {"reserved with few trains", {{S::no_way, 0}, {S::subscription, 3}}, 1},
        {"99 distinct trains pass, 100 do not", {{S::subscription, 100}, {S::subscription, 99}}, 1},
        {"no way at all", {{S::no_way, 0}, {S::no_way, 0}}, -1},
    };
    for (const Row& row : rows) {
        RankingNetwork net;
        TrainPathFinder& p = *net.a.planner;
        // Set beforehand so the check at the end can tell a selection that clears it, which is the
        // free case, from one that leaves it alone.
        p.dependantTrain.reset(net.b.loco);
        for (std::size_t i = 0; i < row.candidates.size(); ++i) {
            PathType& c = p.paths[i];
            c.path_details = std::make_unique<PathDetails>();
            c.path_details->path_state = row.candidates[i].state;
            for (int k = 0; k < row.candidates[i].trains; ++k)
                for (int twice = 0; twice < 2; ++twice)
                    c.path_details->trains.push_back("T" + std::to_string(k));
        }
        PathType* chosen = p.selectPath();
        // selectPath returns a pointer into p.paths, so the distance from the start of the list is
        // the index; null becomes -1.
        const int index = chosen ? static_cast<int>(chosen - p.paths.data()) : -1;
        EXPECT_EQ(index, row.selected) << row.name;
        const bool free = index >= 0 && row.candidates[static_cast<std::size_t>(index)].state == S::free;
        EXPECT_EQ(p.dependantTrain.get(), free ? nullptr : net.b.loco) << row.name;
    }
}

TEST(TrainPathFinderSelection, DropsFullCandidatesEndingAtAPlatformForTheOtherKindOfTrain) {
    struct Row {
        PlatformType straightEnd;
        PlatformType train;
        std::vector<std::string> left;
    };
    const std::vector<Row> rows = {
        {PlatformType::goods, PlatformType::passenger, {kDiverging}},
        {PlatformType::both, PlatformType::passenger, {kStraight, kDiverging}},
        {PlatformType::goods,
         PlatformType::goods,
         {kStraight}},  // the diverging one ends at a passenger platform
    };
    for (const Row& row : rows) {
        RankingNetwork net;
        net.stop("South P1 F")->platformType = row.straightEnd;
        net.a.loco->platformType = row.train;
        net.rank();
        PathType* chosen = net.a.planner->selectPath();
        // Selection removes the unsuitable candidates from the planner's list itself, so the list
        // is compared after the call.
        EXPECT_EQ(describe(net.a.planner->paths), row.left);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(describe(*chosen), row.left.front());
    }
}

TEST(TrainPathFinderSelection, AFreeHalfPathIsTakenBeforeAReservedFullOne) {
    RankingNetwork net;
    TrainPathFinder& p = *net.a.planner;
    net.item("Signal002")->AddItem(net.b.item());
    net.rank();
    // Both full candidates share the reserved Signal002; a free half candidate comes after them.
    PathType half(net.candidate(kStraight));
    half.isFullyFound = false;
    half.path_details = std::make_unique<PathDetails>();
    // Added after ranking, so it stays behind both full candidates and can be chosen only because
    // it is free while they are reserved.
    p.paths.push_back(std::move(half));
    PathType* chosen = p.selectPath();
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->isFullyFound);
}

}  // namespace
