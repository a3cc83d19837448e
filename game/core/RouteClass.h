#pragma once
// The catalogue record of a route; the route's item object also carries its scenery package entry.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RouteClass : public engine::Component {
    ENGINE_COMPONENT(RouteClass)

    std::string name;
    std::string description;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("description", description);
    }
};
