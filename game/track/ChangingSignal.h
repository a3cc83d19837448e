#pragma once
// The lamps of a signal model, following the aspect broadcasts of their signal.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/track/SignalController.h"
#include "game/track/SignalLamp.h"

class ChangingSignal : public engine::Component {
    ENGINE_COMPONENT(ChangingSignal)
  public:
    engine::Ref<engine::Object> signalitem;  // the signal item whose SignalController the lamps follow
    engine::Ref<SignalLamp> Green;
    std::array<engine::Ref<SignalLamp>, 2> Yellow;
    std::array<engine::Ref<SignalLamp>, 2> Red;
    SignalState state = SignalState::Red;
    std::vector<std::string> tmp;

    void start() override;
    void changeSignal(SignalState a);
    SignalState currentState() const { return current_state; }

    template <class V>
    void fields(V& v) {
        v("signalitem", signalitem);
        v("Green", Green);
        v("Yellow", Yellow);
        v("Red", Red);
        v("state", state);
        v("tmp", tmp);
    }

  private:
    engine::Routine lamps();
    SignalState current_state = SignalState::Yellow;
};
