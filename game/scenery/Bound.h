#pragma once
// A scenery zone: a box (the object's BoxCollider) that marks a station, bridge, tunnel or
// underpass area, for the zone watcher and the coaches' bridge and tunnel sounds.
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

ENGINE_ENUM(boundState, none = 0, station = 1, bridge = 2, tunnel = 3, underpass = 4);

class Bound : public engine::Component {
    ENGINE_COMPONENT(Bound)
  public:
    boundState state = boundState::none;

    template <class V>
    void fields(V& v) {
        v("boundState", state);
    }
};
