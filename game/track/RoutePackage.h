#pragma once
// Route packages: the builder for assets of kind "route" (a route description in JSON), which
// checks the description and makes the package's main object as a template for the route loader:
//
//   <name>            StationAssets
//     common          the network ("main Splines", switches, stop points, boards, "signal") and
//                     the world round it; StationAssets::common
//     Station Scenery one entry per "scenery" element of the description, in its order, each with
//                     an AssetDetail whose one set holds a template per non-empty detail layer
//                     ("LowDetails" ...); StationAssets::_stationDetails
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"

class StationAssets;

class RoutePackage {
  public:
    static constexpr const char* kKind = "route";
    static constexpr const char* kCommonName = "common";
    static constexpr const char* kSceneryName = "Station Scenery";

    // Registers the builder of kind "route" with the content packages (again is harmless).
    static void registerBuilder(const RouteRules& rules = {});

    // The route's main object as a template (outside every scene), rooted at an object named
    // `name` that carries StationAssets. Throws RouteFormatError, listing every broken rule, for a
    // route the validator refuses.
    static engine::Object* buildTemplate(engine::World& world, const RouteDescription& route,
                                         const std::string& name, const RouteRules& rules = {});
};
