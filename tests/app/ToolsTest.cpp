// The content tools refuse what the game would refuse: rules that are no measures, a route with
// two stations of one id, and packages the game's decoder or route reader would not take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

const char* kRoute =
    R"({"id": 3, "name": "T", "stations": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})";

TEST(Tools, TheRouteValidatorRefusesBadRulesAndDuplicateStationIds) {
    testsupport::TempFolder dir;
    const std::string route = (dir / "route.json").string();
    ASSERT_TRUE(engine::Files::writeAtomic(route, std::string_view(kRoute)).ok());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--rules", "nan,25,300,0.1", route}, 2, "four numbers above 0"},
        {{"--rules", "180,-25,300,0.1", route}, 2, "four numbers above 0"},
        {{"--rules", "180,25,300,0", route}, 2, "four numbers above 0"},
        {{"--rules", "180,25,300,0.1x", route}, 2, "four numbers above 0"},
        {{route}, 1, "station ids must be unique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto run = testsupport::runProgram(VELMORA_ROUTE_VALIDATOR, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(Tools, ThePackageBuilderRefusesWhatTheGameWouldRefuse) {
    struct Case {
        const char* name;
        std::string id;
        std::vector<std::string> assets;  // names; each asset is the same prefab file
        std::string kind;
        std::string data;
        const char* says;  // empty: built
    };
    std::vector<std::string> many;
    for (int i = 0; i <= 4096; ++i) many.push_back("a" + std::to_string(i));
    const std::vector<Case> cases = {
        {"a sound package", "velmora.test", {"a"}, "prefab", R"({"name": "a"})", ""},
        {"an id over 256 characters", std::string(257, 'i'), {"a"}, "prefab", R"({"name": "a"})", "refuse"},
        {"a name over 1024 characters",
         "velmora.test",
         {std::string(1025, 'n')},
         "prefab",
         R"({"name": "a"})",
         "refuse"},
        {"over 4096 assets", "velmora.test", many, "prefab", R"({"name": "a"})", "refuse"},
        {"a route that is no route", "velmora.test", {"r"}, "route", R"({"id": 1})", "the asset r"},
        {"a route the validator refuses",
         "velmora.test",
         {"r"},
         "route",
         kRoute,
         "station ids must be unique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder source;
        testsupport::TempFolder output;
        ASSERT_TRUE(engine::Files::writeAtomic(source / "data.json", c.data).ok());
        std::string assets;
        for (const auto& a : c.assets)
            assets += std::string(assets.empty() ? "" : ",") + R"({"name": ")" + a + R"(", "kind": ")" +
                      c.kind + R"(", "file": "data.json"})";
        const std::string manifest =
            R"({"id": ")" + c.id + R"(", "output": "p.assetBundles", "assets": [)" + assets + "]}";
        ASSERT_TRUE(engine::Files::writeAtomic(source / "p.package.json", manifest).ok());
        const auto run = testsupport::runProgram(VELMORA_PACKAGE_BUILDER,
                                                 {source.path().string(), output.path().string()});
        const bool built = std::string(c.says).empty();
        EXPECT_EQ(run.exitCode, built ? 0 : 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(engine::Files::exists(output / "p.assetBundles"), built);
    }
}

}  // namespace
