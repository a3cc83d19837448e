// Switches: their initialisation from the control points and their reservation queue.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TrackTestSupport.h"
#include "game/track/ConnectingTrack.h"

namespace {

// Runs scripted reservations on a switch built from a route fixture and compares the queue, the
// switch setting and the answers to pass queries with expected values. Steps reach the switch
// directly or through its two end items, and both routes work on the one queue held by the switch.
// Step order matters, because the head entry decides the setting and later entries wait behind it.
// The other tests cover the per-train switch state with its log lines, and initialisation, where
// the network is built uninitialised so that its hierarchy can be changed before initialize()
// reads it.
struct Step {
    Step(char o, char t, int e, bool s, std::string n = {})
        : op(o), train(t), end(e), switched(s), next(std::move(n)) {}
    char op;  // 's' SubscribeSwitch, 'r' Subscribe through the end item, 'x' release, 'f' set switchTracks
    char train;
    // Index into the switch's connectedTrackItems, 0 or 1. It picks the end item the step acts on.
    int end;
    // Read by 's' and 'f' alone. For 'r' the switch works the flag out from `next`, so {'r', 'A',
    // 0, false, "X12/CP0003"} still ends as "A0t".
    bool switched;
    std::string next;  // for 'r' and 'x': the next path item ("" none)
};
// A query put to the switch once all steps have run. In these cases the answer is true just for
// the second train in the queue, when it and the head both go straight and it asks from the end
// opposite the head's. The end passed in counts too: B in "A0f,B1f" gets true for end 1 but false
// for end 0.
struct Compare {
    char train;
    int end;
    bool expected;
};

// Writes the queue head first as train name, end and flag, so A straight at end 0 followed by B
// through at end 1 reads "A0f,B1t". An empty queue gives "". A check point that is not end 0
// prints as 1, and each entry must hold a train because its name is read unchecked.
std::string describe(const ConnectingTrack& sw) {
    std::string out;
    for (const auto& s : sw.subscription) {
        if (!out.empty()) out += ",";
        out += s.train->name();
        out += s.checkPoint.get() == sw.connectedTrackItems[0].get() ? "0" : "1";
        out += s.switched ? "t" : "f";
    }
    return out;
}

}  // namespace

// Each row replays its steps from an empty queue, so a row whose label starts with "..." repeats
// the steps of the row before it and adds one more.
TEST(ConnectingTrack, ReservationQueueCases) {
    struct Case {
        const char* label;
        std::vector<Step> steps;
        std::string queue;  // train, end at which it meets the switch, taken (t) or straight (f)
        // Follows the head's flag: "A0f,B1t" leaves it false, and A's release, which makes B the
        // head, turns it true. When the last entry goes there is no head to read, so the previous
        // setting stays.
        bool switchTracks;
        std::vector<Compare> compares;
    };
    std::vector<Case> cases = {
        {"A straight at end 0, B straight at end 1: B may pass",
         {{'s', 'A', 0, false}, {'s', 'B', 1, false}},
         "A0f,B1f",
         false,
         {{'B', 1, true}, {'B', 0, false}, {'A', 1, false}}},
        {"A straight at end 0, B through: B waits",
         {{'s', 'A', 0, false}, {'s', 'B', 1, true}},
         "A0f,B1t",
         false,
         {{'B', 1, false}}},
        {"... and after A's release the switch turns to B",
         {{'s', 'A', 0, false}, {'s', 'B', 1, true}, {'x', 'A', 0, false, ""}},
         "B1t",
         true,
         {}},
        {"both straight at end 0",
         {{'s', 'A', 0, false}, {'s', 'B', 0, false}},
         "A0f,B0f",
         false,
         {{'B', 0, false}}},
        {"a third train never passes behind the head",
         {{'s', 'A', 0, false}, {'s', 'B', 1, false}, {'s', 'C', 1, false}},
         "A0f,B1f,C1f",
         false,
         {{'C', 1, false}, {'C', 0, false}, {'B', 1, true}}},
        {"nobody passes a head that takes the switch",
         {{'s', 'A', 0, true}, {'s', 'B', 1, true}},
         "A0t,B1t",
         true,
         {{'B', 1, false}}},
        {"a train without an entry never passes", {{'s', 'A', 0, false}}, "A0f", false, {{'B', 1, false}}},
        {"a second reservation changes nothing",
         {{'s', 'A', 0, false}, {'s', 'A', 1, true}},
         "A0f",
         false,
         {}},
        {"reserving across the switch takes it; the far end as next item keeps the entry",
         {{'r', 'A', 0, false, "X12/CP0003"}, {'x', 'A', 0, false, "X12/CP0003"}},
         "A0t",
         true,
         {}},
        {"... and passing the far end releases it",
         {{'r', 'A', 0, false, "X12/CP0003"},
          {'x', 'A', 0, false, "X12/CP0003"},
          {'x', 'A', 1, false, "Depot P2 F"}},
         "",
         true,
         {}},
        {"next item an end of another switch: straight on",
         {{'r', 'A', 0, false, "X23/CP0000"}},
         "A0f",
         false,
         {}},
        {"next item a platform: straight on", {{'r', 'A', 0, false, "Depot P1 F"}}, "A0f", false, {}},
        {"no next item: nothing is reserved", {{'r', 'A', 0, false, ""}}, "", false, {}},
        {"releasing the last entry keeps the setting",
         {{'s', 'A', 1, true}, {'x', 'A', 1, false, ""}},
         "",
         true,
         {}},
        {"a release by a train without an entry re-reads the head",
         {{'s', 'A', 0, true}, {'f', 'A', 0, false}, {'x', 'C', 0, false, ""}},
         "A0t",
         true,
         {}},
        {"a release with the other end as next item keeps the entry",
         {{'s', 'A', 0, false}, {'s', 'B', 1, false}, {'x', 'B', 1, false, "X12/CP0000"}},
         "A0f,B1f",
         false,
         {}},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so no reservation or switch setting carries over to the next
        // one.
        BuiltNetwork net(RouteDescription::load(fixturePath("crossover_ladder.json")));
        engine::LogCapture capture;
        ConnectingTrack* sw = net.switchNamed("X12");
        ASSERT_TRUE(sw->isInitialised());
        std::map<char, TrackItem*> trains;
        // The letter is added as its character code, which puts A at 165, B at 166 and C at 167 on
        // the same track.
        for (char t : {'A', 'B', 'C'}) trains[t] = net.trainPoint(std::string(1, t), "T1", 100.0f + t);
        // An empty name becomes a null next item. Reserving with null adds no entry, while
        // releasing with null drops the train's entry.
        auto nextItem = [&](const std::string& name) { return name.empty() ? nullptr : net.item(name); };
        for (const Step& s : c.steps) {
            TrackItem* end = sw->connectedTrackItems[static_cast<std::size_t>(s.end)].get();
            switch (s.op) {
                case 's':
                    sw->SubscribeSwitch(trains[s.train], s.switched, end);
                    break;
                case 'r':
                    end->subscribe(trains[s.train], nextItem(s.next));
                    break;
                // Whether the entry goes depends on the next item: an end of this same switch
                // means the train is still crossing, so the entry is kept. A's release at end 0
                // towards X12/CP0003 changes nothing; its release at end 1 towards the platform
                // empties the queue.
                case 'x':
                    end->removeSubscription(trains[s.train], nextItem(s.next));
                    break;
                case 'f':
                    // Sets the field behind the queue's back, so that the release that follows can
                    // show the setting being taken from the head again: true, forced to false,
                    // then true.
                    sw->switchTracks = s.switched;
                    break;
            }
        }
        EXPECT_EQ(describe(*sw), c.queue) << c.label;
        EXPECT_EQ(sw->switchTracks, c.switchTracks) << c.label;
        for (const Compare& k : c.compares)
            EXPECT_EQ(sw->compareWithFirstElement(
                          trains[k.train], sw->connectedTrackItems[static_cast<std::size_t>(k.end)].get()),
                      k.expected)
                << c.label << ": compareWithFirstElement(" << k.train << ", end " << k.end << ")";
        // The queue as seen through the end items.
        for (int end = 0; end < 2; ++end) {
            TrackItem* e = sw->connectedTrackItems[static_cast<std::size_t>(end)].get();
            // Both ends report the whole queue, whichever end a train reserved at. With "A0f,B1f"
            // each end counts 2, and index 2, one past the last entry, yields null.
            EXPECT_EQ(e->getSubscribedNumber(), static_cast<int>(sw->subscription.size())) << c.label;
            EXPECT_EQ(e->getSubscribedItem(static_cast<int>(sw->subscription.size())), nullptr) << c.label;
            if (!sw->subscription.empty()) {
                EXPECT_EQ(e->getSubscribedItem(0), sw->subscription[0].train.get()) << c.label;
            }
        }
    }
}

// The state is asked per train: A reads true only once it has reserved across the switch, and B,
// without an entry, reads false even while the switch is set for A.
TEST(ConnectingTrack, SwitchStateAndTheAlwaysWrittenLines) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover_ladder.json")));
    ConnectingTrack* sw = net.switchNamed("X12");
    TrackItem* a = net.trainPoint("A", "T1", 100);
    TrackItem* b = net.trainPoint("B", "T1", 110);
    TrackItem* end0 = sw->connectedTrackItems[0].get();
    EXPECT_FALSE(sw->getSwitchState(a));
    end0->subscribe(a, net.item("X12/CP0003"));
    EXPECT_TRUE(sw->getSwitchState(a));
    EXPECT_FALSE(sw->getSwitchState(b));

    // Starts after A's reservation, so the lines checked below come from B's two calls.
    engine::LogCapture capture;
    end0->subscribe(b, nullptr);
    EXPECT_TRUE(capture.contains("no next item to track changer, please check code"));
    end0->subscribe(b, end0);  // the same item as next: logged as an error, reserved all the same
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "BTrain Path Finder: same item trying to be subscribed twice"));
    // Without the train's log flag no other line is written.
    EXPECT_FALSE(capture.contains("Subscribed:"));
    // Drops B's lines, so the matches below can come only from the train whose log flag is on.
    capture.clear();
    auto* logging = net.trainPoint("L", "T1", 120);
    logging->getComponent<FakeTrainPoint>()->log = true;
    end0->subscribe(logging, net.item("X12/CP0003"));
    // Matched as text, so spelling and spacing in the logged line are part of what is pinned.
    EXPECT_TRUE(capture.contains("Subscribe Track Change true:L item :CP0000 connnector:X12"));
    EXPECT_TRUE(capture.contains("Subscribed:True Train:L connnector:X12  calling itemCP0000"));
}

TEST(ConnectingTrack, InitialisationReadsTheControlPointsAndRefusesExtraDescendants) {
    // The false leaves the switch uninitialised, so the call to initialize() below does the work
    // being tested.
    BuiltNetwork net(RouteDescription::load(fixturePath("swapped_switch.json")), false);
    ConnectingTrack* sw = net.switchNamed("Turnback");
    ASSERT_TRUE(sw->initialize());
    EXPECT_TRUE(sw->isSwappedDirection);
    // The ends keep their order in a swapped switch too: the first control point is end 0 and the
    // last is end 1.
    EXPECT_EQ(sw->connectedTrackItems[0]->name(), "CP0000");
    EXPECT_EQ(sw->connectedTrackItems[1]->name(), "CP0003");
    EXPECT_EQ(ConnectingTrack::endIndex(sw->connectedTrackItems[1].get()), 1);
    EXPECT_EQ(sw->otherEnd(sw->connectedTrackItems[1].get()), sw->connectedTrackItems[0].get());
    EXPECT_GT(sw->spline->length(), 55.0f);

    struct Case {
        const char* label;
        std::function<void(engine::Object&)> spoil;
        const char* fault;
    };
    std::vector<Case> cases = {
        {"a lever model under the switch", [](engine::Object& o) { engine::createObject("lever", &o); },
         "active child 'lever' is not a control point"},
        {"a lamp under a control point",
         [](engine::Object& o) { engine::createObject("lamp", o.child("CP0001")); },
         "control point CP0001 has an active child 'lamp'"},
        {"a missing control point", [](engine::Object& o) { o.child("CP0002")->name = "CP0009"; },
         "no control point named CP0002"},
    };
    for (const auto& c : cases) {
        BuiltNetwork broken(RouteDescription::load(fixturePath("swapped_switch.json")), false);
        ConnectingTrack* s = broken.switchNamed("Turnback");
        // Must come before initialize(), which reads the children as they stand at that moment.
        c.spoil(s->object());
        engine::LogCapture capture;
        EXPECT_FALSE(s->initialize()) << c.label;
        // A refused initialisation leaves no end item set.
        EXPECT_EQ(s->connectedTrackItems[0].get(), nullptr) << c.label;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "switch Turnback cannot be initialised"))
            << c.label;
        EXPECT_NE(s->hierarchyFault().find(c.fault), std::string::npos)
            << c.label << ": " << s->hierarchyFault();
    }
    // An inactive extra child is no control point and does no harm.
    BuiltNetwork quiet(RouteDescription::load(fixturePath("swapped_switch.json")), false);
    ConnectingTrack* s = quiet.switchNamed("Turnback");
    // Deactivated before initialize(); the same child left active is refused in the first case
    // above.
    engine::createObject("lever", &s->object())->setActive(false);
    EXPECT_TRUE(s->initialize());
    EXPECT_EQ(s->hierarchyFault(), "");
}
