#pragma once
// A platform stop point: its station, platform number, direction of travel, kind and side, and the
// stop points and station ids a train leaving it can reach.
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "game/track/TrackItem.h"

// The kind of train a platform takes; also the kind of a train.
ENGINE_ENUM(PlatformType, passenger = 0, goods = 1, both = 2);
// The side of the track on which the platform lies.
ENGINE_ENUM(PlatFormPosition, right = 0, left = 1, both = 2);

class PlatformController : public engine::Component {
    ENGINE_COMPONENT(PlatformController)
  public:
    Direction direction = Direction::forward;
    PlatformType platformType = PlatformType::passenger;
    int station_id = 0;
    int platform_id = 0;
    PlatFormPosition platformPosition = PlatFormPosition::right;
    // The stop points reachable next in this one's direction, distinct, in the order found.
    std::vector<engine::Ref<PlatformController>> possible_targets;
    // The distinct station ids reachable through chains of possible_targets, in first-reached order.
    std::vector<int> possible_targets_ids;
    bool IsPossible = false;

    // Registers with the registry once the path finder and the registry exist, then computes
    // possible_targets a few frames later and sets IsPossible.
    void start() override;
    void calculatePossibleTargets();
    void addPossibleTarget(PlatformController* p);

    TrackItem* trackItem() const { return getComponent<TrackItem>(); }
    bool reaches(int stationId) const;

    template <class V>
    void fields(V& v) {
        v("direction", direction);
        v("platformType", platformType);
        v("station_id", station_id);
        v("platform_id", platform_id);
        v("platformPosition", platformPosition);
        v("possible_targets", possible_targets);
        v("possible_targets_ids", possible_targets_ids);
        v("IsPossible", IsPossible);
    }

  private:
    engine::Routine registration();
    void expand(PlatformController* p, std::unordered_set<const PlatformController*>& visited);
};
