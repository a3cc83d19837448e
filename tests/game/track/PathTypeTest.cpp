// Path records: copies share their per-item records, clones share their lists, and the score's lists.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/track/PathType.h"

namespace {
// Fills paths by hand with bare track items and checks that items and directions stay paired
// through removal, copying and cloning, and that path details drop repeated trains. The world
// inside owns the items while paths are handed plain pointers, so each test declares it before its
// paths and it outlives them.
struct Items {
    engine::World world;
    TrackItem* make(const char* name, TrackItemType kind) {
        auto* item = world.createObject(name)->addComponent<TrackItem>();
        item->trackItemType = kind;
        return item;
    }
};

std::vector<std::string> itemNames(const PathType& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.count(); ++i) out.push_back(p.itemAt(i)->name());
    return out;
}
}  // namespace

TEST(PathType, RemoveTrainsLeavesTheFixedItemsAligned) {
    Items items;
    TrackItem* loco = items.make("loco", TrackItemType::Train);
    TrackItem* coach1 = items.make("coach1", TrackItemType::Compartment);
    TrackItem* coach2 = items.make("coach2", TrackItemType::Compartment);
    TrackItem* signal = items.make("signal", TrackItemType::Signal);
    TrackItem* board = items.make("board", TrackItemType::speedlimit);

    PathType p;
    p.Add(loco, Direction::forward);
    p.Add(coach1, Direction::forward);
    p.Add(coach2, Direction::backward);
    p.Add(signal, Direction::backward);
    p.removeTrains();
    EXPECT_EQ(itemNames(p), std::vector<std::string>{"signal"});
    ASSERT_EQ(p.directions.size(), 1u);
    // Signal was added fourth, as backward, behind a forward first entry. Trimming the directions
    // from the back instead of by index would leave forward here.
    EXPECT_EQ(p.directionAt(0), Direction::backward);

    PathType fixed;
    fixed.Add(signal, Direction::forward);
    fixed.Add(board, Direction::backward);
    fixed.removeTrains();
    EXPECT_EQ(itemNames(fixed), (std::vector<std::string>{"signal", "board"}));
    EXPECT_EQ(fixed.directions.size(), 2u);
}

TEST(PathType, CopiesHaveTheirOwnListsButShareTheRecords) {
    Items items;
    TrackItem* a = items.make("a", TrackItemType::trackchange);
    TrackItem* b = items.make("b", TrackItemType::station);
    PathType source;
    source.Add(a, Direction::forward);
    source.isFullyFound = true;
    source.track_changes = 3;
    source.stations = {4};
    source.path_details = std::make_unique<PathDetails>();

    PathType copy(source);
    // Added after the copy was taken, so source has two items and the copy still one.
    source.Add(b, Direction::forward);
    EXPECT_EQ(copy.count(), 1) << "a copy does not grow with its source";
    EXPECT_TRUE(copy.isFullyFound);
    EXPECT_EQ(copy.track_changes, 3);
    // Station list and path details are not carried over by copying, although source has both; the
    // flag and the change count are.
    EXPECT_TRUE(copy.stations.empty());
    EXPECT_EQ(copy.path_details, nullptr);
    source.directions[0]->isCrossed = true;
    EXPECT_TRUE(copy.directions[0]->isCrossed) << "the per-item records are shared";

    PathType assigned;
    assigned = source;
    EXPECT_EQ(assigned.count(), 2);
    EXPECT_EQ(assigned.path_details, nullptr);

    // Unlike a copy, a clone starts as not fully found, yet it keeps the change count of 3.
    PathType clone = PathType::Clone(source);
    EXPECT_FALSE(clone.isFullyFound);
    EXPECT_EQ(clone.track_changes, 3);
    source.Add(a, Direction::backward);
    EXPECT_EQ(clone.count(), 3) << "a clone shares its source's lists";
    EXPECT_EQ(clone.directions.size(), 3u);
    // Works in the other direction too: source held a, b, a, and removing index 0 through the
    // clone leaves it b, a.
    clone.removeAt(0);
    EXPECT_EQ(itemNames(source), (std::vector<std::string>{"b", "a"}));
}

TEST(PathDetails, DistinctTrainsAndTheLargestQueue) {
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    for (const Case& c :
         std::vector<Case>{{{"A", "B", "A", "C", "B"}, {"A", "B", "C"}}, {{}, {}}, {{"A", "A"}, {"A"}}}) {
        PathDetails d;
        // Filled directly because AddTrain already skips a name it holds. The first occurrence
        // keeps its place, so A, B, A, C, B becomes A, B, C.
        d.trains = c.in;
        d.makeDisticnt();
        EXPECT_EQ(d.trains, c.out);
    }
    PathDetails d;
    d.AddTrain("X");
    d.AddTrain("X");
    EXPECT_EQ(d.trains, std::vector<std::string>{"X"});
    for (int v : {2, 1, 3}) d.setMaxSubs(v);
    EXPECT_EQ(d.max_subscriptions, 3);
    // Neither adding trains nor raising the maximum moves the state from its initial value.
    EXPECT_EQ(d.path_state, PathSelectState::free);
}
