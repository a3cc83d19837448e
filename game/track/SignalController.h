#pragma once
// The logical aspect of a signal, changed only by changeSignalState, and its periodic broadcast.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/EnumNames.h"
#include "game/track/TrackItem.h"

ENGINE_ENUM(SignalState, Red = 0, Yellow = 1, Green = 2);

inline const char* signalStateName(SignalState s) {
    switch (s) {
        case SignalState::Red:
            return "Red";
        case SignalState::Yellow:
            return "Yellow";
        case SignalState::Green:
            return "Green";
    }
    return "?";
}

class SignalController : public engine::Component {
    ENGINE_COMPONENT(SignalController)
  public:
    using SingalStateChangedDelegate = engine::Event<SignalState>;

    SignalState actualState = SignalState::Red;
    bool isLog = false;
    std::vector<std::string> trains;  // causes of aspect changes, kept when isLog is set
    SingalStateChangedDelegate signalStateChangedEvent;
    Direction direction = Direction::forward;
    engine::Ref<TrackItem> track_item;

    // Reading gives the aspect; writing is refused with a log line.
    SignalState state() const { return actualState; }
    void setState(SignalState ignored);

    void start() override;
    // The only writer of the aspect.
    void changeSignalState(SignalState newState, const std::string& name);
    // A release of the signal's item: Red once nobody reserves it, and Red also when the released
    // reservation was the earliest, the one the aspect was cleared for; the next holder's aspect walk
    // clears it again as far as its own path allows.
    void crossedSignal(TrackItem* train, bool releasedFirst = false);
    // The broadcast: one frame, then the aspect every 5 to 10 s.
    engine::Routine changeState();
    // Every 3 s: Red when the signal's item has no reservation.
    engine::Routine checkIfActive();

    template <class V>
    void fields(V& v) {
        v("actualState", actualState);
        v("isLog", isLog);
        v("trains", trains);
        v("direction", direction);
        v("track_item", track_item);
    }
};
