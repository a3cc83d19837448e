#pragma once
// Route networks in content packages: the builder for assets of kind "route" (a route description
// in JSON), which checks the description and makes the network as a template for the route loader
// to copy into the driving scene.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"

class RoutePackage {
  public:
    static constexpr const char* kKind = "route";

    // Registers the builder of kind "route" with the content packages (again is harmless).
    static void registerBuilder(const RouteRules& rules = {});

    // A template (outside every scene) holding the route's network: "main Splines", the switches,
    // the stop points, the boards and "signal", under one root named `name`. Throws
    // RouteFormatError, listing every broken rule, for a route the validator refuses.
    static engine::Object* buildTemplate(engine::World& world, const RouteDescription& route,
                                         const std::string& name, const RouteRules& rules = {});
};
