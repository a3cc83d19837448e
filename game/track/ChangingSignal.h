#pragma once
// The lamps of a signal model, following the aspect broadcasts of their signal.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/track/SignalController.h"

class ChangingSignal : public engine::Component {
    ENGINE_COMPONENT(ChangingSignal)
  public:
    engine::Ref<engine::Object> signalitem;  // the signal item whose SignalController the lamps follow
    engine::Ref<engine::Renderer> Green;
    std::array<engine::Ref<engine::Renderer>, 2> Yellow;
    std::array<engine::Ref<engine::Renderer>, 2> Red;
    SignalState state = SignalState::Red;
    std::vector<engine::Material> tmp;

    void start() override;
    // Shows an aspect: the lit material on its lamps, the unlit one on the others.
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
