// The permit shop's rules, case by case, on the program's menus: the grid's status marks, the card's
// unlock choice, the refusals of a gem purchase, the install queue's chains against the local test
// server, and where a rewarded video's reward goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Dialogs.h"
#include "engine/ui/Image.h"
#include "game/content/AdScript.h"
#include "game/content/DynamicLoad.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/SimulationData.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitShopHook.h"
#include "game/menus/PermitSquareController.h"
#include "tests/app/PermitShopProgram.h"

namespace {

// Adds shortcuts to the shop fixture that set the player and call the controllers directly, so a
// table of cases can run through one booted program.
struct PermitRules : PermitShop {
    PermitSquareController& card() { return *shop().psController; }
    // A call without the last argument also withdraws a reward left by an earlier case, since
    // rewardAds defaults to false.
    void player(int level, int gems, bool rewardAds = false) {
        profile().driverLevel = level;
        profile().availableGems = gems;
        profile().isRewardAds = rewardAds;
    }
    void openOn(PermitCategory category) {
        openShop();
        shop().ChangePermitCategory(static_cast<int>(category));
    }
    // Selects a permit in its category's grid, which draws the card; `before` runs once the
    // category shows.
    void draw(int id, const std::function<void()>& before = {}) {
        // The category comes first because buttonOf looks among the buttons of the grid on show; a
        // negative result means that the permit has none there.
        shop().ChangePermitCategory(static_cast<int>(permit(id).permitCategory));
        const int k = shop().buttonOf(id);
        ASSERT_GE(k, 0);
        // Runs after the category change and before the selection, so a baseline taken here leaves
        // out whatever the change of category did to the card or the ads.
        if (before) before();
        shop().PermitButtonClicked(k, true);
    }
    // An empty string means that no dialog is open, which is how the tests check that no toast
    // appeared.
    std::string toastShown() {
        const engine::Dialog* d = engine::Dialogs::of(*program->world).currentDialog();
        return d ? d->message : std::string();
    }
};

}  // namespace

// Rewrites one button's permit for each case and asks for its mark again. At level 3 with 4 gems,
// an unlocked permit of level 5 is marked red, one of level 4 keeps its mark, and one of level 3
// costing 4 gems turns green, while a price of 5 changes nothing. A dependent permit that is out
// of reach is always red in the table, and a purchased one is yellow whatever its level.
TEST_F(PermitRules, StatusMarks) {
    struct Case {
        const char* what;
        PermitState state;
        int minimumLevel, gems;
        PermitState prerequisite;  // the one prerequisite's state; none: no prerequisite
        std::vector<int> packages;
        int sprite;  // -1: the template's mark stays
        engine::Color colour;
    };
    // A grey put on the mark before each case, so a rule that sets no colour can be told from one
    // that does.
    const engine::Color untouched{0.5f, 0.5f, 0.5f, 1.0f};
    const auto red = PermitScreenController::kRed, green = PermitScreenController::kGreen,
               yellow = PermitScreenController::kYellow;
    // The player: level 3, 4 gems.
    const Case cases[] = {
        {"two levels above", PermitState::unlocked, 5, 0, PermitState::none, {}, 0, red},
        {"one level above", PermitState::unlocked, 4, 0, PermitState::none, {}, -1, untouched},
        {"unlocked, reachable", PermitState::unlocked, 3, 4, PermitState::none, {}, 1, green},
        {"unlocked, a gem short", PermitState::unlocked, 3, 5, PermitState::none, {}, -1, untouched},
        {"dependent, prerequisite unlocked",
         PermitState::dependent,
         2,
         0,
         PermitState::unlocked,
         {},
         1,
         green},
        {"dependent, prerequisite dependent",
         PermitState::dependent,
         2,
         0,
         PermitState::dependent,
         {},
         0,
         red},
        {"dependent, a gem short", PermitState::dependent, 2, 5, PermitState::none, {}, 0, red},
        {"dependent, level above", PermitState::dependent, 4, 0, PermitState::none, {}, 0, red},
        {"purchased, usable", PermitState::purchased, 0, 0, PermitState::none, {}, 3, yellow},
        {"purchased, far above the level", PermitState::purchased, 9, 0, PermitState::none, {}, 3, yellow},
        {"purchased, package missing", PermitState::purchased, 0, 0, PermitState::none, {1002}, 2, yellow},
        {"purchased, unknown package id", PermitState::purchased, 0, 0, PermitState::none, {9999}, 3, yellow},
    };
    openOn(PermitCategory::Feature);
    player(3, 4);
    PermitButtonData& button = *shop().permitButtons.at(0);
    Permit& p = *button.permit;
    Permit& prerequisite = permit(211);
    engine::Image& mark = *button.status;
    for (const Case& c : cases) {
        // Every field that tells the cases apart is overwritten below, since all of them share
        // this one permit and nothing may carry over.
        SCOPED_TRACE(c.what);
        p.state = c.state;
        p.minimumDriverLevel = c.minimumLevel;
        p.gems = c.gems;
        // Package 1002 is known but not on the device, which gives mark 2. The id 9999 matches no
        // package and does not count as missing, so that permit gets mark 3 like a usable one.
        p.assetBundleId = c.packages;
        p.dependency.clear();
        // One shared permit plays the prerequisite in every case that has one. If it is merely
        // unlocked, the dependent permit can still be green; if it is itself dependent, the mark
        // is red.
        if (c.prerequisite != PermitState::none) {
            prerequisite.state = c.prerequisite;
            p.dependency.push_back(&prerequisite);
        }
        // Without this reset the previous case's mark would remain, and the cases that expect no
        // change would be judged against it.
        mark.sprite = "template";
        mark.color = untouched;
        shop().PermitStatus(-1, {&button});
        // The sign is tested first, so -1 is never used as an index into statusStates.
        EXPECT_EQ(mark.sprite, c.sprite < 0 ? "template" : shop().statusStates.at(c.sprite));
        EXPECT_TRUE(mark.color == c.colour);
    }
}

// Checks which of four things the card offers for a permit, the button's wiring and colour, and
// whether a rewarded video is requested along the way.
TEST_F(PermitRules, TheCardsUnlockChoice) {
    enum class Offer { Unlock, Free, Video, Locked };
    struct Case {
        const char* what;
        int permitId, level, gems;
        bool rewardAds;
        Offer offer;
        std::string value;  // the action's value text, or the free notice's level
    };
    // Permit 403 costs 5 gems: with 10 it can be unlocked, with 4 it falls back to a video if a
    // reward is due and is locked otherwise. Missing prerequisites are treated by category: the
    // feature still shows the free notice, the locomotive offers a video and the location stays
    // locked. The free notice gives the permit's level and not the player's, so 204 reads 2 for a
    // player at level 0.
    const Case cases[] = {
        {"ready, for gems", 403, 5, 10, false, Offer::Unlock, "5 GEMS"},
        {"a gem short, a video on offer", 403, 5, 4, true, Offer::Video, ""},
        {"a gem short, no video", 403, 5, 4, false, Offer::Locked, ""},
        {"level short, no video", 403, 3, 10, false, Offer::Locked, ""},
        {"ready and gem-free", 402, 3, 0, false, Offer::Free, "3"},
        {"gem-free feature, prerequisite missing", 204, 0, 0, true, Offer::Free, "2"},
        {"gem-free locomotive, prerequisite missing", 412, 5, 0, true, Offer::Video, ""},
        {"location with a prerequisite missing", 607, 5, 10, true, Offer::Locked, ""},
    };
    openOn(PermitCategory::Loco);
    PermitButtonData& action = *card().next;
    engine::Image& actionImage = *action.button->getComponent<engine::Image>();
    AdScript& ads = *MainController::adObject;
    engine::Ads& sdk = engine::Ads::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player(c.level, c.gems, c.rewardAds);
        std::size_t loads = 0;
        draw(c.permitId, [&] {
            // A marker that none of the cases uses, so the check below can tell a permit id
            // written by the card from one that was simply left alone.
            ads.permitId = 999;
            loads = sdk.loadRequests(engine::AdKind::RewardedVideo);
        });
        const bool free = c.offer == Offer::Free;
        // The free notice and the action button take turns: exactly one of them is switched on.
        EXPECT_EQ(card().freebie->activeSelf(), free);
        EXPECT_EQ(action.object().activeSelf(), !free);
        // The id is set to the permit when a video is offered and to 0 otherwise, except for 607:
        // its card ends up locked, yet the ads object still holds its id.
        EXPECT_EQ(ads.permitId, c.offer == Offer::Video ? c.permitId : (c.permitId == 607 ? 607 : 0));
        // One video is requested when a reward is due and the card is not free. This includes 607,
        // although its button offers no video.
        EXPECT_EQ(sdk.loadRequests(engine::AdKind::RewardedVideo) - loads, c.rewardAds && !free ? 1u : 0u);
        switch (c.offer) {
            case Offer::Unlock:
                EXPECT_EQ(action.name->text, "Unlock");
                EXPECT_EQ(action.value->text, c.value);
                EXPECT_TRUE(actionImage.color == PermitSquareController::kGreen);
                EXPECT_TRUE(action.button->onClick.hasSubscribers());
                break;
            case Offer::Free:
                EXPECT_EQ(card().value->text, c.value);
                break;
            case Offer::Video:
                EXPECT_EQ(action.name->text, "Watch Ad to unlock");
                EXPECT_TRUE(action.button->onClick.hasSubscribers());
                break;
            case Offer::Locked:
                EXPECT_EQ(action.name->text, "Locked");
                EXPECT_TRUE(actionImage.color == PermitSquareController::kRed);
                // All cases share one button, and the first locked case comes right after one with
                // a video. A listener left over from it would make the locked card respond to
                // clicks.
                EXPECT_FALSE(action.button->onClick.hasSubscribers());
                break;
        }
    }
}

// Tries the purchase with one thing missing at a time, and with two at once to fix which reason is
// told. A refusal must leave the permit's state and the gems as they were.
TEST_F(PermitRules, AGemPurchaseIsRefusedWithOneToastAndChangesNothing) {
    struct Case {
        const char* what;
        int permitId, level, gems, credits;
        const char* toast;  // none: bought
    };
    // The pairs show the order of the checks. With 4 gems and level 1, permit 403 is refused for
    // gems, so gems come before level; with level 2 and a prerequisite missing, 607 is refused for
    // level, so level comes before prerequisites.
    const Case cases[] = {
        {"can pay, level short", 403, 3, 10, 0, "You do not have required driver level."},
        {"can pay, level short and a prerequisite missing", 607, 2, 10, 0,
         "You do not have required driver level."},
        {"can pay, a prerequisite missing", 607, 5, 10, 0, "Unlock all required permits first."},
        {"a gem short", 403, 5, 4, 0, "You do not have enough gems."},
        {"a gem short and level short", 403, 1, 4, 0, "You do not have enough gems."},
        {"gem-free, no credits", 412, 5, 10, 0, "You do not have enough coins."},
        {"everything met", 403, 5, 10, 0, nullptr},
    };
    openOn(PermitCategory::Loco);
    // The order of the cases matters: the one that succeeds leaves 403 purchased, so it has to
    // come after the others that use this permit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player(c.level, c.gems);
        profile().availableCredits = c.credits;
        Permit& p = permit(c.permitId);
        const PermitState before = p.state;
        draw(c.permitId);
        // Emptied after drawing and just before the purchase, so the toast read below can only
        // come from this attempt.
        engine::Dialogs::of(*program->world).clear();
        // Called directly because a locked card's button has no listener, so clicks could not
        // reach most of these refusals.
        card().purchaseFunc(p);
        if (c.toast) {
            EXPECT_EQ(toastShown(), c.toast);
            EXPECT_EQ(p.state, before);
            EXPECT_EQ(profile().availableGems, c.gems);
        } else {
            EXPECT_EQ(toastShown(), "");
            EXPECT_EQ(p.state, PermitState::purchased);
            // With 10 gems and a price of 5, the player keeps 5.
            EXPECT_EQ(profile().availableGems, c.gems - p.gems);
        }
    }
}

namespace {

// One install step as the queue starts it: the package and the mirror drawn for it.
struct Step {
    std::string package;
    int mirror;
};

// Records every install step by standing in for the shop's progress hook, while real downloads run
// against the local server. Its permit needs three packages, none of them installed, so each test
// can follow a chain from the card's Download button to the end.
struct InstallChains : PermitRules {
    std::vector<Step> steps;
    std::function<engine::Routine()> cardProgress;

    void SetUp() override {
        PermitRules::SetUp();
        cardProgress = PermitShopHook::downloadStatus;
        // The replacement notes the package and the mirror current as the step starts, then hands
        // over to the saved hook, so the card's own progress display still runs.
        PermitShopHook::downloadStatus = [this] {
            const AssetInstaller& queue = *MainController::assetInstaller;
            steps.push_back({queue.assets->asset_name, AssetInstaller::serverCount});
            return cardProgress();
        };
        // A permit of three packages, all missing, on a player who owns it.
        player(5, 0);
        openOn(PermitCategory::Loco);
        Permit& diesel = permit(402);
        diesel.state = PermitState::purchased;
        // The queue works from the back of this list, so 1302 is installed first and 1002 last.
        diesel.assetBundleId = {1002, 1301, 1302};
    }
    // The hook is static and its replacement captures this fixture, so leaving it in place would
    // let a later test call into a destroyed object.
    void TearDown() override { PermitShopHook::downloadStatus = cardProgress; }

    AssetInstaller& queue() { return *MainController::assetInstaller; }
    const AssetBundleClass& package(int id) { return *MainController::allAssetManager->GetAssetFromID(id); }
    // Mirrors are numbered from 0 in the program but from 1 in the served folders, so mirror 0
    // becomes "/mirror1/".
    std::string path(int mirror, int id) {
        return "/mirror" + std::to_string(mirror + 1) + "/" + ContentMirrors::folderPath +
               package(id).server_link;
    }
    // Adds up both mirrors, so 0 means that the package was not asked for anywhere.
    std::size_t requests(int id) {
        return server->requestCount(path(0, id)) + server->requestCount(path(1, id));
    }
    // Gives the server 2 ms of real time between frames and returns false if the queue is still
    // busy after 30 s. True means only that the queue has stopped, which it also does after a
    // failed step.
    bool runChain() {
        return testsupport::pumpUntil(
            *program->world, [this] { return !queue().downloading(); }, std::chrono::seconds(30),
            std::chrono::milliseconds(2));
    }
    void download() {
        draw(402);
        ASSERT_EQ(action(), "Download");
        program->click({"Permit", "Card", "Action"});
    }
};

}  // namespace

TEST_F(InstallChains, ThreePackagesInstallFromTheLastWithAMirrorDrawnForEach) {
    download();
    // A second start while a step runs does nothing: no step, no draw.
    queue().Install_Asset();
    program->click({"Permit", "Card", "Action"});
    ASSERT_TRUE(runChain());
    program->frames(3);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].package, "containers");
    EXPECT_EQ(steps[1].package, "timber");
    EXPECT_EQ(steps[2].package, "freight_diesel");
    // The permit's ids in the order of installation, so that entry i belongs to step i.
    const int ids[] = {1302, 1301, 1002};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].package);
        EXPECT_TRUE(package(ids[i]).isOnDevice());
        EXPECT_EQ(package(ids[i]).downloadState, DownloadState::fully_downloaded);
        // One request at the drawn mirror and one in total, checked on the next line, together
        // mean that the other mirror had none.
        EXPECT_EQ(server->requestCount(path(steps[i].mirror, ids[i])), 1u) << "from the mirror drawn for it";
        EXPECT_EQ(requests(ids[i]), 1u);
    }
    EXPECT_TRUE(queue().assetList.empty());
    EXPECT_EQ(DownloadInstance::percentage, 100.0f);
    EXPECT_EQ(action(), "Delete");
    // The diesel's 14.5 MB and 5 MB for the two smaller packages.
    EXPECT_EQ(actionValue(), "19.5 MB");
    EXPECT_FALSE(MenuProgram::at({"Permit", "Card", "Progress"}).activeSelf());
}

TEST_F(InstallChains, AFailedSecondStepStopsTheChainAndTheNextDownloadStartsWithIt) {
    // Both mirrors refuse the package, so the step fails whichever of them is drawn.
    server->respondStatus(path(0, 1301), 404);
    server->respondStatus(path(1, 1301), 404);
    download();
    ASSERT_TRUE(runChain());
    program->frames(3);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(package(1302).isOnDevice());
    EXPECT_FALSE(package(1301).isOnDevice());
    EXPECT_FALSE(package(1002).isOnDevice());
    EXPECT_EQ(requests(1002), 0u) << "the chain stops at the failure";
    // The percentage reaches 100 after a failure too, so only isOnDevice tells whether a package
    // was installed.
    EXPECT_EQ(DownloadInstance::percentage, 100.0f);
    // The card was redrawn: the download of what is still missing is offered again.
    EXPECT_EQ(action(), "Download");
    // Of the 19.5 MB in all, the 2.5 MB of the first package are already installed, which leaves
    // 17 MB.
    EXPECT_EQ(actionValue(), "17 MB");
    ASSERT_FALSE(queue().assetList.empty());
    // The failed package stays at the back of the queue, which is where the next start begins.
    EXPECT_EQ(queue().assetList.back()->asset_name, "timber");

    server->clearScript(path(0, 1301));
    server->clearScript(path(1, 1301));
    program->click({"Permit", "Card", "Action"});
    ASSERT_TRUE(runChain());
    program->frames(3);
    // The steps of both runs are kept in one list: two from the first, and two from the second,
    // which starts at index 2.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].package, "timber");
    EXPECT_EQ(steps[3].package, "freight_diesel");
    EXPECT_EQ(action(), "Delete");
}

TEST_F(InstallChains, APackageQueuedTwiceIsDownloadedOnce) {
    permit(402).assetBundleId = {1002, 1002};
    download();
    // Both entries are queued at first. Once the first has put the package on the device, the
    // second starts no step and sends no request.
    ASSERT_EQ(queue().assetList.size(), 2u);
    ASSERT_TRUE(runChain());
    program->frames(3);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(requests(1002), 1u);
    EXPECT_TRUE(package(1002).isOnDevice());
    EXPECT_EQ(action(), "Delete");
    // The size counts the id each time it is listed, so 14.5 MB twice gives 29 MB although only
    // one copy was downloaded.
    EXPECT_EQ(actionValue(), "29 MB") << "the sum over the permit's ids";
}

namespace {

// Where the player is when the video ends. NoMenus stands for having no menu manager at all, while
// Other leaves the program on its main menu.
enum class Screen { Career, Permit, Other, NoMenus };
// Which SDK plays the video and how it ends: Primary and FallbackFinished count as watched, the
// other two do not.
enum class Video { Primary, FallbackFinished, FallbackSkipped, FallbackFailed };

struct RewardCase {
    Screen screen;
    Video video;
};

std::string caseName(const ::testing::TestParamInfo<RewardCase>& info) {
    // Both arrays are indexed by the enum values, so they must keep the enumerators' order.
    // GoogleTest accepts only letters, digits and underscores in these names and needs each to be
    // unique, for example Permit_FallbackSkipped.
    static const char* screens[] = {"Career", "Permit", "OtherScreen", "NoMenus"};
    static const char* videos[] = {"Primary", "FallbackFinished", "FallbackSkipped", "FallbackFailed"};
    return std::string(screens[static_cast<int>(info.param.screen)]) + "_" +
           videos[static_cast<int>(info.param.video)];
}

struct RewardDispatch : PermitRules, ::testing::WithParamInterface<RewardCase> {};

}  // namespace

// Runs all 16 pairs of screen and video. Two of them grant the career reward and two the permit
// reward; the other twelve must leave the flags, the count and the permit untouched.
TEST_P(RewardDispatch, GrantsOnlyAVideoWatchedToItsEndOnTheCareerOrPermitScreen) {
    const RewardCase c = GetParam();
    engine::Ads& sdk = engine::Ads::current();
    AdScript& ads = *MainController::adObject;
    if (c.video != Video::Primary) {
        // The primary SDK has nothing loaded: its loaded video is used up and no new one comes.
        sdk.setLoadAnswer(engine::AdKind::RewardedVideo, engine::AdLoadAnswer::Failed);
        // The loaded video is used up as skipped, so this preparation earns no reward itself, and
        // because loading already answers with a failure, nothing takes its place.
        sdk.setShowOutcome(engine::AdShowOutcome::Skipped);
        sdk.show(engine::AdKind::RewardedVideo);
        program->frames(2);
        ASSERT_FALSE(sdk.isLoaded(engine::AdKind::RewardedVideo));
        // FallbackFinished needs no setting of its own, since the fallback's default result is a
        // finished video.
        if (c.video == Video::FallbackSkipped) sdk.setFallbackResult(engine::FallbackResult::Skipped);
        if (c.video == Video::FallbackFailed) sdk.setFallbackReady(AdScript::kRewardedPlacement, false);
    }
    ASSERT_TRUE(c.video != Video::Primary || sdk.isLoaded(engine::AdKind::RewardedVideo));

    auto career = std::make_shared<SimulationData>();
    career->isRewards = true;
    Game::gameData->careerData = career;
    // With no gems, level 0 and a reward due, the permit card offers its video. The count of 50 is
    // there so that a reset to 0 can be seen.
    player(0, 0, true);
    profile().rewardAdsCount = 50.0f;
    Permit& regional = permit(403);
    if (c.screen == Screen::Permit) {
        openOn(PermitCategory::Loco);
        program->click({"Permit", "Grid", "Regional Set"});
        ASSERT_EQ(action(), "Watch Ad to unlock");
    }
    // Set in every case, and after the clicks above that may change it, so the id is the same
    // everywhere and only the screen decides whether the permit is granted.
    ads.permitId = 403;
    if (c.screen == Screen::Career) program->ui().ShowScreen(ScreenNames::career);
    engine::Ref<UIManager> menus = MenuController::ui_manager;
    // Taken away only while the video plays. It is put back before the checks, which read the card
    // through the menus again.
    if (c.screen == Screen::NoMenus) MenuController::ui_manager = nullptr;
    const int played = MainController::gameplayed;
    // Counted only now, because the preparation above can send load requests of its own.
    const std::size_t loads = sdk.loadRequests(engine::AdKind::RewardedVideo);

    ads.ShowRewardsAds();
    program->frames(2);
    MenuController::ui_manager = menus;

    const bool watched = c.video == Video::Primary || c.video == Video::FallbackFinished;
    const bool careerReward = watched && c.screen == Screen::Career;
    const bool permitReward = watched && c.screen == Screen::Permit;
    EXPECT_EQ(MainController::gameplayed, played + (careerReward ? 1 : 0));
    EXPECT_EQ(career->isRewards, !careerReward);
    EXPECT_EQ(MainController::dynamicLoad->isShowing(), careerReward) << "the drive's loading screen";
    EXPECT_EQ(regional.state == PermitState::purchased, permitReward);
    EXPECT_EQ(profile().isRewardAds, !permitReward);
    EXPECT_EQ(profile().rewardAdsCount, permitReward ? 0.0f : 50.0f);
    if (permitReward) {
        EXPECT_NE(action(), "Watch Ad to unlock") << "the card is redrawn";
    }
    // The primary SDK's rewarded and closed notifications each ask for a new video.
    EXPECT_EQ(sdk.loadRequests(engine::AdKind::RewardedVideo) - loads, c.video == Video::Primary ? 2u : 1u);
}

// Builds every pairing of the four screens with the four videos. The lambda is called on the spot
// and ValuesIn copies the vector it returns, so nothing has to outlive the call.
INSTANTIATE_TEST_SUITE_P(ScreensAndVideos, RewardDispatch, ::testing::ValuesIn([] {
                             std::vector<RewardCase> all;
                             for (Screen s : {Screen::Career, Screen::Permit, Screen::Other, Screen::NoMenus})
                                 for (Video v : {Video::Primary, Video::FallbackFinished,
                                                 Video::FallbackSkipped, Video::FallbackFailed})
                                     all.push_back({s, v});
                             return all;
                         }()),
                         caseName);
