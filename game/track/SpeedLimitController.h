#pragma once
// A speed-limit board's two limits: slot 0 for trains running forward past it, slot 1 for backward.
#include <array>

#include "engine/core/Component.h"
#include "game/track/TrackItem.h"

class SpeedLimitController : public engine::Component {
    ENGINE_COMPONENT(SpeedLimitController)
  public:
    // The value that marks the end of the line in a direction (a buffer stop), not a limit.
    static constexpr int kBufferStop = -10;

    std::array<int, 2> speedlimit{0, 0};

    // The slot read by a train running in `d`: 0 for forward, 1 for backward.
    static int slotFor(Direction d) { return d == Direction::forward ? 0 : 1; }
    int limitFor(Direction d) const { return speedlimit[slotFor(d)]; }
    bool isBufferStop(Direction d) const { return limitFor(d) == kBufferStop; }

    template <class V>
    void fields(V& v) {
        v("speedlimit", speedlimit);
    }
};
