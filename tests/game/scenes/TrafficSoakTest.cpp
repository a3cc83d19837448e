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

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/core/PermitController.h"
#include "game/track/SignalController.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainSoundManager.h"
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
    EXPECT_EQ(summary, "traffic: 2 trains, 13 arrivals, 13 departures");
}

}  // namespace

namespace {

// The main camera, freed from the views that place it, kept at `offset` from a train.
struct Eye {
    engine::Object* object = nullptr;
    explicit Eye(engine::World& world) {
        engine::Camera* camera = engine::Camera::mainOf(world);
        if (!camera) return;
        object = &camera->object();
        object->setParent(nullptr);
        for (const auto& c : object->components())
            if (c.get() != camera && !dynamic_cast<engine::AudioListener*>(c.get())) c->setEnabled(false);
    }
    void keep(const TrainController& train, glm::vec3 offset) {
        object->transform.setPosition(train.transform().position() + offset);
    }
};

std::vector<PhysicalPosition*> bodiesOf(const TrainController& train) {
    std::vector<PhysicalPosition*> out;
    if (const auto* data = train.getComponent<TrainData>())
        for (const auto& v : data->TrainPattern)
            if (auto* body = v ? v->getComponent<PhysicalPosition>() : nullptr) out.push_back(body);
    return out;
}

}  // namespace

// A computer train 1000 units from the main camera runs in reduced detail: its sound off, its bodies
// parked, its coach points shifted without being placed, cruising at 100; with the camera beside it
// again its sound, bodies and coach points come back and it cruises at 95.
TEST_F(Soak, AFarComputerTrainRunsInReducedDetailUntilTheCameraComesNear) {
    engine::Random::seed(20261227);
    trip({1, 2, 3, 4, 5});
    Game::isInitialised = false;
    ASSERT_TRUE(drive([] { return Game::isInitialised; }, 60 * 60));
    AITrainManager* driver = nullptr;
    ASSERT_TRUE(ran(
        [&] {
            for (const auto& o : Game::AITrains)
                if (auto* d = o ? o->getComponent<AITrainManager>() : nullptr;
                    d && d->state == AIState::run && d->speed > 50.0f)
                    driver = d;
            return driver != nullptr;
        },
        60 * 600));
    TrainController& train = *driver->trainController;
    ASSERT_TRUE(driver->soundManager) << "every computer train has its sound";
    Eye eye(world);
    ASSERT_TRUE(eye.object);
    auto* coach =
        train.connected_items[1] ? train.connected_items[1]->getComponent<CompartmentController>() : nullptr;
    ASSERT_NE(coach, nullptr);

    auto follow = [&](glm::vec3 offset, int frames) {
        for (int i = 0; i < frames; ++i) {
            eye.keep(train, offset);
            world.runFrame();
        }
    };
    // Two proximity checks with the camera there, then on to a cruising frame.
    auto cruiseWith = [&](glm::vec3 offset) {
        follow(offset, 5 * 60);
        return ran([&] {
            eye.keep(train, offset);
            return driver->state == AIState::run && driver->speed > 50.0f;
        });
    };

    // Far: the camera 1000 units above the train.
    ASSERT_TRUE(cruiseWith({0.0f, 1000.0f, 0.0f}));
    EXPECT_FALSE(driver->soundActive);
    EXPECT_FALSE(driver->soundManager->object().activeInHierarchy());
    EXPECT_EQ(driver->target_speed, 100);
    for (const PhysicalPosition* body : bodiesOf(train)) EXPECT_TRUE(body->parked()) << body->object().name;
    const glm::vec3 coachAt = coach->transform().position();
    const float coachPosition = coach->current_position;
    follow({0.0f, 1000.0f, 0.0f}, 30);
    EXPECT_EQ(coach->transform().position(), coachAt) << "a far coach point is not placed";
    EXPECT_NE(coach->current_position, coachPosition) << "but it moves on";

    // Near: the camera beside the train.
    ASSERT_TRUE(cruiseWith({12.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(driver->soundActive);
    EXPECT_TRUE(driver->soundManager->object().activeInHierarchy());
    EXPECT_EQ(driver->target_speed, 95);
    const auto bodies = bodiesOf(train);
    ASSERT_FALSE(bodies.empty());
    for (const PhysicalPosition* body : bodies) EXPECT_FALSE(body->parked()) << body->object().name;
    EXPECT_LT(glm::length(bodies.front()->transform().position() - train.transform().position()), 30.0f);
    const glm::vec3 nearAt = coach->transform().position();
    follow({12.0f, 3.0f, 0.0f}, 30);
    EXPECT_GT(glm::length(coach->transform().position() - nearAt), 1.0f) << "a near coach point is placed";
}
