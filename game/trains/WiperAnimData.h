/*
 * Carries a list of wiper references and hands it to a visitor by name.
 */
#pragma once
// On a locomotive model: its wipers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/WiperAnim.h"

class WiperAnimData : public engine::Component {
    ENGINE_COMPONENT(WiperAnimData)
  public:
    // Starts with one empty reference, so a non-empty list does not prove there is a wiper.
    std::vector<engine::Ref<WiperAnim>> _wiperanim{engine::Ref<WiperAnim>()};

    template <class V>
    void fields(V& v) {
        v("_wiperanim", _wiperanim);
    }
};
