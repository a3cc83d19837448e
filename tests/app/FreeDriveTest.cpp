// The free-drive set-up end to end, headless, worked through engine::Input: clicks on widgets by
// their object names, the back key, and the checked-in input script.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InputFile.h"
#include "engine/data/Files.h"
#include "engine/ui/Dropdown.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/DriverData.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/SaveTextFile.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "tests/app/MenuProgram.h"

namespace {

const std::string kFixtures = VELMORA_FIXTURES "/menus/";

struct FreeDrive : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program = std::make_unique<MenuProgram>(data);

    DriveScreenController& host() {
        return *static_cast<DriveScreenController*>(program->ui().screen(ScreenNames::drive));
    }
    int page() { return static_cast<int>(host().driveSubScreenNames); }
    GameData& scenario() { return *Game::gameData; }
    void next() { program->click({"BottomBar", "NextGroup", "Next"}); }
    std::shared_ptr<DriverData> saved() {
        engine::Paths::setPersistentData(data.path());
        return SaveTextFile::LoadData<DriverData>("DriverData");
    }
};

}  // namespace

TEST_F(FreeDrive, ClicksWalkTheFirstFourPagesAndTheBackKeyWalksBack) {
    ASSERT_TRUE(program->bootToMainMenu());
    program->click({"DriveButton"});
    ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::drive);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(scenario().engine_id, 1001);  // the starter locomotive, card 0 of a fresh player
    EXPECT_TRUE(host().isAvailable);

    next();
    ASSERT_EQ(page(), 1);
    EXPECT_EQ(scenario().coach_id, 1401);
    next();
    ASSERT_EQ(page(), 2);
    EXPECT_EQ(scenario().starting_station, 1);  // Aldenbrück, the first station
    next();
    ASSERT_EQ(page(), 3);
    program->click({"Drive", "Route", "Grid", "KIRCHWALD"});
    EXPECT_EQ(scenario()._tripType, TripType::singleTrip);
    next();
    ASSERT_EQ(page(), 4);
    ASSERT_EQ(scenario().StationList.size(), 2u);
    EXPECT_EQ(scenario().starting_station, 1);
    EXPECT_EQ(scenario().ending_station, 2);
    EXPECT_TRUE(scenario().stationid.empty());

    const int walk[] = {2, 1, 0};
    for (int expected : walk) {
        program->escape();
        EXPECT_EQ(page(), expected);
    }
    program->escape();
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    program->frames(3);
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf())
        << "the press that left the screen asked to quit";

    // The record holds the card positions; a locomotive chosen later comes back on the next opening.
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->driveSelection.driveSelection, 0);
    program->click({"DriveButton"});
    program->click({"Drive", "Train", "Grid", "Card2"});
    EXPECT_EQ(scenario().engine_id, 1003);
    EXPECT_FALSE(host().isAvailable);  // the regional set is not bought yet
    program->escape();
    EXPECT_EQ(saved()->engineSelection.driveEngineId, 2);
    program->click({"DriveButton"});
    EXPECT_EQ(scenario().engine_id, 1003);
    EXPECT_FALSE(MenuProgram::at({"Drive", "Tabs", "CoachTab"}).activeSelf());  // an integral set
}

// --- the pages' rules, on the program's own screens and the sample world

namespace {

struct FreeDrivePages : FreeDrive {
    std::vector<std::pair<PermitCategory, int>> shopOpened;

    void SetUp() override {
        ASSERT_TRUE(program->bootToMainMenu());
        MainController::permitController->openShop = [this](PermitCategory c, int id) {
            shopOpened.push_back({c, id});
        };
        program->click({"DriveButton"});
        ASSERT_EQ(page(), 0);
    }
    Permit& permit(int id) { return *MainController::permitController->GetPermit(id); }
    AssetBundleClass& entry(int id) { return *MainController::allAssetManager->GetAssetFromID(id); }
    CityClass& station(int id) { return *MainController::allAssetManager->GetCityClassFromID(id); }
    template <class Page>
    Page& pageOf(DriveSubScreenNames name) {
        return *dynamic_cast<Page*>(host().page(name));
    }
    DriveRouteController& route() { return *host().routePage(); }
    std::string nextLabel() { return MenuProgram::label({"BottomBar", "NextGroup", "Next", "Label"}); }
    // The stations of the confirmation list, by id.
    std::vector<int> stored() {
        std::vector<int> ids;
        for (const auto& c : pageOf<DriveConfirmationController>(DriveSubScreenNames::conformed).cities)
            ids.push_back(c->stationid);
        return ids;
    }
    // The start page on a station, then the destination page on another (by card position).
    void chooseTrip(int fromCard, const char* destination) {
        host().Redirect(2);
        program->frames(1);
        program->click({"Drive", "Route", "Grid",
                        MenuProgram::at({"Drive", "Route", "Grid"}).childAt(fromCard)->name.c_str()});
        next();
        ASSERT_EQ(page(), 3);
        program->click({"Drive", "Route", "Grid", destination});
    }
};

}  // namespace

TEST_F(FreeDrivePages, ThePageGatesFollowTheScenarioRecord) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> set;
        int page;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"coaches without a locomotive", [](GameData& d) { d.engine_id = 0; }, 1, false},
        {"coaches with one", [](GameData& d) { d.engine_id = 1001; }, 1, true},
        {"destination without a start",
         [](GameData& d) {
             d.StartingStation = nullptr;
             d.EndingStation = nullptr;
         },
         3, false},
        {"weather with only a start",
         [this](GameData& d) {
             d.StartingStation = &station(1);
             d.EndingStation = nullptr;
         },
         4, false},
        {"weather with an end", [this](GameData& d) { d.EndingStation = &station(2); }, 4, true},
        {"time without weather", [](GameData& d) { d.weather = -1; }, 5, false},
        {"time with weather", [](GameData& d) { d.weather = 0; }, 5, true},
        {"confirmation without a start hour", [](GameData& d) { d.timer = -1.0f; }, 6, false},
        {"no such page", [](GameData&) {}, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().Redirect(0);
        c.set(scenario());
        host().ButtonClicked(c.page);
        EXPECT_EQ(page(), c.shown ? c.page : 0);
    }
    // Nothing happens while another top-level screen is current.
    program->ui().ShowScreen(ScreenNames::mainmenu);
    scenario().engine_id = 1001;
    host().ButtonClicked(1);
    EXPECT_EQ(page(), 0);
}

TEST_F(FreeDrivePages, TabClicksMoveOneStepWhenTheChoiceIsReadyAndOnlyBackWhenItIsNot) {
    struct Case {
        bool available;
        int previousValue, tab;
        int page, previousAfter;  // page -1: the click is ignored
    };
    const Case cases[] = {
        {true, 0, 2, -1, 0}, {true, 1, 2, 2, 2},   {true, 3, 2, 2, 2},   {true, 0, 1, 1, 1},
        {false, 3, 2, 2, 3}, {false, 2, 2, -1, 2}, {false, 1, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << " " << c.previousValue << " " << c.tab);
        host().Redirect(0);
        host().isAvailable = c.available;
        host().previousValue = c.previousValue;
        host().IsavailbleCat(c.tab);
        EXPECT_EQ(page(), c.page < 0 ? 0 : c.page);
        EXPECT_EQ(host().previousValue, c.previousAfter);
    }
}

TEST_F(FreeDrivePages, ACardShowsWhetherItIsReadyMustBeBoughtOrDownloaded) {
    // The freight diesel (card 1): its permit's state and where its package is decide.
    struct Case {
        PermitState state;
        bool onDevice;
        const char* label;
        bool available;
    };
    const Case cases[] = {{PermitState::purchased, true, "NEXT", true},
                          {PermitState::purchased, false, "GET", false},
                          {PermitState::unlocked, true, "BUY", false},
                          {PermitState::dependent, false, "BUY", false}};
    AssetBundleClass& diesel = entry(1002);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        permit(402).state = c.state;
        (void)engine::Files::remove(diesel.packagePath());
        if (c.onDevice) {
            ASSERT_TRUE(engine::Files::writeAtomic(diesel.packagePath(), "package"));
        }
        host().Redirect(0);
        program->frames(1);
        program->click({"Drive", "Train", "Grid", "Card1"});
        EXPECT_EQ(scenario().engine_id, 1002);
        EXPECT_EQ(host().isAvailable, c.available);
        EXPECT_EQ(nextLabel(), c.label);
        EXPECT_EQ(MenuProgram::at({"Drive", "Train", "Summary", "Lock"}).activeSelf(),
                  c.state != PermitState::purchased);
        shopOpened.clear();
        next();
        if (c.available) {
            EXPECT_EQ(page(), 1);
            EXPECT_TRUE(shopOpened.empty());
        } else {
            EXPECT_EQ(page(), 0);
            ASSERT_EQ(shopOpened.size(), 1u);
            EXPECT_EQ(shopOpened[0], std::make_pair(PermitCategory::Loco, 402));
        }
    }
}

TEST_F(FreeDrivePages, AUsableCoachOffersItsPayloadsWithEmptyLastAndChosen) {
    next();  // the starter locomotive: the coach page
    ASSERT_EQ(page(), 1);
    // The passenger coaches' payload type has no payload permit: no list.
    EXPECT_FALSE(MenuProgram::at({"Drive", "Coach", "PayloadSummary"}).activeSelf());

    // The goods wagons while their permit is not bought: buy status, no list, the shop on the wagons.
    program->click({"Drive", "Coach", "Grid", "Card1"});
    EXPECT_EQ(scenario().coach_id, 1402);
    EXPECT_FALSE(MenuProgram::at({"Drive", "Coach", "PayloadSummary"}).activeSelf());
    next();
    ASSERT_EQ(shopOpened.size(), 1u);
    EXPECT_EQ(shopOpened.back(), std::make_pair(PermitCategory::Loco, 412));

    permit(412).state = PermitState::purchased;
    permit(502).state = PermitState::purchased;
    host().Redirect(1);
    program->frames(1);
    program->click({"Drive", "Coach", "Grid", "Card1"});
    ASSERT_TRUE(MenuProgram::at({"Drive", "Coach", "PayloadSummary"}).activeSelf());
    auto& list =
        *MenuProgram::at({"Drive", "Coach", "PayloadSummary", "Dropdown"}).getComponent<engine::Dropdown>();
    ASSERT_EQ(list.options.size(), 3u);
    EXPECT_EQ(list.options[0].text, "Timber");
    EXPECT_EQ(list.options[2].text, "Empty");
    EXPECT_EQ(list.value(), 2);
    EXPECT_EQ(scenario().payloadId, 0);
    EXPECT_TRUE(host().isAvailable);

    list.select(0);  // timber, not bought
    EXPECT_EQ(scenario().payloadId, 1301);
    EXPECT_EQ(nextLabel(), "BUY");
    next();
    EXPECT_EQ(shopOpened.back(), std::make_pair(PermitCategory::Payload, 501));
    list.select(1);  // containers, bought but not on the device
    EXPECT_EQ(scenario().payloadId, 1302);
    EXPECT_EQ(nextLabel(), "GET");
    list.select(2);  // empty again: the wagons' own status
    EXPECT_EQ(scenario().payloadId, 0);
    EXPECT_TRUE(host().isAvailable);
    next();
    EXPECT_EQ(page(), 2);
}

TEST_F(FreeDrivePages, TheTripTypesStoreTheirStationLists) {
    permit(212).state = PermitState::purchased;
    permit(213).state = PermitState::purchased;
    next();
    next();
    chooseTrip(0, "HOHENFELD");  // Aldenbrück to Hohenfeld, through Kirchwald
    EXPECT_FALSE(MenuProgram::at({"Drive", "Route", "TripTypes", "RoundCover"}).activeSelf());
    next();
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scenario().ending_station, 3);

    chooseTrip(0, "HOHENFELD");
    program->click({"Drive", "Route", "TripTypes", "Round"});
    EXPECT_EQ(scenario()._tripType, TripType::roundtrip);
    next();
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 3, 2, 1}));
    EXPECT_EQ(scenario().ending_station, 1);
    EXPECT_TRUE(scenario().stationid.empty());

    // A multi-stop trip: Aldenbrück to Kirchwald, confirmed, then on to Maranne.
    auto multiTrip = [&] {
        chooseTrip(0, "KIRCHWALD");
        program->click({"Drive", "Route", "TripTypes", "Multi"});
        program->click({"Drive", "Route", "Destination1", "Plus"});
        EXPECT_EQ(route().cardCount, 1);
        program->click({"Drive", "Route", "Grid", "MARANNE"});
    };
    multiTrip();
    next();
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 3, 4}));

    // Given up for a single trip, then for a round trip: only the first leg.
    multiTrip();
    program->click({"Drive", "Route", "TripTypes", "Single"});
    EXPECT_EQ(scenario().starting_station, 1);
    next();
    EXPECT_EQ(stored(), (std::vector<int>{1, 2}));
    multiTrip();
    program->click({"Drive", "Route", "TripTypes", "Round"});
    next();
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 1}));
}

TEST_F(FreeDrivePages, ADestinationWithoutAWayStoresNothingAndNextStays) {
    next();
    next();
    chooseTrip(0, "KIRCHWALD");
    // No way was found, and an earlier store of a multi-stop trip left an end station set: Next
    // stores nothing and stays on the destination page.
    MainController::allAssetManager->CityList_Route.clear();
    scenario().EndingStation = &station(2);
    next();
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(route()._torouteSelection.empty());
    EXPECT_TRUE(stored().empty());
}

namespace {

// A small station graph: nodes by letter ('J', 'K': junctions); each pair "AB" links A forward to B.
struct Graph {
    std::map<char, CityClass*> nodes;
    Graph(const std::string& stations, const std::vector<std::string>& links,
          const std::string& unowned = "") {
        int id = 1;
        for (char c : stations) {
            auto* node = engine::createObject(std::string(1, c))->addComponent<CityClass>();
            const bool junction = c == 'J' || c == 'K';
            node->stationid = junction ? CityClass::kJunctionId : id++;
            node->isAvailable = true;
            node->isPermit = !junction && unowned.find(c) == std::string::npos;
            nodes[c] = node;
        }
        for (const std::string& l : links) {
            nodes[l[0]]->next_cities.push_back({nodes[l[1]], 1.0f, 1.0f});
            nodes[l[1]]->previous_cities.push_back({nodes[l[0]], 1.0f, 1.0f});
        }
    }
};

std::string names(const std::vector<CityClass*>& list) {
    std::string out;
    for (const CityClass* c : list) out += c->object().name;
    return out;
}

}  // namespace

TEST_F(FreeDrivePages, TheReachablePassStopsAtTheLimitAndAtUnownedStationsAndPassesJunctions) {
    struct Case {
        const char* name;
        std::string stations;
        std::vector<std::string> links;
        std::string unowned;
        char start;
        int limit;
        std::string reached;
    };
    const std::vector<Case> cases = {
        {"a line at limit 1", "ABCD", {"AB", "BC", "CD"}, "", 'A', 1, "BC"},
        {"a line at limit 3", "ABCD", {"AB", "BC", "CD"}, "", 'A', 3, "BCD"},
        {"from the middle, both ways", "ABCD", {"AB", "BC", "CD"}, "", 'C', 1, "DBA"},
        {"an unowned station blocks", "ABCD", {"AB", "BC", "CD"}, "B", 'A', 3, ""},
        {"a junction leads around it", "AJBCD", {"AJ", "JB", "JC", "CD"}, "B", 'A', 3, "CD"},
        {"a loop through a junction", "AJBC", {"AJ", "JB", "BC", "CJ"}, "", 'A', 3, "BC"},
        {"two adjoining junctions end the pass", "AJKB", {"AJ", "JK", "KJ", "KB"}, "", 'A', 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g(c.stations, c.links, c.unowned);
        route().fromObject = g.nodes[c.start];
        route().inbetweenRoute = c.limit;
        route().AvailabilityRoute(0, 1);
        EXPECT_EQ(names(route().toRoutes), c.reached);
    }
}

TEST_F(FreeDrivePages, TheDestinationsOfEverySampleStartArePinned) {
    // Route 2 on the device and Vilvaux owned: the junction joins both routes.
    ASSERT_TRUE(engine::Files::writeAtomic(entry(1202).packagePath(), "package"));
    permit(606).state = PermitState::purchased;
    next();
    next();
    ASSERT_EQ(page(), 2);
    const std::map<int, std::array<std::string, 3>> expected = {
        {1,
         {"KirchwaldHohenfeldMaranneVilvaux", "KirchwaldHohenfeldMaranneVilvaux",
          "KirchwaldHohenfeldMaranneBelcourtVilvaux"}},
        {2,
         {"HohenfeldMaranneVilvauxAldenbrück", "HohenfeldMaranneBelcourtVilvauxAldenbrück",
          "HohenfeldMaranneBelcourtVilvauxAldenbrück"}},
        {3,
         {"MaranneBelcourtVilvauxKirchwald", "MaranneBelcourtVilvauxKirchwaldAldenbrück",
          "MaranneBelcourtVilvauxKirchwaldAldenbrück"}},
        {4,
         {"BelcourtHohenfeldVilvauxKirchwald", "BelcourtHohenfeldVilvauxKirchwaldAldenbrück",
          "BelcourtHohenfeldVilvauxKirchwaldAldenbrück"}},
        {5,
         {"MaranneHohenfeldVilvauxKirchwald", "MaranneHohenfeldVilvauxKirchwaldAldenbrück",
          "MaranneHohenfeldVilvauxKirchwaldAldenbrück"}},
        {6,
         {"HohenfeldMaranneKirchwaldAldenbrück", "HohenfeldMaranneBelcourtKirchwaldAldenbrück",
          "HohenfeldMaranneBelcourtKirchwaldAldenbrück"}},
    };
    for (const auto& [id, byLimit] : expected)
        for (int limit = 1; limit <= 3; ++limit) {
            SCOPED_TRACE(testing::Message() << "station " << id << ", limit " << limit);
            route().fromObject = &station(id);
            route().inbetweenRoute = limit;
            route().AvailabilityRoute(0, 1);
            EXPECT_EQ(names(route().toRoutes), byLimit[static_cast<std::size_t>(limit - 1)]);
        }
    // Maranne at limit 1 reaches Vilvaux through Hohenfeld Jn.
    route().fromObject = &station(4);
    route().inbetweenRoute = 1;
    route().AvailabilityRoute(0, 1);
    EXPECT_NE(names(route().toRoutes).find("Vilvaux"), std::string::npos);
}

TEST_F(FreeDrive, TheCheckedInScriptWalksToTheWeatherPageAndBack) {
    ASSERT_TRUE(app::playInputFile(*program->world, kFixtures + "free-drive-choices.input"));
    program->world->runUntil([&] { return Game::gameData && !Game::gameData->StationList.empty(); }, 200);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(scenario().ending_station, 2);
    program->frames(150);
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf());
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->engineSelection.driveEngineId, 0);
    EXPECT_EQ(saved()->routeSelection.driveToRoute, 0);
}
