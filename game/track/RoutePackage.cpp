/*
 * Turns a route description into a template that carries StationAssets. The description is
 * validated first, then the network is built under the common object, the scenery entries are
 * added, and an optional hook fills in the surroundings. A failure on the way destroys the
 * unfinished template and passes the exception on.
 */
#include "game/track/RoutePackage.h"

#include "engine/assets/ContentPackage.h"
#include "game/scenery/RouteWorldHook.h"
#include "game/track/AssetDetail.h"
#include "game/track/RouteBuilder.h"
#include "game/track/StationAssets.h"

namespace {
// The scenery entries of the description, each with an empty template per detail layer it names
// (the world round the route fills them).
void stationRecords(const RouteDescription& route, engine::Object* root, StationAssets& assets) {
    engine::Object* holder = engine::createObject(RoutePackage::kSceneryName, root);
    for (const RouteScenery& g : route.scenery) {
        engine::Object* entry = engine::createObject(g.name, holder);
        auto* detail = entry->addComponent<AssetDetail>();
        detail->assetTypeEnum = AssetTypeEnum::stations;
        TrackSetDetail set;
        // One slot per layer, filled or not, keeps the index equal to the layer number. A layer
        // without prefab paths gets no object.
        set.details.resize(g.layers.size());
        for (std::size_t m = 0; m < g.layers.size(); ++m)
            if (!g.layers[m].empty())
                set.details[m] = engine::createObject(TrackSetDetail::kLayerNames[m], entry);
        detail->assets.push_back(std::move(set));
        assets._stationDetails.push_back({engine::Ref<engine::Object>(entry), g.station});
    }
}
}  // namespace

engine::Object* RoutePackage::buildTemplate(engine::World& world, const RouteDescription& route,
                                            const std::string& name, const RouteRules& rules) {
    // This runs before the template is created, so a refused route leaves nothing to undo.
    std::vector<RouteError> errors = RouteValidator::validate(route, rules);
    if (!errors.empty()) {
        std::string text = "route " + name + " breaks " + std::to_string(errors.size()) + " rule(s):";
        for (const RouteError& e : errors) text += "\n  " + e.text();
        throw RouteFormatError(text);
    }
    engine::Object* root = world.createTemplate(name);
    try {
        auto* assets = root->addComponent<StationAssets>();
        engine::Object* common = engine::createObject(kCommonName, root);
        assets->common = common;
        BuiltRoute built = RouteBuilder::build(route, common);
        stationRecords(route, root, *assets);
        // The hook may be unset. It comes last because it is handed the built network and the
        // filled assets.
        if (RouteWorldHook::build) RouteWorldHook::build(route, built, common, assets);
    } catch (...) {
        world.destroyTemplate(root);
        throw;
    }
    return root;
}

// The rules are copied into the builder, so the caller's object need not outlive this call.
void RoutePackage::registerBuilder(const RouteRules& rules) {
    engine::ContentPackage::registerBuilder(
        kKind, [rules](engine::World& world, const engine::PackageAsset& asset) {
            return buildTemplate(world, RouteDescription::parse(asset.data), asset.name, rules);
        });
}
