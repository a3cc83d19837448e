#pragma once
// A lamp of a signal model: the material it shows, by name. Stands in for a renderer until the
// render layer has one; ChangingSignal writes it and the front end may draw it.
#include <string>

#include "engine/core/Component.h"

class SignalLamp : public engine::Component {
    ENGINE_COMPONENT(SignalLamp)
  public:
    std::string material;
    int changes = 0;  // how often a material was assigned

    void setMaterial(const std::string& m) {
        material = m;
        ++changes;
    }

    template <class V>
    void fields(V& v) {
        v("material", material);
    }
};
