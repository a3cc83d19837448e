#include "game/track/RoutePackage.h"

#include "engine/assets/ContentPackage.h"
#include "game/scenery/RouteWorldHook.h"
#include "game/track/RouteBuilder.h"

engine::Object* RoutePackage::buildTemplate(engine::World& world, const RouteDescription& route,
                                            const std::string& name, const RouteRules& rules) {
    std::vector<RouteError> errors = RouteValidator::validate(route, rules);
    if (!errors.empty()) {
        std::string text = "route " + name + " breaks " + std::to_string(errors.size()) + " rule(s):";
        for (const RouteError& e : errors) text += "\n  " + e.text();
        throw RouteFormatError(text);
    }
    engine::Object* root = world.createTemplate(name);
    try {
        BuiltRoute built = RouteBuilder::build(route, root);
        if (RouteWorldHook::build) RouteWorldHook::build(route, built, root);
    } catch (...) {
        world.destroyTemplate(root);
        throw;
    }
    return root;
}

void RoutePackage::registerBuilder(const RouteRules& rules) {
    engine::ContentPackage::registerBuilder(
        kKind, [rules](engine::World& world, const engine::PackageAsset& asset) {
            return buildTemplate(world, RouteDescription::parse(asset.data), asset.name, rules);
        });
}
