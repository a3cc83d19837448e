/*
 * Checks a route against a set of rules and returns the breaches as RouteError entries; an empty
 * list means that none was found. JSON text and files are parsed and then go through validate,
 * which checks the station ids, builds the route and hands the built objects to validateScene.
 * There a TrackNetwork is collected and Check runs its steps over it, gathering errors in one list
 * instead of stopping at the first. The steps have an order: switchHierarchy fills broken_, which
 * switchGeometry reads.
 */
#include "game/track/RouteValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "engine/core/World.h"
#include "game/track/SpeedLimitController.h"

namespace {

// For messages only; the checks compare the unrounded values. A length of 4.96 against a limit of
// 5 therefore reads "length 5.0, needs more than 5.0".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string platformName(const PlatformController* p) {
    return "station " + std::to_string(p->station_id) + " platform " + std::to_string(p->platform_id);
}

class Check {
  public:
    Check(const TrackNetwork& net, const RouteRules& rules) : net_(net), rules_(rules) {}

    // Names and switch hierarchies are checked before the network is connected, the other rules
    // afterwards. A new step that follows a switch's parts should come after switchHierarchy and
    // skip the switches in broken_.
    std::vector<RouteError> run() {
        uniqueNames();
        switchHierarchy();
        PathFinder finder;
        RouteBuilder::connect(net_, nullptr, finder);
        switchGeometry();
        platformPairs();
        standingTrains();
        bufferStops();
        spacing();
        reachability();
        return errors_;
    }

  private:
    void add(std::string object, const char* rule, std::string detail = {}) {
        errors_.push_back({std::move(object), rule, std::move(detail)});
    }

    // One map serves tracks, switches and track items, so a track and a signal with the same name
    // clash too. The first holder stays in the map: three objects with one name give two errors,
    // each naming the first one's kind. Items of type trackchange are left out.
    void uniqueNames() {
        std::map<std::string, std::string> seen;
        auto note = [&](const std::string& name, const std::string& what) {
            auto [it, fresh] = seen.emplace(name, what);
            if (!fresh)
                add(name, RouteValidator::kUniqueNames, "a " + what + " and a " + it->second + " share it");
        };
        for (auto* t : net_.tracks) note(t->object().name, "track");
        for (auto* s : net_.switches) note(s->name(), "switch");
        for (auto* i : net_.items)
            if (i->trackItemType != TrackItemType::trackchange) note(i->name(), "track item");
    }

    void switchHierarchy() {
        for (auto* s : net_.switches) {
            std::string fault = s->hierarchyFault();
            if (!fault.empty()) {
                add(s->name(), RouteValidator::kSwitchHierarchy, fault);
                broken_.insert(s);
            }
        }
    }

    // At each end, the connecting track's direction and the straight line to the other end must
    // both point the way the train is travelling. A dot product of zero, a right angle, already
    // counts as a breach. Example: a switch end at z 350 entered backward, with the other end at z
    // 290, gives -60 times -1 = 60 and passes that part; entered forward it gives -60 and is
    // reported.
    void switchGeometry() {
        for (auto* s : net_.switches) {
            // A switch with a faulty hierarchy has been reported already, and its parts cannot be
            // relied on here.
            if (broken_.count(s) || !s->spline) continue;
            const engine::Spline& connector = *s->spline;
            float length = connector.length();
            if (length <= rules_.largestPointGap)
                add(s->name(), RouteValidator::kConnectorLength,
                    "length " + num(length) + ", needs more than " + num(rules_.largestPointGap));
            for (int e = 0; e < 2; ++e) {
                TrackItem* end = s->connectedTrackItems[static_cast<std::size_t>(e)].get();
                TrackItem* other = s->connectedTrackItems[static_cast<std::size_t>(1 - e)].get();
                if (!end || !other || !end->connected_track || !other->connected_track) continue;
                const Direction enter = s->directionCompatible[static_cast<std::size_t>(e)];
                glm::vec3 along = end->connected_track->tangentAt(end->track_position) *
                                  (enter == Direction::forward ? 1.0f : -1.0f);
                // Entering at end 0 runs along the connector, entering at end 1 against it; either way
                // the train heads for the other end.
                glm::vec3 into = e == 0 ? connector.tangentAt(0.0f) : -connector.tangentAt(length);
                glm::vec3 toOther = other->connected_track->pointAt(other->track_position) -
                                    end->connected_track->pointAt(end->track_position);
                if (glm::dot(into, along) <= 0.0f || glm::dot(toOther, along) <= 0.0f)
                    add(TrackNetwork::itemName(end), RouteValidator::kSwitchGeometry,
                        std::string("entered ") + directionName(enter) +
                            ", the connecting track leaves the other way");
            }
        }
    }

    // The groups are made from the stop points themselves, so each has at least one and front() is
    // valid. A pair can break two rules at once, facing the same way and lying on two tracks, and
    // then gets both errors.
    void platformPairs() {
        std::map<std::pair<int, int>, std::vector<PlatformController*>> groups;
        for (auto* p : net_.stopPoints) groups[{p->station_id, p->platform_id}].push_back(p);
        for (auto& [key, stops] : groups) {
            std::string name = platformName(stops.front());
            if (stops.size() != 2) {
                add(name, RouteValidator::kPlatformPair, std::to_string(stops.size()) + " stop points");
                // The checks below read stops[0] and stops[1], so they need exactly two.
                continue;
            }
            if (stops[0]->direction == stops[1]->direction)
                add(name, RouteValidator::kPlatformPair,
                    std::string("both face ") + directionName(stops[0]->direction));
            TrackItem* a = stops[0]->trackItem();
            TrackItem* b = stops[1]->trackItem();
            if (a && b && a->connected_track.get() != b->connected_track.get())
                add(name, RouteValidator::kPlatformPair, "on two tracks");
        }
    }

    // A train stands with its front at the stop point and its length behind it, so the stretch it
    // covers depends on its direction. With a longest train of 200, a forward stop at 250 covers
    // 50 to 250 and a backward stop at 50 covers the same stretch. Both limits are included, and
    // each switch end inside gives its own error.
    void standingTrains() {
        for (auto* p : net_.stopPoints) {
            TrackItem* stop = p->trackItem();
            TrackType* track = stop ? TrackType::of(stop->connected_track.get()) : nullptr;
            if (!track) continue;
            float lo = p->direction == Direction::forward ? stop->track_position - rules_.longestTrain
                                                          : stop->track_position;
            float hi = p->direction == Direction::forward ? stop->track_position
                                                          : stop->track_position + rules_.longestTrain;
            for (const auto& r : track->track_items) {
                TrackItem* item = r.get();
                if (item && item->trackItemType == TrackItemType::trackchange && item->track_position >= lo &&
                    item->track_position <= hi)
                    add(stop->name(), RouteValidator::kStandingTrain,
                        TrackNetwork::itemName(item) + " at " + num(item->track_position));
            }
        }
    }

    // The first pass finds the outermost stop points and switch ends, the second looks for a
    // buffer stop strictly beyond them on each side. On a track with stops at 50 and 250 and a
    // switch end at 290, buffer stops at 10 and 320 satisfy both ends, while one at exactly 50
    // would not count for the start.
    void bufferStops() {
        for (auto* t : net_.tracks) {
            // On a track without stop points or switch ends these extremes remain, so a buffer
            // stop at any ordinary position is accepted.
            float first = std::numeric_limits<float>::max();
            float last = std::numeric_limits<float>::lowest();
            for (const auto& r : t->track_items) {
                TrackItem* item = r.get();
                if (!item || (item->trackItemType != TrackItemType::station &&
                              item->trackItemType != TrackItemType::trackchange))
                    continue;
                first = std::min(first, item->track_position);
                last = std::max(last, item->track_position);
            }
            bool start = false;
            bool end = false;
            for (const auto& r : t->track_items) {
                TrackItem* item = r.get();
                auto* board = item ? item->getComponent<SpeedLimitController>() : nullptr;
                if (!board || item->trackItemType != TrackItemType::speedlimit) continue;
                if (board->isBufferStop(Direction::backward) && item->track_position < first) start = true;
                if (board->isBufferStop(Direction::forward) && item->track_position > last) end = true;
            }
            if (!start)
                add(t->object().name, RouteValidator::kBufferStop,
                    "none for trains running backward to its start, nearer to it than every stop point and "
                    "switch end");
            if (!end)
                add(t->object().name, RouteValidator::kBufferStop,
                    "none for trains running forward to its end, nearer to it than every stop point and "
                    "switch end");
        }
    }

    // Compares each item with the one before it in track_items, so it relies on that list running
    // in order of position; an item listed out of order gives a negative distance and is reported
    // as well. The limit itself is too close: with a gap of 10, items at 250 and 260 are an error.
    void spacing() {
        const float gap = rules_.frameTravel();
        for (auto* t : net_.tracks) {
            TrackItem* previous = nullptr;
            for (const auto& r : t->track_items) {
                TrackItem* item = r.get();
                // Train points neither count as items here nor become the previous one, so the
                // items on either side of them are still compared.
                if (!item || item->isTrainPoint()) continue;
                if (previous && item->track_position - previous->track_position <= gap)
                    add(TrackNetwork::itemName(item), RouteValidator::kItemSpacing,
                        num(item->track_position - previous->track_position) + " from " +
                            TrackNetwork::itemName(previous) + ", needs more than " + num(gap));
                previous = item;
            }
        }
    }

    // A stop point passes if it, or another stop point of the same platform, has a target other
    // than itself. If neither stop point of a platform does, both are reported.
    void reachability() {
        auto reachesOther = [](const PlatformController* p) {
            for (const auto& t : p->possible_targets)
                if (t.get() && t.get() != p) return true;
            return false;
        };
        for (auto* p : net_.stopPoints) {
            if (reachesOther(p)) continue;
            // At a terminus the train turns and leaves from the platform's other stop point.
            bool siblingLeaves = false;
            for (auto* q : net_.stopPoints)
                if (q != p && q->station_id == p->station_id && q->platform_id == p->platform_id &&
                    reachesOther(q))
                    siblingLeaves = true;
            if (!siblingLeaves)
                add(p->object().name, RouteValidator::kReachability,
                    "it reaches none, nor does the other stop point of its platform");
        }
    }

    // Held by reference, so the network must outlive the Check; validateScene keeps it in a local
    // until run returns.
    const TrackNetwork& net_;
    RouteRules rules_;
    std::vector<RouteError> errors_;
    std::set<const ConnectingTrack*> broken_;
};

}  // namespace

std::vector<RouteError> RouteValidator::validateScene(const std::vector<engine::Object*>& roots,
                                                      const RouteRules& rules) {
    TrackNetwork net = TrackNetwork::collect(roots);
    return Check(net, rules).run();
}

// The finite test is needed beside the sign test: infinity is above zero, and a NaN makes v <= 0
// false, so either would pass the sign test alone.
bool RouteRules::sound() const {
    for (float v : {longestTrain, largestPointGap, topSpeed, longestFrame})
        if (!std::isfinite(v) || v <= 0.0f) return false;
    return true;
}

// The id checks read the plain description and do not prevent the build, so their errors come
// first in the list and are kept if the build fails. A RouteBuildError adds one entry, since the
// build ends there and the network rules are not run. Other exceptions pass to the caller.
std::vector<RouteError> RouteValidator::validate(const RouteDescription& route, const RouteRules& rules) {
    std::vector<RouteError> errors;
    std::set<int> stationIds;
    for (const auto& st : route.stations)
        if (!stationIds.insert(st.id).second)
            errors.push_back({"station " + std::to_string(st.id), kUniqueStations,
                              "\"" + st.name + "\" has the id of an earlier station"});
    for (const auto& p : route.platforms)
        if (!route.station(p.station))
            errors.push_back(
                {"station " + std::to_string(p.station) + " platform " + std::to_string(p.platform),
                 kKnownStation, "station " + std::to_string(p.station) + " is not listed"});
    engine::World scratch;
    try {
        RouteBuildOptions options;
        // The rules look at positions, directions and links, so they need no signal models.
        options.signalModels = false;
        BuiltRoute built = RouteBuilder::build(route, nullptr, options);
        for (auto& e : validateScene(built.roots(), rules)) errors.push_back(std::move(e));
    } catch (const RouteBuildError& e) {
        errors.push_back(e.error());
    }
    return errors;
}

// RouteBuildError derives from RouteFormatError and must be caught first; the other way round its
// object and rule would be lost in a plain kReadable entry.
std::vector<RouteError> RouteValidator::validateJson(const std::string& jsonText, const RouteRules& rules) {
    try {
        return validate(RouteDescription::parse(jsonText), rules);
    } catch (const RouteBuildError& e) {
        return {e.error()};
    } catch (const RouteFormatError& e) {
        return {{"route", kReadable, e.what()}};
    }
}

// Text that cannot be read is reported under the file's path as the object, where validateJson has
// to use "route".
std::vector<RouteError> RouteValidator::validateFile(const std::string& path, const RouteRules& rules) {
    try {
        return validate(RouteDescription::load(path), rules);
    } catch (const RouteFormatError& e) {
        return {{path, kReadable, e.what()}};
    }
}
