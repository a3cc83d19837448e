// A long headless drive with computer-driven traffic: route 1, the player's train standing at its
// start platform, as many computer trains as the spawn stations allow, an hour of game time at a
// fixed frame time and seed. Every second the network is checked: no two trains share a stretch of
// track, no train holds a signal or platform that is not on its path, and no Green signal leads
// straight onto an item another train holds first. At the end every computer train has moved on
// and the log holds no exception; the summary line pins the seed's outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/PermitController.h"
#include "game/track/SignalController.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "tests/support/DrivingSceneFixture.h"

namespace {

using namespace drivetest;

TrainPathFinder* plannerOf(TrainController* t) {
    return t ? dynamic_cast<TrainPathFinder*>(t->pathFinder.get()) : nullptr;
}

bool inPath(const TrainPathFinder* p, const TrackItem* item) {
    if (!p || !p->selected_path) return false;
    for (int i = 0; i < p->selected_path->count(); ++i)
        if (p->selected_path->itemAt(i) == item) return true;
    return false;
}

struct Soak : DrivingScene {
    PermitController* permits = nullptr;
    std::vector<std::string> faults;
    int second = 0;

    Soak() {
        // The player owns the starter locomotive, so computer trains may use it; traffic is off-peak
        // (two attempts per spawn station).
        permits = testsupport::makePermits(world, registry, entry(kStarterElectric));
        testsupport::useOptions(false);
    }

    void fault(const std::string& what) {
        if (faults.size() < 20) faults.push_back("[" + std::to_string(second) + " s] " + what);
    }

    void check() {
        TrackManager* reg = TrackChangeTechController::trackManager.get();
        if (!reg) return;
        for (const auto& t : reg->tracks) {
            // The stretch each train covers on this track, in list order.
            std::map<TrainController*, std::pair<float, float>> spans;
            for (const auto& r : t->track_items) {
                TrackItem* item = r.get();
                if (!item || !item->isTrainPoint()) continue;
                TrainController* train = item->getTrainController();
                auto [it, fresh] = spans.try_emplace(train, item->track_position, item->track_position);
                if (!fresh) {
                    it->second.first = std::min(it->second.first, item->track_position);
                    it->second.second = std::max(it->second.second, item->track_position);
                }
            }
            for (auto a = spans.begin(); a != spans.end(); ++a)
                for (auto b = std::next(a); b != spans.end(); ++b)
                    if (a->second.first <= b->second.second && b->second.first <= a->second.second)
                        fault(a->first->object().name + " and " + b->first->object().name + " overlap on " +
                              t->object().name);
            for (const auto& r : t->track_items) {
                TrackItem* item = r.get();
                if (!item || (item->trackItemType != TrackItemType::Signal &&
                              item->trackItemType != TrackItemType::station))
                    continue;
                for (const auto& s : item->subscribed) {
                    TrainController* holder = s ? s->getTrainController() : nullptr;
                    if (holder && !inPath(plannerOf(holder), item))
                        fault(holder->object().name + " holds " + item->name() + " off its path");
                }
                auto* signal = item->getComponent<SignalController>();
                if (!signal || signal->state() != SignalState::Green || item->subscribed.empty()) continue;
                TrainController* first = item->getSubscribedItem(0)->getTrainController();
                TrainPathFinder* p = plannerOf(first);
                if (!p || !p->selected_path) continue;
                TrackItem* next = p->getNextItem(item);
                if (next && next->isFixed() && next->getSubscribedNumber() > 0) {
                    TrainController* other = next->getSubscribedItem(0)->getTrainController();
                    if (other && other != first)
                        fault(item->name() + " Green for " + first->object().name + " before " +
                              next->name() + " held by " + other->object().name);
                }
            }
        }
    }
};

TEST_F(Soak, AnHourOfTrafficOnRouteOne) {
    engine::Random::seed(20261227);
    trip({1, 2, 3, 4, 5});
    engine::LogCapture log;
    Game::isInitialised = false;
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    const int trains = static_cast<int>(Game::AITrains.size());
    ASSERT_GT(trains, 0) << log.text();
    std::map<std::string, float> start;
    for (const auto& o : Game::AITrains)
        if (o) start[o->name] = o->getComponent<TrainController>()->current_position;

    constexpr int kFps = 60;
    for (second = 0; second < 60 * 60; ++second) {
        world.runFrames(kFps);
        check();
    }
    EXPECT_EQ(faults, std::vector<std::string>{});

    int arrivals = 0;
    int departures = 0;
    for (const auto& line : log.lines()) {
        if (line.text.find(" arrived at ") != std::string::npos) ++arrivals;
        if (line.text.find(" departs for ") != std::string::npos) ++departures;
        EXPECT_EQ(line.text.find("exception"), std::string::npos) << line.text;
    }
    for (const auto& o : Game::AITrains) {
        ASSERT_TRUE(o);
        int own = 0;
        for (const auto& line : log.lines())
            if (line.text.find(o->name + " arrived at ") != std::string::npos) ++own;
        EXPECT_GE(own, 1) << o->name << " never reached a stop";
    }
    const std::string summary = "traffic: " + std::to_string(trains) + " trains, " +
                                std::to_string(arrivals) + " arrivals, " + std::to_string(departures) +
                                " departures";
    std::printf("%s\n", summary.c_str());
    EXPECT_EQ(summary, "traffic: 2 trains, 11 arrivals, 11 departures");
}

}  // namespace
