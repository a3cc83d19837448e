#pragma once
// A vehicle's modelled interior: the full and the low-detail interior objects (the cameras show the
// full one in the cab views only) and, on a locomotive, the instrument panel whose lighting the
// cab's instrument-light item switches. With both the panel and its texture set, the panel gets the
// material "InstrumentLight" at creation, unlit.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class InteriorData : public engine::Component {
    ENGINE_COMPONENT(InteriorData)
  public:
    engine::Ref<engine::Object> interior;      // may be empty
    engine::Ref<engine::Object> interior_low;  // may be empty
    std::shared_ptr<engine::Material> InstruLight;
    std::string InstruTexture;  // a texture resource path; empty for none
    engine::Ref<engine::Renderer> Instrumesh;

    void awake() override;
    // Instruments lit (white emission) or unlit (black).
    void lightInstruments(bool lit);

    template <class V>
    void fields(V& v) {
        v("interior", interior);
        v("interior_low", interior_low);
        v("InstruTexture", InstruTexture);
        v("Instrumesh", Instrumesh);
    }
};
