/*
 * Turns a route description into scene objects and then links them into a searchable network.
 * Build creates tracks, switches, platforms, boards and signals under one parent, and throws
 * RouteBuildError at the first broken rule. TrackNetwork gathers the resulting components and
 * finds them by name. RouteBuilder::connect must follow the build: it sorts items into their
 * tracks, initialises the switches and only then searches for reachable stops, each stage relying
 * on the one before.
 */
#include "game/track/RouteBuilder.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Renderer.h"
#include "game/track/ChangingSignal.h"
#include "game/track/MainTrack.h"
#include "game/track/SignalController.h"
#include "game/track/SpeedLimitController.h"

namespace {

// Limit on the number of steps along a parallel track, checked while the count is still a float,
// before the cast to int.
constexpr int kMaxParallelPoints = 10000;

// Serves a single build. It keeps a reference to the description, which must outlive it, and a
// broken rule throws from the middle of the work, after earlier objects have already been created
// under the parent.
class Build {
  public:
    Build(const RouteDescription& route, engine::Object* parent, const RouteBuildOptions& options)
        : route_(route), parent_(parent), options_(options) {}

    BuiltRoute run() {
        out_.mainSplines = engine::createObject("main Splines", parent_);
        out_.trackChangers = engine::createObject("track changers", parent_);
        out_.stations = engine::createObject("stations", parent_);
        out_.speedLimits = engine::createObject("speed limits", parent_);
        out_.signals = engine::createObject("signal", parent_);
        // Tracks come first because everything else looks its track up in tracks_, and the network
        // is collected last, when all components exist.
        for (const auto& t : route_.tracks) buildTrack(t);
        for (const auto& s : route_.switches) buildSwitch(s);
        for (const auto& p : route_.platforms) buildPlatform(p);
        for (const auto& b : route_.boards) buildBoard(b);
        for (const auto& s : route_.signals) buildSignal(s);
        out_.network = TrackNetwork::collect(out_.roots());
        return out_;
    }

  private:
    // Being noreturn, it lets callers use a looked-up iterator straight after the check without a
    // branch of their own.
    [[noreturn]] void fail(const std::string& object, const std::string& rule, const std::string& detail) {
        throw RouteBuildError(RouteError{object, rule, detail});
    }

    TrackType& trackNamed(const std::string& owner, const std::string& name) {
        auto it = tracks_.find(name);
        if (it == tracks_.end())
            fail(owner, "items lie on a described main track", "unknown track '" + name + "'");
        return *it->second;
    }

    float resolve(const std::string& owner, const TrackType& track, const RoutePosition& at) {
        float length = track.track->length();
        float p = at.resolve(length);
        // Both ends of the track are valid positions: on a length of 500, 500 passes and 500.5
        // fails. Written as a negated range test, it also refuses NaN, for which every comparison
        // is false.
        if (!(p >= 0.0f && p <= length))
            fail(owner, "items lie on their track",
                 "position " + std::to_string(p) + " is outside '" + track.object().name + "' of length " +
                     std::to_string(length));
        return p;
    }

    void buildTrack(const RouteTrack& t) {
        if (tracks_.count(t.name)) fail(t.name, "names must be unique", "a second track of that name");
        // Points given explicitly stay in front of those generated for a parallel track, and
        // `reverse` below turns the whole list round.
        std::vector<glm::vec3> points = t.points;
        if (t.parallel) {
            const RouteParallel& par = *t.parallel;
            auto it = tracks_.find(par.track);
            if (it == tracks_.end())
                fail(t.name, "a parallel track follows a track described before it",
                     "unknown track '" + par.track + "'");
            const engine::Spline& base = *it->second->track;
            float from = resolve(t.name, *it->second, par.from);
            float to = resolve(t.name, *it->second, par.to);
            if (to <= from)
                fail(t.name, "a parallel track follows a track described before it",
                     "'to' is not after 'from'");
            // Without an end offset the distance to the base track stays constant.
            float endOffset = par.offsetEnd.value_or(par.offset);
            // Rounding up keeps the spacing at or below the step: from 100 to 350 with a step of
            // 100 gives 2.5, hence 3 steps and 4 points about 83.3 apart.
            const float wanted = std::ceil((to - from) / par.step);
            // A step of zero makes this infinite and is refused here, as is NaN, which would pass
            // a plain greater-than test.
            if (!(wanted <= static_cast<float>(kMaxParallelPoints)))
                fail(t.name, "a parallel track has at most 10000 control points",
                     "a step of " + std::to_string(par.step) + " over " + std::to_string(to - from) +
                         " gives more");
            // At least one step, so that the division for `f` is never by zero, even when a
            // negative step makes the count negative.
            int steps = std::max(1, static_cast<int>(wanted));
            for (int i = 0; i <= steps; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(steps);
                float s = from + (to - from) * f;
                glm::vec3 tangent = base.tangentAt(s);
                // For a track running along +z this gives +x, so a positive offset lies on that
                // side. A vertical tangent makes the product zero, which cannot be normalised,
                // hence the fixed fallback.
                glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), tangent);
                right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1, 0, 0);
                // The offset changes linearly along the stretch: going from 4 to 8, it is 6
                // halfway.
                points.push_back(base.pointAt(s) + right * (par.offset + (endOffset - par.offset) * f));
            }
            // Reversing the points makes the new track's forward direction run against that of its
            // base.
            if (par.reverse) std::reverse(points.begin(), points.end());
        }
        if (points.size() < 2) fail(t.name, "a main track has two or more control points", "");
        engine::Object* o = engine::createObject(t.name, out_.mainSplines);
        auto* spline = o->addComponent<engine::Spline>(points);
        auto* track = o->addComponent<TrackType>();
        track->track.reset(spline);
        o->addComponent<MainTrack>();
        tracks_[t.name] = track;
    }

    // Writes the track and position into both the item and its spline controller. connect() later
    // takes them from the controller again, so the two must agree.
    TrackItem* makeItem(const std::string& name, engine::Object* parent, TrackItemType type, TrackType& track,
                        float position) {
        engine::Object* o = engine::createObject(name, parent);
        auto* item = o->addComponent<TrackItem>();
        item->trackItemType = type;
        item->connected_track = track.track;
        item->track_position = position;
        auto* controller = o->addComponent<engine::SplineController>();
        controller->setSpline(track.track.get());
        controller->setPosition(position);
        controller->place();
        return item;
    }

    void buildSwitch(const RouteSwitch& s) {
        TrackType& a = trackNamed(s.name, s.ends[0].track);
        TrackType& b = trackNamed(s.name, s.ends[1].track);
        // PathFinder::getDistance recognises a crossing by the change of track, which needs the
        // two ends to lie on different ones.
        if (&a == &b)
            fail(s.name, "a switch joins two different main tracks",
                 "both ends on '" + s.ends[0].track + "'");
        float pa = resolve(s.name, a, s.ends[0].at);
        float pb = resolve(s.name, b, s.ends[1].at);

        engine::Object* o = engine::createObject(s.name, out_.trackChangers);
        auto* spline = o->addComponent<engine::Spline>();
        // The spline takes its shape from the child objects, so the order in which they are
        // created below is the order of its control points: end 0, the via points, end 1.
        spline->setPointsFromChildren(true);
        auto* sw = o->addComponent<ConnectingTrack>();
        sw->spline.reset(spline);
        sw->switchTracks = s.switched;
        sw->directionCompatible = {s.ends[0].enter, s.ends[1].enter};
        sw->force_change = {s.ends[0].force, s.ends[1].force};
        // Equal entry directions mean that a train leaves against the entry direction of the far
        // end, which is the reverse of the one it came in with.
        sw->isSwappedDirection = s.ends[0].enter == s.ends[1].enter;

        std::vector<glm::vec3> via = s.via;
        glm::vec3 p0 = a.track->pointAt(pa);
        glm::vec3 p1 = b.track->pointAt(pb);
        if (via.empty()) {
            // Leave end 0 along track a in its entry direction; arrive at end 1 against track b's
            // entry direction there (a train from end 0 leaves onto b the other way).
            float sign0 = s.ends[0].enter == Direction::forward ? 1.0f : -1.0f;
            float sign1 = s.ends[1].enter == Direction::forward ? -1.0f : 1.0f;
            // Each handle is a third of the straight distance between the ends. From (0, 0, 0) to
            // (4, 0, 30) on tracks along +z, entered forward and backward, k is about 10.09 and
            // the via points are (0, 0, 10.09) and (4, 0, 19.91).
            float k = glm::length(p1 - p0) / 3.0f;
            via.push_back(p0 + a.track->tangentAt(pa) * sign0 * k);
            via.push_back(p1 - b.track->tangentAt(pb) * sign1 * k);
        }
        int index = 0;
        makeItem(ConnectingTrack::controlPointName(index++), o, TrackItemType::trackchange, a, pa);
        for (const glm::vec3& p : via)
            engine::createObject(ConnectingTrack::controlPointName(index++), o)->transform.setPosition(p);
        // The last index depends on the number of via points, which is why TrackNetwork::item
        // finds this end as the last child.
        makeItem(ConnectingTrack::controlPointName(index), o, TrackItemType::trackchange, b, pb);
    }

    void buildPlatform(const RoutePlatform& p) {
        std::string owner =
            "station " + std::to_string(p.station) + " platform " + std::to_string(p.platform);
        TrackType& track = trackNamed(owner, p.track);
        // A platform may have several stops, for instance one for each direction; they share its
        // station and platform numbers, and each becomes a separate stop point.
        for (const RouteStop& stop : p.stops) {
            TrackItem* item = makeItem(stop.name, out_.stations, TrackItemType::station, track,
                                       resolve(stop.name, track, stop.at));
            auto* pc = item->object().addComponent<PlatformController>();
            pc->direction = stop.direction;
            pc->platformType = p.type;
            pc->station_id = p.station;
            pc->platform_id = p.platform;
            PlatFormPosition side = p.side;
            // The described side is meant for forward travel. For a stop facing backward left and
            // right change places, while `both` stays as it is.
            if (stop.direction == Direction::backward && side != PlatFormPosition::both)
                side = side == PlatFormPosition::left ? PlatFormPosition::right : PlatFormPosition::left;
            pc->platformPosition = side;
        }
    }

    void buildBoard(const RouteBoard& b) {
        TrackType& track = trackNamed(b.name, b.track);
        TrackItem* item = makeItem(b.name, out_.speedLimits, TrackItemType::speedlimit, track,
                                   resolve(b.name, track, b.at));
        item->object().addComponent<SpeedLimitController>()->speedlimit = b.speedlimit;
    }

    void buildSignal(const RouteSignal& s) {
        TrackType& track = trackNamed(s.name, s.track);
        TrackItem* item =
            makeItem(s.name, out_.signals, TrackItemType::Signal, track, resolve(s.name, track, s.at));
        // Without this option the signal is still an item on its track, but its direction is
        // recorded nowhere on the object.
        if (options_.signalControllers)
            item->object().addComponent<SignalController>()->direction = s.direction;
        if (options_.signalModels) {
            engine::Object* model = engine::createObject("model", &item->object());
            // The model is moved aside from the item, whose own place on the track stays
            // unchanged; post and lamps are positioned relative to the model.
            model->transform.localPosition = {3.0f, 0.0f, 0.0f};
            auto* lamps = model->addComponent<ChangingSignal>();
            lamps->signalitem.reset(&item->object());
            // A post with the lamps on a head at its top: the two reds side by side above the two
            // yellows, the green below them.
            engine::Object* post = engine::createObject("post", model);
            // The box is placed by its centre, so a height of 5 raised by 2.5 reaches from the
            // model's origin up to 5.
            post->transform.localPosition = {0.0f, 2.5f, 0.0f};
            auto* postRenderer = post->addComponent<engine::Renderer>();
            postRenderer->mesh = engine::Mesh::box({0.3f, 5.0f, 0.3f});
            // The material is looked up by name in the world's library, so all posts share one.
            postRenderer->setSharedMaterial(
                engine::MaterialLibrary::of(model->world()).getOrCreate("SignalPost", engine::colors::grey));
            struct Lamp {
                const char* name;
                glm::vec3 at;
            };
            for (const Lamp& lamp :
                 {Lamp{"Green", {0.0f, 5.4f, 0.0f}}, Lamp{"Yellow", {-0.45f, 6.3f, 0.0f}},
                  Lamp{"Yellow001", {0.45f, 6.3f, 0.0f}}, Lamp{"Red", {-0.45f, 7.2f, 0.0f}},
                  Lamp{"Red001", {0.45f, 7.2f, 0.0f}}}) {
                engine::Object* o = engine::createObject(lamp.name, model);
                o->transform.localPosition = lamp.at;
                // The lamps get only a mesh here; no material is assigned to them in this build.
                o->addComponent<engine::Renderer>()->mesh = engine::Mesh::sphere(0.8f);
            }
        }
    }

    const RouteDescription& route_;
    engine::Object* parent_;
    RouteBuildOptions options_;
    BuiltRoute out_;
    // Maps a track's name to its component, filled in description order; a parallel track can
    // therefore refer only to one before it.
    std::map<std::string, TrackType*> tracks_;
};

}  // namespace

// The lists follow the order of the roots, and connect() works through them in that order. An
// object lying under two of the roots would be listed twice.
TrackNetwork TrackNetwork::collect(const std::vector<engine::Object*>& roots) {
    TrackNetwork n;
    for (engine::Object* root : roots) {
        if (!root) continue;
        for (auto* t : root->getComponentsInChildren<TrackType>()) n.tracks.push_back(t);
        for (auto* s : root->getComponentsInChildren<ConnectingTrack>()) n.switches.push_back(s);
        // Items that are not fixed are left out, so connect() neither places nor sorts them.
        for (auto* i : root->getComponentsInChildren<TrackItem>())
            if (i->isFixed()) n.items.push_back(i);
        for (auto* p : root->getComponentsInChildren<PlatformController>()) n.stopPoints.push_back(p);
    }
    return n;
}

std::string TrackNetwork::itemName(const TrackItem* item) {
    if (!item) return "none";
    // Control point names repeat from switch to switch, so an end is identified by its switch's
    // name, a slash and its own name.
    if (item->trackItemType == TrackItemType::trackchange && item->object().parent())
        return item->object().parent()->name + "/" + item->name();
    return item->name();
}

TrackType* TrackNetwork::track(const std::string& name) const {
    for (auto* t : tracks)
        if (t->object().name == name) return t;
    return nullptr;
}

ConnectingTrack* TrackNetwork::switchNamed(const std::string& name) const {
    for (auto* s : switches)
        if (s->name() == name) return s;
    return nullptr;
}

TrackItem* TrackNetwork::item(const std::string& name) const {
    auto slash = name.find('/');
    // Reads the form that itemName writes. The part after the slash is a child's name, or `end1`
    // for the far end regardless of how many control points lie between.
    if (slash != std::string::npos) {
        ConnectingTrack* sw = switchNamed(name.substr(0, slash));
        if (!sw) return nullptr;
        std::string end = name.substr(slash + 1);
        if (end == "end1") {
            std::vector<engine::Object*> cps = sw->object().children();
            return cps.empty() ? nullptr : cps.back()->getComponent<TrackItem>();
        }
        engine::Object* cp = sw->object().child(end);
        return cp ? cp->getComponent<TrackItem>() : nullptr;
    }
    for (auto* i : items)
        if (i->trackItemType != TrackItemType::trackchange && i->name() == name) return i;
    return nullptr;
}

PlatformController* TrackNetwork::stop(const std::string& name) const {
    for (auto* p : stopPoints)
        if (p->object().name == name) return p;
    return nullptr;
}

BuiltRoute RouteBuilder::build(const RouteDescription& route, engine::Object* parent,
                               const RouteBuildOptions& options) {
    return Build(route, parent, options).run();
}

// Works with or without a registry. Running it again does not insert items twice or initialise a
// switch again, but it does search the reachable stops afresh.
void RouteBuilder::connect(const TrackNetwork& network, TrackManager* registry, PathFinder& finder) {
    if (registry) {
        // The registry's track list is replaced before any item is handled, because trackOf is
        // asked for each item's track further down.
        registry->tracks.clear();
        for (TrackType* t : network.tracks) registry->tracks.emplace_back(t);
    }
    // Each track's items are sorted in once, not searched in one by one: a route of many signals
    // loads in near-linear time.
    std::vector<std::pair<TrackType*, std::vector<TrackItem*>>> perTrack;
    std::unordered_map<TrackType*, std::size_t> slot;
    for (TrackItem* item : network.items) {
        // Marks items already sorted in, so a later call leaves them alone.
        if (item->isInitialized) continue;
        if (registry) {
            item->takeSplinePosition();
        } else if (engine::SplineController* ctl = item->splineController()) {
            item->connected_track.reset(ctl->spline());
            item->track_position = ctl->position();
        }
        item->isInitialized = true;
        const engine::Spline* spline = item->connected_track.get();
        TrackType* track = registry ? (spline ? registry->trackOf(spline) : nullptr) : TrackType::of(spline);
        // An item whose spline belongs to no known track joins no list, though it already counts
        // as initialised.
        if (!track) continue;
        // Gives a new track the next free index in perTrack and a known one its existing index. An
        // index stays valid when the vector grows, and the tracks keep the order in which they
        // were first met.
        auto [at, added] = slot.try_emplace(track, perTrack.size());
        if (added) perTrack.emplace_back(track, std::vector<TrackItem*>{});
        perTrack[at->second].second.push_back(item);
    }
    for (auto& [track, items] : perTrack) track->addTrackItems(items);
    // Switches are initialised before the stop search because crossSwitch gives up on a switch
    // whose far end is not set.
    for (ConnectingTrack* sw : network.switches)
        if (!sw->isInitialised()) sw->initialize();
    for (PlatformController* stop : network.stopPoints) {
        if (registry) registry->AddPlatform(stop);
        // Cleared so that a repeated call does not list the same stops twice.
        stop->possible_targets.clear();
        for (PlatformController* p : finder.getAllPossibleStations(stop->trackItem(), stop->direction))
            stop->possible_targets.emplace_back(p);
        stop->IsPossible = true;
    }
    // A separate pass, because the ids are collected through the possible_targets of other stops,
    // and all of those must be complete first.
    for (PlatformController* stop : network.stopPoints) stop->calculatePossibleTargets();
}

// The returned pointers are for access only: both components belong to objects created under
// `parent` and live no longer than those.
std::pair<TrackManager*, TrackChangeTechController*> RouteBuilder::createRegistry(engine::Object* parent) {
    auto* manager = engine::createObject("TrackManager", parent)->addComponent<TrackManager>();
    auto* publisher =
        engine::createObject("TrackChangeTechController", parent)->addComponent<TrackChangeTechController>();
    return {manager, publisher};
}
