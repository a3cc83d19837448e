// The route description: reading it, building it, and the validator's rules.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "TrackTestSupport.h"
#include "game/track/MainTrack.h"
#include "game/track/RouteLayout.h"
#include "game/track/RouteValidator.h"
#include "game/track/SignalController.h"
#include "game/track/SpeedLimitController.h"

namespace {
// Only id, name and one track of two points, so reading it also shows that the other lists may be
// absent.
const char* kMinimal = R"({"id": 5, "name": "x", "tracks": [{"name": "A", "points": [[0,0,0],[0,0,100]]}]})";
}

TEST(RouteDescription, ReadingErrorsNameThePlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text is wrong at the place its message names. Reading ends at the first error: in the
    // row with "enter": "up" the second end is an empty object, but the message is about ends[0].
    std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {"[]", "route: must be an object"},
        {R"({"name": "x"})", "route.id: is missing"},
        {R"({"id": 1, "name": "x", "format": 2})", "format: only format 1 is known"},
        {R"({"id": 1, "name": "x", "tracks": [{"name": "A"}]})",
         "tracks[0]: needs exactly one of \"points\" and \"parallel\""},
        {R"({"id": 1, "name": "x", "tracks": [{"name": "A", "points": [[0, 0]]}]})",
         "tracks[0].points[0]: must be [x, y, z]"},
        {R"({"id": 1, "name": "x", "switches": [{"name": "S", "ends": [{"track": "A", "at": 1, "enter": "up"}, {}]}]})",
         "switches[0].ends[0].enter: unknown value \"up\""},
        {R"({"id": 1, "name": "x", "switches": [{"name": "S", "ends": []}]})",
         "switches[0].ends: must hold two ends"},
        {R"({"id": 1, "name": "x", "signals": [{"track": "A", "at": 1, "fromEnd": 2}]})",
         "signals[0]: needs exactly one of \"at\" and \"fromEnd\""},
        {R"({"id": 1, "name": "x", "boards": [{"track": "A", "at": 1, "forward": 1.5, "backward": 2}]})",
         "boards[0].forward: must be a whole number"},
        {R"({"id": 1, "name": "x", "platforms": [{"station": 1, "platform": 1, "track": "A", "type": "cargo", "stops": []}]})",
         "platforms[0].type: unknown value \"cargo\""},
        {R"({"id": 1, "name": "x", "scenery": [{"station": 1, "name": "s", "track": "A", "at": 0, "layers": [[], []]}]})",
         "scenery[0].layers: must hold four detail layers"},
    };
    for (const auto& c : cases) {
        const std::string error = readingError(c.json);
        // The message only has to occur somewhere in the error, which leaves room for the JSON
        // parser's own wording around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    }
    // A list longer than any route has is refused before it is read element by element.
    std::string many = R"({"id": 1, "name": "x", "signals": [)";
    // Counting up to and including the limit writes one element too many, 250001. The elements are
    // bare zeros and not signals, so reading even the first would give an error about that element
    // instead of the count.
    for (std::size_t i = 0; i <= RouteDescription::maxListElements; ++i) many += i ? ",0" : "0";
    many += "]}";
    const std::string tooMany = readingError(many);
    EXPECT_NE(tooMany.find("signals: has 250001 elements, more than the 250000"), std::string::npos)
        << tooMany;
    RouteDescription d = RouteDescription::parse(kMinimal);
    EXPECT_EQ(d.id, 5);
    EXPECT_EQ(d.tracks.at(0).points.size(), 2u);
}

TEST(RouteDescription, WritingAndReadingAgainGivesTheSameRoute) {
    RouteDescription a = RouteDescription::load(routePath("valley_line.json"));
    RouteDescription b = RouteDescription::parse(a.toJson());
    // The written texts are compared, which covers every field that is written. Something lost in
    // both writings would go unseen, so the counts and values below are checked against fixed
    // numbers.
    EXPECT_EQ(a.toJson(), b.toJson());
    EXPECT_EQ(b.platforms.size(), 10u);
    EXPECT_EQ(b.scenery.size(), 5u);
    EXPECT_EQ(b.scenery[0].layers[3], std::vector<std::string>{"Scenery/DistantHouses"});
    EXPECT_EQ(b.station(1)->name, "Aldenbrück");
    // Stations are looked up by id and not by place in the list; a negative id is valid.
    EXPECT_EQ(b.station(-1)->name, "Hohenfeld Jn");
}

TEST(RouteBuilder, MakesTheObjectsTheNetworkExpects) {
    // The options are filled in by a lambda that is called on the spot. Without signalControllers
    // the signal objects would not be sure to carry the SignalController asked for below.
    BuiltNetwork net(RouteDescription::load(fixturePath("terminus.json")), true, [] {
        RouteBuildOptions o;
        o.signalControllers = true;
        return o;
    }());
    engine::Object* mainSplines = engine::Object::find("main Splines");
    ASSERT_NE(mainSplines, nullptr);
    // Stops the test here if the count differs, because childAt(0) is used right after.
    ASSERT_EQ(mainSplines->childCount(), 2);
    EXPECT_EQ(mainSplines->childAt(0)->name, "Main");
    EXPECT_NE(mainSplines->childAt(0)->getComponent<TrackType>(), nullptr);
    EXPECT_NE(mainSplines->childAt(0)->getComponent<MainTrack>(), nullptr);

    engine::Object* signals = engine::Object::find("signal");
    ASSERT_EQ(signals->childCount(), 3);
    for (engine::Object* s : signals->children()) {
        EXPECT_EQ(s->getComponent<TrackItem>()->trackItemType, TrackItemType::Signal);
        EXPECT_NE(s->getComponent<SignalController>(), nullptr);
        EXPECT_NE(s->child("model")->child("Yellow001"), nullptr);
    }

    ConnectingTrack* sw = net.switchNamed("Endhaven Throat");
    engine::Object& o = sw->object();
    // The children must carry the control point names in order, as the shape of the connecting
    // track follows from the order of its points.
    ASSERT_EQ(o.childCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.childAt(i)->name, ConnectingTrack::controlPointName(i));
    EXPECT_EQ(sw->directionCompatible[0], Direction::backward);
    EXPECT_FALSE(sw->isSwappedDirection);
    // The connecting track starts and ends on its main tracks.
    TrackItem* end0 = sw->connectedTrackItems[0].get();
    TrackItem* end1 = sw->connectedTrackItems[1].get();
    EXPECT_FLOAT_EQ(end0->track_position, 350.0f);
    EXPECT_EQ(end1->connected_track.get(), net.track("Endhaven Stub")->track.get());
    // Compares positions in space: the start of the connecting spline with the main track at 350,
    // and its end with the stub at 290. A gap at either place would make a train jump as it
    // crosses.
    EXPECT_LT(glm::length(sw->spline->pointAt(0) - end0->connected_track->pointAt(350.0f)), 1e-3f);
    EXPECT_LT(glm::length(sw->spline->pointAt(sw->spline->length()) - end1->connected_track->pointAt(290.0f)),
              1e-3f);

    // Stop points: kind, station, platform and the side seen in their own direction.
    PlatformController* p = net.stop("Endhaven P2 B");
    EXPECT_EQ(p->station_id, 1);
    EXPECT_EQ(p->platform_id, 2);
    EXPECT_EQ(p->platformPosition, PlatFormPosition::right);
    EXPECT_EQ(net.stop("Endhaven P2 F")->platformPosition, PlatFormPosition::left);
    EXPECT_EQ(net.stop("Midford P1 F")->platformType, PlatformType::both);
    EXPECT_EQ(net.item("Board005")->getComponent<SpeedLimitController>()->speedlimit,
              (std::array<int, 2>{-10, 40}));
    // The board stands 10 before the end of the track. The expected value uses the built length,
    // because the spline decides where the end really is.
    EXPECT_NEAR(net.item("Board005")->track_position, net.track("Main")->track->length() - 10.0f, 1e-3f);
}

// These routes must pass without a single error. This is the counterpart of the broken routes
// below, which start from a fixture accepted here.
TEST(RouteValidator, AcceptsTheSampleRoutesAndTheFixtures) {
    for (const char* route : {"valley_line.json", "ostermeer_branch.json"}) {
        auto errors = RouteValidator::validateFile(routePath(route));
        EXPECT_TRUE(errors.empty()) << route << ": " << (errors.empty() ? "" : errors[0].text());
    }
    for (const char* fixture : {"two_stations.json", "crossover.json", "swapped_switch.json",
                                "crossover_ladder.json", "terminus.json"}) {
        auto errors = RouteValidator::validateFile(fixturePath(fixture));
        EXPECT_TRUE(errors.empty()) << fixture << ": " << (errors.empty() ? "" : errors[0].text());
    }
    // Generated networks: one line, the long line the benchmarks time, and four side by side.
    for (const auto& [name, generated] : {std::pair{"12 stations", RouteGenerator::loopLine(12)},
                                          std::pair{"200 stations", RouteGenerator::loopLine(200)},
                                          std::pair{"4 lines", RouteGenerator::parallelLines(4, 30)}}) {
        // Generated routes are validated directly as descriptions, without being written to JSON
        // first.
        auto errors = RouteValidator::validate(generated);
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.size() << " faults, the first "
                                    << (errors.empty() ? "" : errors[0].text());
    }
}

// Each case loads a valid fixture, breaks one thing and compares the first error. An edit may
// upset further rules, so the order in which the validator reports them is part of what is tested.
TEST(RouteValidator, RejectsBrokenRoutesNamingTheObjectAndTheRule) {
    using Edit = std::function<void(RouteDescription&)>;
    // The return type is spelled out because a lambda would otherwise return a copy, and the edits
    // would change that copy and leave the route as it was.
    auto platformOf = [](RouteDescription& r, int station, int platform) -> RoutePlatform& {
        for (auto& p : r.platforms)
            if (p.station == station && p.platform == platform) return p;
        // A wrong station or platform number in a case ends the test with an exception, as there
        // is no platform to return a reference to.
        throw std::runtime_error("no such platform");
    };
    // Returns a reference for the same reason as platformOf, so that a case can change the board
    // in place.
    auto boardNamed = [](RouteDescription& r, const std::string& name) -> RouteBoard& {
        for (auto& b : r.boards)
            if (b.name == name) return b;
        throw std::runtime_error("no such board");
    };
    struct Case {
        const char* fixture;
        Edit edit;
        std::string expected;  // the first error's text, begun
    };
    // Some numbers behind the cases: a forward stop moved to 1100 has the switch end at 1000
    // behind it, and a backward stop at 1000 has the one at 1060 behind it. A signal at 997 is 3
    // from the end at 1000, where more than 6.2 is needed. Moving the second end from 1060 to 1012
    // leaves only 12 along the track, so the connecting track becomes too short.
    std::vector<Case> cases = {
        {"crossover.json", [](RouteDescription& r) { r.signals[1].name = "Signal001"; },
         "Signal001: names must be unique (a track item and a track item share it)"},
        {"crossover.json", [](RouteDescription& r) { r.switches[0].name = "Up"; },
         "Up: names must be unique (a switch and a track share it)"},
        {"crossover.json", [&](RouteDescription& r) { platformOf(r, 2, 2).stops.pop_back(); },
         "station 2 platform 2: a platform has two stop points facing opposite ways on one track (1 stop "
         "points)"},
        {"crossover.json",
         [&](RouteDescription& r) { platformOf(r, 2, 2).stops[0].direction = Direction::forward; },
         "station 2 platform 2: a platform has two stop points facing opposite ways on one track (both face "
         "forward)"},
        {"crossover.json",
         [&](RouteDescription& r) {
             // Splits the platform in two entries with the same station and platform number: this
             // one keeps the first stop point and goes to "Up", the copy takes the second and goes
             // to "Down".
             RoutePlatform& p = platformOf(r, 2, 2);
             p.stops[0].name = "South P2 B";
             p.track = "Up";
             RoutePlatform moved = p;
             // Taken before the pop_back below, which removes this very stop point from the
             // original.
             moved.stops = {p.stops[1]};
             moved.track = "Down";
             p.stops.pop_back();
             // Has to come last: growing the list may move its elements, after which the reference
             // p would no longer be valid.
             r.platforms.push_back(moved);
         },
         "station 2 platform 2: a platform has two stop points facing opposite ways on one track (on two "
         "tracks)"},
        {"crossover.json", [&](RouteDescription& r) { platformOf(r, 1, 1).stops[1].at.value = 1100; },
         "North P1 F: no switch end under a standing train at a platform (Crossover/CP0000 at 1000.0)"},
        {"crossover.json", [&](RouteDescription& r) { platformOf(r, 2, 2).stops[0].at.value = 1000; },
         "South P2 B: no switch end under a standing train at a platform (Crossover/CP0003 at 1060.0)"},
        {"crossover.json",
         [&](RouteDescription& r) {
             // Equal limits of 40 both ways take away the -10 that marks a buffer stop, so no
             // board is left to stop forward trains at the end of "Down".
             boardNamed(r, "Board004").speedlimit = {40, 40};
         },
         "Down: a buffer-stop board before every track end (none for trains running forward to its end"},
        {"crossover.json", [&](RouteDescription& r) { boardNamed(r, "Board001").at.value = 150; },
         "Up: a buffer-stop board before every track end (none for trains running backward to its start"},
        {"crossover.json", [](RouteDescription& r) { r.signals[1].at.value = 997; },
         "Crossover/CP0000: items farther apart than a frame's travel at top speed (3.0 from Signal002, "
         "needs more "
         "than 6.2)"},
        {"crossover.json", [](RouteDescription& r) { r.switches[0].ends[1].at.value = 1012; },
         "Crossover: connecting tracks longer than the largest gap between two points of a train (length"},
        {"crossover.json", [](RouteDescription& r) { r.switches[0].ends[1].enter = Direction::forward; },
         "Crossover/CP0003: a switch leads from each end in its entry direction (entered forward"},
        {"crossover.json", [](RouteDescription& r) { r.switches[0].ends[1].track = "Side"; },
         "Crossover: items lie on a described main track (unknown track 'Side')"},
        {"crossover.json", [](RouteDescription& r) { r.signals[0].at.value = 2500; },
         "Signal001: items lie on their track (position 2500.000000 is outside 'Up' of length 2000.000000)"},
        {"crossover.json", [](RouteDescription& r) { r.switches[0].ends[1].track = "Up"; },
         "Crossover: a switch joins two different main tracks (both ends on 'Up')"},
        {"crossover.json", [&](RouteDescription& r) { platformOf(r, 2, 1).station = 7; },
         "station 7 platform 1: platforms belong to a listed station (station 7 is not listed)"},
    };
    for (const auto& c : cases) {
        // Loaded again for each case, so that one edit does not carry over into the next.
        RouteDescription route = RouteDescription::load(fixturePath(c.fixture));
        c.edit(route);
        engine::LogCapture quiet;
        std::vector<RouteError> errors = RouteValidator::validate(route);
        // Ends the test if the broken route is accepted, since errors[0] would not exist.
        ASSERT_FALSE(errors.empty()) << "accepted: " << c.expected;
        // Only as much of the text as the case gives is compared, so an expected text may stop
        // before a computed length or position. A shorter error text simply compares unequal.
        EXPECT_EQ(errors[0].text().substr(0, c.expected.size()), c.expected) << errors[0].text();
    }
}

TEST(RouteValidator, RejectsAStopPointThatLeadsNowhere) {
    // A lone platform on a second track without any switch: its train could never leave.
    RouteDescription route = RouteDescription::load(fixturePath("two_stations.json"));
    // A straight track of 600, 20 to the side of the origin and joined to nothing.
    route.tracks.push_back({"Siding", {{20, 0, 0}, {20, 0, 600}}, {}});
    route.platforms.push_back({1,
                               2,
                               "Siding",
                               PlatformType::passenger,
                               PlatFormPosition::left,
                               {{"West P2 B", {100, false}, Direction::backward},
                                {"West P2 F", {300, false}, Direction::forward}}});
    // The siding gets a buffer-stop board at each end, at 10 and 590 with the stop points between
    // them. Without these the rule about track ends would add errors of its own.
    route.boards.push_back({"SidingStart", "Siding", {10, false}, {40, -10}});
    route.boards.push_back({"SidingEnd", "Siding", {590, false}, {-10, 40}});
    std::vector<RouteError> errors = RouteValidator::validate(route);
    // One error for each stop point of the siding and none for the rest. West P1 B in the same
    // fixture reaches nothing either, but it is accepted because the other stop point of its
    // platform, West P1 F, reaches East P1 F.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text(),
              "West P2 B: every stop point reaches some other stop point (it reaches none, nor does the "
              "other stop point "
              "of its platform)");
    EXPECT_EQ(errors[1].object, "West P2 F");
}

TEST(RouteValidator, RejectsASwitchWithExtraActiveDescendantsInAScene) {
    BuiltNetwork net(RouteDescription::load(fixturePath("crossover.json")), false);
    // The unchanged scene passes, so the error below can only come from the added child.
    EXPECT_TRUE(RouteValidator::validateScene(net.built.roots()).empty());

    BuiltNetwork broken(RouteDescription::load(fixturePath("crossover.json")), false);
    // Added to the finished scene and not to the description, which has no place for such an
    // object. Its name is not one of the control point names, and that is what the rule rejects.
    engine::createObject("lever", &broken.switchNamed("Crossover")->object());
    engine::LogCapture quiet;
    std::vector<RouteError> errors = RouteValidator::validateScene(broken.built.roots());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(
        errors[0].text(),
        "Crossover: a switch's only active descendants are its control points (active child 'lever' is not a "
        "control point)");
}

TEST(RouteValidator, UnreadableFilesAreReported) {
    // A file that cannot be opened gives a list with one error under the same rule as unreadable
    // JSON, so callers need not handle an exception.
    auto errors = RouteValidator::validateFile(fixturePath("no_such_route.json"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rule, RouteValidator::kReadable);
    auto bad = RouteValidator::validateJson(R"({"id": 1})");
    ASSERT_EQ(bad.size(), 1u);
    // The id is present, so the missing name is the first thing the reader stops at. Its message
    // appears in brackets after the object and the rule.
    EXPECT_EQ(bad[0].text(), "route: a readable route description (route.name: is missing)");
}
