#pragma once
// A developer test component: a list of integers, filled with 0..9 when it starts; in every frame
// in which the key A goes down (developer setting on), 10 goes in front and the first element is
// written to the debug log.
#include <vector>

#include "engine/core/Component.h"

class GameDataController : public engine::Component {
    ENGINE_COMPONENT(GameDataController)

    std::vector<int> list;

    void start() override;
    void update() override;

    template <class V>
    void fields(V& v) {
        v("list", list);
    }
};
