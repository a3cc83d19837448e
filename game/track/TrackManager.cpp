/*
 * Answers questions about the drive's tracks and platforms, and moves coach points from one
 * track's list to another. The search for the next item relies on each track's list being sorted
 * by position, so a position must be set before its item is added. Station queries go through
 * stationItems, which yields only items that have a PlatformController, so its callers use that
 * component without a check. Occupancy is read from an item's neighbours, reservations from the
 * item or its switch.
 */
#include "game/track/TrackManager.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrainPoint.h"
#include "game/trains/TrafficHook.h"

ENGINE_REGISTER_COMPONENT(TrackManager)

std::string StationStatusData::ToString() const {
    return "Total Platforms :" + std::to_string(total_platforms) +
           "  available platforms:" + std::to_string(available_platforms);
}

TrackType* TrackManager::trackOf(const engine::Spline* spline) const {
    if (!spline) return nullptr;
    for (const auto& t : tracks)
        if (TrackType* track = t.get(); track && track->track.get() == spline) return track;
    return nullptr;
}

// The track is matched by the identity of its spline; an item without a spline, or on a track that
// is not listed, is passed over without a message.
void TrackManager::AddTrackItem(TrackItem* item) {
    if (!item) return;
    for (const auto& t : tracks)
        if (TrackType* track = t.get();
            track && item->connected_track && track->track.get() == item->connected_track.get())
            track->AddTrackItem(item);
}

void TrackManager::removeTrackItem(TrackItem* item, TrackItem* crossedItem) {
    if (!item) return;
    for (const auto& t : tracks) {
        TrackType* track = t.get();
        if (!track || !item->connected_track || track->track.get() != item->connected_track.get()) continue;
        // crossedItem serves only the message: when it is null, a failed removal goes unlogged.
        if (!track->removeItem(item) && crossedItem)
            engine::log::error("Item tried to cross:" + crossedItem->name());
    }
}

void TrackManager::AddPlatform(PlatformController* platform) {
    if (platform) platforms.emplace_back(platform);
}

// Returns the nearest fixed item strictly beyond the position, scanning the sorted list from the
// low end for forward and from the high end otherwise. With items at 10, 20 and 30 and position
// 20, forward gives 30 and backward gives 10. Null means an unlisted track or nothing further that
// way.
TrackItem* TrackManager::getNextItem(const engine::Spline* spline, float position, Direction d) const {
    TrackType* track = trackOf(spline);
    if (!track) return nullptr;
    const auto& items = track->track_items;
    if (d == Direction::forward) {
        for (const auto& r : items)
            if (TrackItem* item = r.get(); item && item->isFixed() && item->track_position > position)
                return item;
    } else {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (TrackItem* item = it->get(); item && item->isFixed() && item->track_position < position)
                return item;
    }
    return nullptr;
}

// An item counts as occupied when a direct neighbour in its track's order is a train point,
// however far away that neighbour is. The item must not be null.
bool TrackManager::isOccupied(const TrackItem* item) {
    for (const auto& n : item->adjacent_track_items)
        if (const TrackItem* neighbour = n.get(); neighbour && neighbour->isTrainPoint()) return true;
    return false;
}

std::vector<TrackItem*> TrackManager::stationItems(int stationId) const {
    std::vector<TrackItem*> out;
    for (const auto& t : tracks) {
        TrackType* track = t.get();
        if (!track) continue;
        for (const auto& r : track->track_items) {
            TrackItem* item = r.get();
            if (!item || item->trackItemType != TrackItemType::station) continue;
            auto* platform = item->getComponent<PlatformController>();
            if (platform && platform->station_id == stationId) out.push_back(item);
        }
    }
    return out;
}

// Chooses at random among the unoccupied stop points whose platform suits the type and reaches the
// destination. Reservations play no part in the choice.
TrackItem* TrackManager::getStation(int stationId, int destinationId, PlatformType platformType) const {
    std::vector<TrackItem*> candidates;
    for (TrackItem* item : stationItems(stationId)) {
        if (isOccupied(item)) continue;
        auto* platform = item->getComponent<PlatformController>();
        if (platform->platformType != platformType && platform->platformType != PlatformType::both) continue;
        if (platform->reaches(destinationId)) candidates.push_back(item);
    }
    if (candidates.empty()) {
        engine::log::debug("No Route");
        return nullptr;
    }
    // The index relies on the integer range leaving out its upper bound: three candidates need 0
    // to 2.
    return candidates[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(candidates.size())))];
}

// Looks a platform up by number, so occupancy and platform type are not considered; the first
// match in track order is returned.
TrackItem* TrackManager::getStation(int stationId, int destinationId, int platformId) const {
    for (TrackItem* item : stationItems(stationId)) {
        auto* platform = item->getComponent<PlatformController>();
        if (platform->platform_id == platformId && platform->reaches(destinationId)) return item;
    }
    return nullptr;
}

std::vector<int> TrackManager::getAllPossibleTargets(int stationId, int platformId) const {
    std::vector<int> out;
    for (const auto& p : platforms) {
        const PlatformController* platform = p.get();
        if (!platform || platform->station_id != stationId || platform->platform_id != platformId) continue;
        // Lists are joined as they are, so a target shared by two matching platform controllers
        // appears twice.
        out.insert(out.end(), platform->possible_targets_ids.begin(), platform->possible_targets_ids.end());
    }
    return out;
}

std::vector<int> TrackManager::getPlatformIDs(int stationId) const {
    std::vector<int> out;
    for (TrackItem* item : stationItems(stationId))
        out.push_back(item->getComponent<PlatformController>()->platform_id);
    return out;
}

StationStatusData TrackManager::getStationData(int stationId) const {
    StationStatusData data;
    std::vector<int> freeNumbers;
    for (TrackItem* item : stationItems(stationId)) {
        data.total_platforms += 1;
        if (item->getSubscribedNumber() == 0 && !isOccupied(item))
            freeNumbers.push_back(item->getComponent<PlatformController>()->platform_id);
    }
    // A platform has two stop points with one number and is available only when both are free.
    // Sorting brings equal numbers together: free numbers 1, 2, 1 become 1, 1, 2, and the single
    // equal pair counts as one available platform.
    std::sort(freeNumbers.begin(), freeNumbers.end());
    for (std::size_t k = 1; k < freeNumbers.size(); ++k)
        if (freeNumbers[k - 1] == freeNumbers[k]) data.available_platforms += 1;
    // Stop points were counted, two to a platform, so six of them make 3.
    data.total_platforms /= 2;
    return data;
}

bool TrackManager::checkIfAllPlatformsInitialized() const {
    // Without this test an empty list would pass the loop and report readiness before a platform
    // has been added.
    if (platforms.empty()) return false;
    for (const auto& p : platforms)
        if (const PlatformController* platform = p.get(); platform && !platform->IsPossible) return false;
    return true;
}

void TrackManager::calculateTargetsForAllPlatforms() {
    for (const auto& p : platforms)
        if (PlatformController* platform = p.get()) platform->calculatePossibleTargets();
}

// Lines up a coach and the points after it on a track, each 5 units behind the one before. The
// position passed in is that of the point ahead of the first coach: forward from 100 the points
// land at 95, 90 and 85, backward at 105, 110 and 115. A point that lacks its track item or spline
// controller ends the walk, leaving the rest where they were.
void TrackManager::SetCompartmentPosition(TrainPoint* coach, float position, engine::Spline* spline,
                                          Direction d) {
    const float offset = d == Direction::forward ? -5.0f : 5.0f;
    TrackType* target = TrackType::of(spline);
    for (TrainPoint* point = coach; point;) {
        engine::Component* component = dynamic_cast<engine::Component*>(point);
        if (!component) break;
        TrackItem* item = component->getComponent<TrackItem>();
        engine::SplineController* controller = component->getComponent<engine::SplineController>();
        if (!item || !controller) {
            engine::log::error("coach point " + component->object().name +
                               " lacks its track item or spline controller");
            break;
        }
        // The point leaves its old track's list while it still has its old position, and joins the
        // target's list below only once the new one is set, so that it is sorted in by the new
        // value.
        if (TrackType* current = TrackType::of(point->pointTrack())) current->removeItem(item);
        item->connected_track.reset(spline);
        position += offset;
        item->track_position = position;
        controller->setPosition(position);
        controller->setSpline(spline);
        point->setPointTrack(spline);
        if (target) target->AddTrackItem(item);
        // Only a point that faces the other way is turned; one that already runs in this direction
        // must not be flipped.
        if (d != point->pointDirection()) point->changePointDirection(true);
        TrackItem* next = point->nextPoint();
        point = next ? TrainPoint::of(next) : nullptr;
    }
}

// ---------------------------------------------------------------- the trains

void TrackManager::start() {
    // The proximity routine comes from a hook, and when none is set nothing is started.
    if (TrafficHook::proximity) startRoutine(TrafficHook::proximity(*this), "TrackManager.checkProximity");
}
