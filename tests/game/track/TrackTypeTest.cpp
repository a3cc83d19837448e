// The sorted item list of a main track: inserts, removals and neighbour links.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/track/TrackType.h"

namespace {

// The list's order must be ascending, and every item's links must name its list neighbours.
void expectLinked(const TrackType& track, const std::string& label) {
    const auto& items = track.track_items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TrackItem* item = items[i].get();
        // An ASSERT leaves this helper only, so the calling test goes on with its next step. It
        // also keeps the lines below from dereferencing an empty entry, which means a list that
        // still holds destroyed items cannot be checked here.
        ASSERT_NE(item, nullptr) << label;
        if (i > 0) {
            // Equal positions pass, so the order among ties has to be checked by comparing names
            // or pointers in the tests.
            EXPECT_LE(items[i - 1]->track_position, item->track_position) << label << " order at " << i;
        }
        // Slot 0 holds the neighbour at the lower position and slot 1 the one at the higher
        // position. The two ends of the list must hold null there, not a leftover link.
        EXPECT_EQ(item->adjacent_track_items[0].get(), i > 0 ? items[i - 1].get() : nullptr)
            << label << ": lower link of " << item->name();
        EXPECT_EQ(item->adjacent_track_items[1].get(), i + 1 < items.size() ? items[i + 1].get() : nullptr)
            << label << ": upper link of " << item->name();
    }
}

// Each entry is dereferenced unchecked, so the list must hold live items only.
std::vector<std::string> order(const TrackType& track) {
    std::vector<std::string> out;
    for (const auto& r : track.track_items) out.push_back(r->name());
    return out;
}

// One step of a case. The name identifies the item within its case, so repeating a name acts on
// the same item. The position is read for inserts only; a removal leaves it at 0.
struct Op {
    char kind;  // '+' insert, '-' remove
    std::string name;
    float position = 0.0f;
};

}  // namespace

TEST(TrackType, InsertAndRemoveSequencesKeepTheListSortedAndLinked) {
    struct Case {
        const char* label;
        std::vector<Op> ops;
        std::vector<std::string> expected;
    };
    // The first case step by step: a; then b, a; then b, a, c; then d ties with a at 10 and goes
    // behind it but before c, giving b, a, d, c.
    std::vector<Case> cases = {
        {"10, 5, 20, 10: equal positions in insertion order",
         {{'+', "a", 10}, {'+', "b", 5}, {'+', "c", 20}, {'+', "d", 10}},
         {"b", "a", "d", "c"}},
        {"one item has no neighbours", {{'+', "a", 7}}, {"a"}},
        {"before the first", {{'+', "a", 10}, {'+', "b", 20}, {'+', "c", 1}}, {"c", "a", "b"}},
        {"after the last", {{'+', "a", 10}, {'+', "b", 20}, {'+', "c", 30}}, {"a", "b", "c"}},
        {"three equal positions, then one below",
         {{'+', "a", 5}, {'+', "b", 5}, {'+', "c", 5}, {'+', "d", 4}},
         {"d", "a", "b", "c"}},
        {"equal to the last goes after it", {{'+', "a", 5}, {'+', "b", 9}, {'+', "c", 9}}, {"a", "b", "c"}},
        {"remove the first", {{'+', "a", 1}, {'+', "b", 2}, {'+', "c", 3}, {'-', "a"}}, {"b", "c"}},
        {"remove the last", {{'+', "a", 1}, {'+', "b", 2}, {'+', "c", 3}, {'-', "c"}}, {"a", "b"}},
        {"remove the middle", {{'+', "a", 1}, {'+', "b", 2}, {'+', "c", 3}, {'-', "b"}}, {"a", "c"}},
        {"remove the only item", {{'+', "a", 1}, {'-', "a"}}, {}},
        {"remove and insert again further on (a train point passing items)",
         {{'+', "a", 1}, {'+', "t", 2}, {'+', "b", 3}, {'+', "c", 4}, {'-', "t"}, {'+', "t", 3.5f}},
         {"a", "b", "t", "c"}},
        {"removing an absent item changes nothing", {{'+', "a", 1}, {'+', "b", 2}, {'-', "x"}}, {"a", "b"}},
    };
    for (const auto& c : cases) {
        engine::World world;
        engine::LogCapture capture;
        auto* track = world.createObject("track")->addComponent<TrackType>();
        std::map<std::string, TrackItem*> items;
        // Creates an item at its first mention and returns the same one afterwards. Thus "t" is
        // inserted again with the links of its earlier place still set, and "x" exists without
        // ever having been in the list.
        auto itemNamed = [&](const std::string& name) {
            auto& slot = items[name];
            if (!slot) slot = world.createObject(name)->addComponent<TrackItem>();
            return slot;
        };
        for (const Op& op : c.ops) {
            TrackItem* item = itemNamed(op.name);
            if (op.kind == '+') {
                // The position must be set before the insertion, because the list is sorted by it.
                item->track_position = op.position;
                track->AddTrackItem(item);
            } else {
                // Membership has to be read before the removal, which changes the answer. It
                // serves as the expected return value: true for a listed item, false for an absent
                // one, which must also log an error naming it.
                bool inList = track->indexOf(item) >= 0;
                EXPECT_EQ(track->removeItem(item), inList) << c.label;
                if (!inList) {
                    EXPECT_TRUE(
                        capture.contains(engine::LogLevel::Error, "TrackItem Not Removed:" + op.name));
                }
            }
            // Checked after each step, so a wrong link cannot be hidden by a later step that
            // rewrites it.
            expectLinked(*track, c.label);
        }
        EXPECT_EQ(order(*track), c.expected) << c.label;
    }
}

// Removal joins the two neighbours to each other but leaves the links of the removed item as they
// were, so code holding such an item still reads its former neighbours. The next insertion
// overwrites both slots, with null where there is no neighbour.
TEST(TrackType, ARemovedItemKeepsItsOwnLinksUntilInsertedAgain) {
    engine::World world;
    auto* track = world.createObject("track")->addComponent<TrackType>();
    std::vector<TrackItem*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(world.createObject("i" + std::to_string(i))->addComponent<TrackItem>());
        items.back()->track_position = static_cast<float>(i);
        track->AddTrackItem(items.back());
    }
    track->removeItem(items[1]);
    EXPECT_EQ(items[1]->adjacent_track_items[0].get(), items[0]);
    EXPECT_EQ(items[1]->adjacent_track_items[1].get(), items[2]);
    EXPECT_EQ(items[0]->adjacent_track_items[1].get(), items[2]);
    EXPECT_EQ(items[2]->adjacent_track_items[0].get(), items[0]);
    // Alone in a new list it has no neighbours.
    auto* other = world.createObject("other")->addComponent<TrackType>();
    other->AddTrackItem(items[1]);
    EXPECT_EQ(items[1]->adjacent_track_items[0].get(), nullptr);
    EXPECT_EQ(items[1]->adjacent_track_items[1].get(), nullptr);
}

// Many items with repeated positions, in a shuffled order, with destroyed items left in the list:
// one by one and all at once give the order the linear insertion always gave.
TEST(TrackType, ManyItemsInAnyOrderSortAsOneByOne) {
    engine::World world;
    // The fixed seed gives the same positions on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<TrackItem*> items;
    for (int i = 0; i < 600; ++i) {
        items.push_back(world.createObject("i" + std::to_string(i))->addComponent<TrackItem>());
        // 600 items share the 97 whole positions 0 to 96, so at least one position is held by
        // seven or more items. Whole numbers this small are exact as floats, which makes the ties
        // real ones.
        items.back()->track_position = static_cast<float>(random() % 97);
    }
    std::vector<TrackItem*> reference;  // stable by position: insertion order among equals
    reference = items;
    // The sort must be stable: items with equal positions keep their insertion order, as in the
    // list. std::sort would not promise that.
    std::stable_sort(reference.begin(), reference.end(), [](const TrackItem* a, const TrackItem* b) {
        return a->track_position < b->track_position;
    });

    auto* oneByOne = world.createObject("oneByOne")->addComponent<TrackType>();
    for (TrackItem* item : items) oneByOne->AddTrackItem(item);
    std::vector<TrackItem*> got;
    for (const auto& r : oneByOne->track_items) got.push_back(r.get());
    // Compares pointers, so swapping two items at the same position counts as a failure.
    EXPECT_EQ(got, reference);
    expectLinked(*oneByOne, "one by one");

    auto* atOnce = world.createObject("atOnce")->addComponent<TrackType>();
    atOnce->addTrackItems(items);
    got.clear();
    for (const auto& r : atOnce->track_items) got.push_back(r.get());
    EXPECT_EQ(got, reference);
    expectLinked(*atOnce, "at once");

    // Gaps of destroyed items: a new item still goes before the first live one further on.
    auto* gaps = world.createObject("gaps")->addComponent<TrackType>();
    std::vector<TrackItem*> row;
    for (int i = 0; i < 8; ++i) {
        row.push_back(world.createObject("g" + std::to_string(i))->addComponent<TrackItem>());
        row.back()->track_position = static_cast<float>(i * 10);
        gaps->AddTrackItem(row.back());
    }
    // Live items remain at 0, 10, 50 and 60, with one gap between 10 and 50 and another at the
    // end.
    for (int i : {2, 3, 4, 7}) row[static_cast<std::size_t>(i)]->object().destroy();
    world.runFrame();
    // 35 and then 20 fall into the middle gap, 65 and 80 belong behind 60 around the gap at the
    // end, and 0 ties with the first item.
    for (float p : {35.0f, 20.0f, 65.0f, 0.0f, 80.0f}) {
        auto* item = world.createObject("new")->addComponent<TrackItem>();
        item->track_position = p;
        gaps->AddTrackItem(item);
        // Starts below all positions used, so the first live item passes. Empty entries are
        // skipped and the order is checked across them.
        float last = -1.0f;
        for (const auto& r : gaps->track_items) {
            if (!r) continue;
            EXPECT_LE(last, r->track_position) << "after inserting " << p;
            last = r->track_position;
        }
    }
}
