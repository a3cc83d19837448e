// The loading screen and scene switcher: which scene numbers load, reset and save; the drive
// start's tip, menu chrome and bar per frame; and a failure in the middle, with and without the
// menus underneath.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/services/Url.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dialogs.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/menus/LoadingChromeHook.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// Calls OpenScene(n) in its first update, so that "the calling frame" is a frame.
class SceneCaller : public engine::Component {
    ENGINE_COMPONENT(SceneCaller)
  public:
    int scene = 0;
    bool called = false;
    void update() override {
        if (called) return;
        called = true;
        MainController::dynamicLoad->OpenScene(scene);
    }
    template <class V>
    void fields(V&) {}
};

struct LoadingScreen : contenttest::GameWorldTest {
    std::vector<int> loaded;  // scenes built, in order
    engine::Canvas* canvas = nullptr;
    DynamicLoad* load = nullptr;
    int chromeShown = 0;
    decltype(LoadingChromeHook::menusUp) savedMenusUp = LoadingChromeHook::menusUp;
    decltype(LoadingChromeHook::showDriveStart) savedShow = LoadingChromeHook::showDriveStart;

    LoadingScreen() {
        for (int n : {1, 2, 3}) world.registerScene(n, [this, n](engine::World&) { loaded.push_back(n); });
        engine::Object* main = world.createObject("mainCanvas");
        main->dontDestroyOnLoad();
        canvas = main->addComponent<engine::Canvas>();
        DynamicLoad::registerTemplate();
        load = engine::instantiate(*engine::Resources::load(world, DynamicLoad::templatePath), main)
                   ->getComponent<DynamicLoad>();
        MainController::dynamicLoad = load;
        MainController::playerdata = std::make_shared<PlayerData>();
        LoadingChromeHook::showDriveStart = [this] { ++chromeShown; };
    }
    ~LoadingScreen() override {
        LoadingChromeHook::menusUp = savedMenusUp;
        LoadingChromeHook::showDriveStart = savedShow;
    }
    void menus(bool up) {
        LoadingChromeHook::menusUp = [up] { return up; };
    }
    bool saved() const { return std::filesystem::exists(engine::Paths::persistentData() / "PlayerData.dat"); }
    std::string percent() const { return load->progressPercent->text; }
    // The percentage at the end of each frame from the calling frame on, and the frame (from the
    // calling one, 0) in which each scene was loaded.
    std::vector<std::string> run(int scene, int frames, std::vector<std::pair<int, int>>* loads = nullptr) {
        world.createObject("Caller")->dontDestroyOnLoad();
        world.find("Caller")->addComponent<SceneCaller>()->scene = scene;
        std::vector<std::string> out;
        for (int f = 0; f < frames; ++f) {
            const std::size_t before = loaded.size();
            world.runFrame();
            if (loads && loaded.size() > before) loads->push_back({loaded.back(), f});
            out.push_back(percent());
        }
        return out;
    }
};

}  // namespace

TEST_F(LoadingScreen, OnlyScenesOneToThreeLoadAndOnlyTheDriveResetsSavesAndShowsATip) {
    struct Case {
        int scene;
        bool load, reset;
    };
    const std::vector<Case> cases = {{-1, false, false}, {0, false, false}, {1, true, false},
                                     {2, true, true},    {3, true, false},  {4, false, false}};
    for (bool up : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE("scene " + std::to_string(c.scene) + (up ? " over the menus" : " in a drive"));
            menus(up);
            chromeShown = 0;
            loaded.clear();
            std::filesystem::remove(engine::Paths::persistentData() / "PlayerData.dat");
            load->container->setActive(false);
            load->progressPercent->text = "70%";
            load->loadingDescription->text = "caption";
            load->OpenScene(c.scene);
            world.runFrames(8);
            EXPECT_EQ(!loaded.empty(), c.load);
            if (c.load) {
                EXPECT_EQ(loaded.front(), c.scene);
            }
            EXPECT_EQ(load->isShowing(), c.reset) << "the loading screen shows only for the drive";
            EXPECT_EQ(saved(), c.reset);
            EXPECT_EQ(chromeShown, c.reset && up ? 1 : 0) << "the menus' chrome, only over the menus";
            if (c.reset) {
                EXPECT_EQ(load->loadingPhrases.size(), 5u);
                EXPECT_EQ(load->loadingPhrases.front(), DynamicLoad::kTips[0]);
                const std::string& tip = load->loadingDescription->text;
                EXPECT_NE(std::find(load->loadingPhrases.begin(), load->loadingPhrases.end(), tip),
                          load->loadingPhrases.end())
                    << tip;
            } else {
                EXPECT_EQ(percent(), "70%") << "nothing is reset";
                EXPECT_EQ(load->loadingDescription->text, "caption");
            }
            world.runFrames(6);
        }
}

TEST_F(LoadingScreen, TheDriveStartMovesTheBarOneStepAFrameAndLoadsAtHalfWay) {
    menus(true);
    std::vector<std::pair<int, int>> loads;
    const std::vector<std::string> bar = run(2, 12, &loads);
    EXPECT_EQ(bar, (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%",
                                             "90%", "100%", "100%"}));
    // Asked for in the frame at 50 %, built at the start of the next.
    EXPECT_EQ(loads, (std::vector<std::pair<int, int>>{{2, 6}}));
    EXPECT_FLOAT_EQ(load->progressBar->fillAmount(), 1.0f);
    EXPECT_TRUE(load->isShowing()) << "the scene's own code closes it";
    EXPECT_GE(canvas->sortOrder, DynamicLoad::kCanvasOrder) << "drawn above the scene's canvases";
    load->CloseLoadingScreen();
    EXPECT_FALSE(load->isShowing());
    load->CloseLoadingScreen();  // a hidden screen stays hidden
    EXPECT_FALSE(load->isShowing());
}

TEST_F(LoadingScreen, AFailureClosesTheScreenOverTheMenusAndEndsARouteChange) {
    // Over the menus: the screen goes, the report is sent, the menus stay.
    menus(true);
    LoadingChromeHook::showDriveStart = [] { throw std::runtime_error("no bottom bar"); };
    load->OpenScene(2);
    world.runFrames(10);
    EXPECT_FALSE(load->isShowing());
    EXPECT_EQ(engine::Url::current().openCount(), 1u);
    EXPECT_NE(engine::Url::current().lastOpened().find("no%20bottom%20bar"), std::string::npos);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(Game::failure.empty());

    // Inside a drive: no menus to go back to, so the drive ends with a dialog and the menu scene.
    LoadingChromeHook::menusUp = []() -> bool { throw std::runtime_error("registry gone"); };
    engine::Dialogs::instance().clear();
    load->OpenScene(2);
    world.runFrames(3);
    EXPECT_FALSE(load->isShowing());
    EXPECT_EQ(engine::Url::current().openCount(), 2u);
    EXPECT_NE(Game::failure.find("registry gone"), std::string::npos) << Game::failure;
    ASSERT_EQ(engine::Dialogs::instance().shown().size(), 1u);
    EXPECT_EQ(loaded, (std::vector<int>{1}));
}
