/*
 * Describes one express service by an engine id, a coach id, a coach count and a type, and the
 * fields template hands these and the name to a visitor under fixed string keys.
 */
#pragma once
// A named express service of the catalogue.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

ENGINE_ENUM(ExpressType, important = 0, oridinary = 1);

class ExpressClass : public engine::Component {
    ENGINE_COMPONENT(ExpressClass)

    std::string name;
    int engine_id = 0;
    int coach_id = 0;
    int num_of_coaches = 0;
    ExpressType type = ExpressType::important;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("engine_id", engine_id);
        v("coach_id", coach_id);
        v("num_of_coaches", num_of_coaches);
        v("type", type);
    }
};
