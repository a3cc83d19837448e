#pragma once
// A vehicle's interior holder.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class InteriorData : public engine::Component {
    ENGINE_COMPONENT(InteriorData)
  public:
    engine::Ref<engine::Object> interior;  // the vehicle's interior object; may be empty

    template <class V>
    void fields(V& v) {
        v("interior", interior);
    }
};
