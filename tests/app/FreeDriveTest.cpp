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
#include "game/content/DynamicLoad.h"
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
#include "game/menus/StopTimetable.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "tests/app/MenuProgram.h"

namespace {

const std::string kFixtures = VELMORA_FIXTURES "/menus/";

// Each test gets a folder and a program of its own. data is declared before program because the
// program is built on it, and because members are destroyed in reverse order, so the folder
// outlives the program.
struct FreeDrive : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program = std::make_unique<MenuProgram>(data);

    DriveScreenController& host() {
        return *static_cast<DriveScreenController*>(program->ui().screen(ScreenNames::drive));
    }
    // The page numbers used below are 0 locomotive, 1 coaches, 2 start station, 3 destination, 4
    // weather, 5 time and 6 confirmation.
    int page() { return static_cast<int>(host().driveSubScreenNames); }
    GameData& scenario() { return *Game::gameData; }
    // Next is one button with three labels: NEXT moves on, while BUY and GET open the permit shop
    // and leave the page as it is. A test therefore checks the page after the click.
    void next() { program->click({"BottomBar", "NextGroup", "Next"}); }
    // From the main menu to the destination page with the defaults on the first three pages (the
    // starter locomotive, its coaches, Aldenbrück), Kirchwald chosen.
    void chooseKirchwaldWithTheDefaults() {
        program->click({"DriveButton"});
        next();  // coaches
        next();  // Aldenbrück
        next();
        // This ends on page 3. The caller's next click on Next is what stores the station list and
        // opens the weather page.
        program->click({"Drive", "Route", "Grid", "KIRCHWALD"});
    }
    // Reads the player's record back through the save file, so a test sees what was written and
    // not what the program holds in memory. The persistent data path is set first so that the load
    // looks in this test's folder.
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
    // Leaving the destination page fills StationList, here with stations 1 and 2. stationid stays
    // empty until Begin is pressed on the confirmation page.
    ASSERT_EQ(scenario().StationList.size(), 2u);
    EXPECT_EQ(scenario().starting_station, 1);
    EXPECT_EQ(scenario().ending_station, 2);
    EXPECT_TRUE(scenario().stationid.empty());

    // The first press goes from page 4 to page 2: the destination page is passed over on the way
    // back.
    const int walk[] = {2, 1, 0};
    for (int expected : walk) {
        program->escape();
        EXPECT_EQ(page(), expected);
    }
    program->escape();
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    // Three more frames give the main menu time to react, should the press that closed the drive
    // screen reach it as well.
    program->frames(3);
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf())
        << "the press that left the screen asked to quit";

    // The record holds the card positions; a locomotive chosen later comes back on the next opening.
    ASSERT_TRUE(saved());
    // driveSelection follows the page number: 0 after the walk back to the first page, 6 in the
    // later test that stands on the confirmation page.
    EXPECT_EQ(saved()->driveSelection.driveSelection, 0);
    program->click({"DriveButton"});
    program->click({"Drive", "Train", "Grid", "Card2"});
    EXPECT_EQ(scenario().engine_id, 1003);
    EXPECT_FALSE(host().isAvailable);  // the regional set is not bought yet
    program->escape();
    // What is saved is the card's position, 2, and not the locomotive's id, 1003. It is saved
    // although the locomotive is not bought.
    EXPECT_EQ(saved()->engineSelection.driveEngineId, 2);
    program->click({"DriveButton"});
    EXPECT_EQ(scenario().engine_id, 1003);
    EXPECT_FALSE(MenuProgram::at({"Drive", "Tabs", "CoachTab"}).activeSelf());  // an integral set
}

// --- the pages' rules, on the program's own screens and the sample world

namespace {

// Starts each test on page 0 with the permit shop replaced by a list. Tests then change permits,
// packages and the scenario record directly and watch how the pages react.
struct FreeDrivePages : FreeDrive {
    std::vector<std::pair<PermitCategory, int>> shopOpened;

    void SetUp() override {
        ASSERT_TRUE(program->bootToMainMenu());
        // The hook holds a pointer to this fixture, so it may be called only while the fixture
        // lives. The ASSERT before it matters: a fatal failure in SetUp keeps the test body from
        // running on a program that never booted.
        MainController::permitController->openShop = [this](PermitCategory c, int id) {
            shopOpened.push_back({c, id});
        };
        program->click({"DriveButton"});
        ASSERT_EQ(page(), 0);
    }
    // These three dereference the lookup's result, so the id has to exist in the sample data. They
    // return references, so a test can change the catalogue's own entries.
    Permit& permit(int id) { return *MainController::permitController->GetPermit(id); }
    AssetBundleClass& entry(int id) { return *MainController::allAssetManager->GetAssetFromID(id); }
    CityClass& station(int id) { return *MainController::allAssetManager->GetCityClassFromID(id); }
    // Page has to be the real type of the page called name, since dynamic_cast gives null for
    // another type and the result is dereferenced.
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
        // Redirect starts the trip afresh from the start page, whatever page the last trip ended
        // on. The frame after it lets the grid settle before a card is taken by its position,
        // counted from 0.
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
    // The cases share one record and run in order, so some build on the one before: the case with
    // an end station sets only the end, because station 1 was left as the start.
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
        // The record is changed after the return to page 0, since opening the locomotive page
        // writes engine_id itself and could undo the first case.
        host().Redirect(0);
        c.set(scenario());
        host().ButtonClicked(c.page);
        EXPECT_EQ(page(), c.shown ? c.page : 0);
    }
    // Nothing happens while another top-level screen is current.
    program->ui().ShowScreen(ScreenNames::mainmenu);
    // With a locomotive set, page 1 would open on the drive screen, so staying on page 0 is due to
    // the main menu being current.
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
    // With a ready choice, previousValue 1 and tab 2 is one step forward and opens page 2, while
    // previousValue 0 and tab 2 is two steps and is ignored. With a choice that is not ready,
    // going from 3 to 2 still works, but previousValue stays 3; from 1 to 3 is ignored.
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
    // Ownership comes before the package: a permit that is not bought gives BUY with or without
    // the package on the device, and GET appears only for a bought locomotive whose package is
    // absent.
    const Case cases[] = {{PermitState::purchased, true, "NEXT", true},
                          {PermitState::purchased, false, "GET", false},
                          {PermitState::unlocked, true, "BUY", false},
                          {PermitState::dependent, false, "BUY", false}};
    AssetBundleClass& diesel = entry(1002);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        permit(402).state = c.state;
        (void)engine::Files::remove(diesel.packagePath());
        // The removal above clears what an earlier case left behind. The file holds just a word,
        // so its being there is enough for the locomotive to count as downloaded.
        if (c.onDevice) {
            ASSERT_TRUE(engine::Files::writeAtomic(diesel.packagePath(), "package"));
        }
        host().Redirect(0);
        program->frames(1);
        program->click({"Drive", "Train", "Grid", "Card1"});
        EXPECT_EQ(scenario().engine_id, 1002);
        EXPECT_EQ(host().isAvailable, c.available);
        EXPECT_EQ(nextLabel(), c.label);
        // The lock follows the permit alone: a bought locomotive still to be downloaded shows GET
        // but no lock.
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

    // The wagons (412) and the containers (502) are bought, while the timber permit 501 is left
    // alone, so the list offers one payload to buy and one to download. The page is opened again
    // for the change to show.
    permit(412).state = PermitState::purchased;
    permit(502).state = PermitState::purchased;
    host().Redirect(1);
    program->frames(1);
    program->click({"Drive", "Coach", "Grid", "Card1"});
    ASSERT_TRUE(MenuProgram::at({"Drive", "Coach", "PayloadSummary"}).activeSelf());
    auto& list =
        *MenuProgram::at({"Drive", "Coach", "PayloadSummary", "Dropdown"}).getComponent<engine::Dropdown>();
    // Two payloads and the added Empty entry, which is last and chosen at first. Empty is stored
    // as payloadId 0.
    ASSERT_EQ(list.options.size(), 3u);
    EXPECT_EQ(list.options[0].text, "Timber");
    EXPECT_EQ(list.options[2].text, "Empty");
    EXPECT_EQ(list.value(), 2);
    EXPECT_EQ(scenario().payloadId, 0);
    EXPECT_TRUE(host().isAvailable);

    // While a payload is chosen, its permit and package decide the label and the shop, even though
    // the wagons themselves are bought: timber opens Payload 501, not Loco 412.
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

// A payload chosen on the coach page shows on its summary card of the confirmation page.
TEST_F(FreeDrivePages, TheConfirmationPageShowsTheChosenPayload) {
    permit(412).state = PermitState::purchased;
    permit(501).state = PermitState::purchased;
    // built_in makes the timber count as present without a package file, so that, with both
    // permits bought, Next leaves the coach page.
    entry(1301).downloadState = DownloadState::built_in;
    next();
    ASSERT_EQ(page(), 1);
    program->click({"Drive", "Coach", "Grid", "Card1"});
    auto& list =
        *MenuProgram::at({"Drive", "Coach", "PayloadSummary", "Dropdown"}).getComponent<engine::Dropdown>();
    list.select(0);
    ASSERT_EQ(scenario().payloadId, 1301);
    next();  // Aldenbrück
    ASSERT_EQ(page(), 2);
    next();
    program->click({"Drive", "Route", "Grid", "KIRCHWALD"});
    next();
    next();
    next();
    ASSERT_EQ(page(), 6);
    auto& cards = pageOf<DriveConfirmationController>(DriveSubScreenNames::conformed).topPanelCards;
    ASSERT_GT(cards.size(), 2u);
    EXPECT_TRUE(cards[2].root->activeSelf());
    EXPECT_EQ(cards[2].value->text, "TIMBER");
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
    // The way back repeats the stops in reverse and lists the turning point once: 1, 2, 3 and then
    // 2, 1. The end station is therefore the start, 1.
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 3, 2, 1}));
    EXPECT_EQ(scenario().ending_station, 1);
    EXPECT_TRUE(scenario().stationid.empty());

    // A multi-stop trip: Aldenbrück to Kirchwald, confirmed, then on to Maranne.
    auto multiTrip = [&] {
        chooseTrip(0, "KIRCHWALD");
        program->click({"Drive", "Route", "TripTypes", "Multi"});
        // Plus adds a stop: the first destination is kept and the same grid now picks where to go
        // from Kirchwald. Hohenfeld, station 3, lies on the way and joins the list without being
        // clicked.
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
    // The start has to be Aldenbrück again, and not Kirchwald, where the second leg set out.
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
    // An end station alone would open the weather page, as the page gate test shows, so staying on
    // page 3 has to come from the missing way.
    scenario().EndingStation = &station(2);
    next();
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(route()._torouteSelection.empty());
    EXPECT_TRUE(stored().empty());
}

namespace {

// A small station graph: nodes by letter ('J', 'K': junctions); each pair "AB" links A forward to B.
struct Graph {
    // Plain pointers: Graph does not destroy the nodes it creates, so those of earlier cases may
    // still exist while a later case runs.
    std::map<char, CityClass*> nodes;
    Graph(const std::string& stations, const std::vector<std::string>& links,
          const std::string& unowned = "") {
        int id = 1;
        for (char c : stations) {
            auto* node = engine::createObject(std::string(1, c))->addComponent<CityClass>();
            const bool junction = c == 'J' || c == 'K';
            // Junctions share one id and use up no number: in "AJBCD" the stations A, B, C and D
            // get 1, 2, 3 and 4. A junction is marked as not permitted, just like an unowned
            // station, so its id is what tells the two apart.
            node->stationid = junction ? CityClass::kJunctionId : id++;
            node->isAvailable = true;
            node->isPermit = !junction && unowned.find(c) == std::string::npos;
            nodes[c] = node;
        }
        for (const std::string& l : links) {
            // Each link is entered from both ends, so the pass can follow it forward and backward.
            // Both letters have to be among the stations, because operator[] would add a null node
            // for an unknown one.
            nodes[l[0]]->next_cities.push_back({nodes[l[1]], 1.0f, 1.0f});
            nodes[l[1]]->previous_cities.push_back({nodes[l[0]], 1.0f, 1.0f});
        }
    }
};

// The names are joined in list order with nothing between them, so comparing the result checks the
// order as well as the members.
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
    // The limit counts the stations passed on the way: from A with limit 1, C is reached past B,
    // but D lies behind two. Forward neighbours are listed before backward ones, so from C the
    // result is D, then B and A. An unowned station is neither listed nor passed. In the loop, B
    // and C appear once although the links lead back to J. Two junctions in a row end the pass, so
    // B behind them is not found.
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
    // Each station id has three strings, for limits 1, 2 and 3, with the stations in the order
    // they are found. From station 1, Belcourt comes in only at limit 3.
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
    // This stops on the first frame with a station list, while the script is still on the weather
    // page. The 150 frames further down let it walk back to the menu.
    program->world->runUntil([&] { return Game::gameData && !Game::gameData->StationList.empty(); }, 200);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(scenario().ending_station, 2);
    program->frames(150);
    EXPECT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf());
    ASSERT_TRUE(saved());
    // Card positions again: Kirchwald is destination card 0, though its station id is 2.
    EXPECT_EQ(saved()->engineSelection.driveEngineId, 0);
    EXPECT_EQ(saved()->routeSelection.driveToRoute, 0);
}

// --- the whole set-up to the drive and back

TEST_F(FreeDrive, AFreeDriveSetUpByClicksStartsTheDriveAndItsExitReturnsToTheMenu) {
    // Capturing starts before the boot, so the error count at the end covers the whole run.
    engine::LogCapture log;
    ASSERT_TRUE(program->bootToMainMenu());
    chooseKirchwaldWithTheDefaults();
    next();
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(scenario().weather, 0);  // Clear
    next();
    ASSERT_EQ(page(), 5);
    EXPECT_EQ(scenario().timeId, 311);  // Morning, 07:00 to 10:00
    // The slider dragged to a third of its length: 08:00.
    engine::Object& slider = MenuProgram::at({"Drive", "Condition", "Times", "Selector", "Slider"});
    const engine::Rect r = engine::RectTransform::screenRectOf(slider, engine::Rect{0, 0, 1280, 720});
    engine::Input& input = engine::Input::of(*program->world);
    input.setPointer({r.x + 2, r.center().y});
    input.pointerDown();
    program->frames(1);
    // The slot runs from 07:00 to 10:00, so a third of the slider is one hour: 7 + 3/3 = 8. The
    // frames between press, move and release let each be seen as a step of its own.
    input.setPointer({r.x + r.width / 3.0f, r.center().y});
    program->frames(1);
    input.pointerUp();
    program->frames(2);
    EXPECT_NEAR(scenario().timer, 8.0f, 0.02f);
    next();
    ASSERT_EQ(page(), 6);
    EXPECT_EQ(MenuProgram::label({"Drive", "Confirmation", "Stops", "Stop0", "Info"}), "Origin");
    EXPECT_EQ(saved()->driveSelection.driveSelection, 6);
    // One press of the back key is one page back, though the page it lands on polls the key too.
    program->escape();
    ASSERT_EQ(page(), 5);
    next();
    ASSERT_EQ(page(), 6);

    program->click({"Drive", "Confirmation", "Begin"});
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(scenario().stationid, (std::vector<int>{1, 2}));
    EXPECT_EQ(scenario().route_id, 1);
    program->click({"Drive", "Confirmation", "Begin"});  // a second press before the scene switch
    EXPECT_EQ(MainController::gameplayed, 1);
    // Two and not four: the second press adds no stops.
    EXPECT_EQ(scenario().stationid.size(), 2u);

    // The loading screen, the drive and its first path.
    DynamicLoad& load = *MainController::dynamicLoad;
    ASSERT_TRUE(load.isShowing());
    EXPECT_FALSE(load.loadingDescription->text.empty());  // a tip
    ASSERT_TRUE(program->world->runUntil([&] { return load.progressPercent->text == "100%"; }, 60));
    ASSERT_TRUE(program->world->runUntil([] { return Game::player.get() != nullptr; }, 900));
    ASSERT_TRUE(program->world->runUntil([&] { return !load.isShowing(); }, 900));
    EXPECT_TRUE(log.contains("player's first path ends at Kirchwald"));

    program->escape();
    auto* pause = engine::Object::find("PauseMenuManager");
    ASSERT_NE(pause, nullptr);
    auto* menu = pause->getComponent<PauseMenuManager>();
    ASSERT_TRUE(menu && menu->exit_btn);
    program->click(menu->exit_btn->object());
    // ui_manager is read again on each frame and may be null until the menu scene is back.
    ASSERT_TRUE(program->world->runUntil(
        [] {
            UIManager* ui = MenuController::ui_manager.get();
            return ui && ui->screenShown() && ui->_currentScreenNames == ScreenNames::mainmenu;
        },
        600));
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
}

// The heading options on the confirmation page, with their permits owned: engine only hides the
// coach count and leaves the engine alone in the row, double engine adds a second one; the drive
// they begin runs two locomotives and no coaches.
TEST_F(FreeDrive, EngineOnlyAndDoubleEngineShapeTheRowAndTheTrainTheDriveRuns) {
    ASSERT_TRUE(program->bootToMainMenu());
    for (int id : {214, 215}) MainController::permitController->GetPermit(id)->state = PermitState::purchased;
    chooseKirchwaldWithTheDefaults();
    next();
    next();
    next();
    ASSERT_EQ(page(), 6);
    auto& confirmation =
        *dynamic_cast<DriveConfirmationController*>(host().page(DriveSubScreenNames::conformed));
    const std::size_t coaches = static_cast<std::size_t>(scenario().number_of_cars);
    EXPECT_EQ(confirmation.formationCards.size(), 1 + coaches);
    EXPECT_TRUE(confirmation.coachCountGO->activeSelf());

    program->click({"Drive", "Confirmation", "EngineOnly", "Toggle"});
    EXPECT_TRUE(scenario().is_OnlyEngine);
    EXPECT_FALSE(confirmation.coachCountGO->activeSelf()) << "no coach count for the engine alone";
    EXPECT_EQ(confirmation.formationCards.size(), 1u);
    // Engine only is still on here, so the row goes from one card to two, both engines.
    program->click({"Drive", "Confirmation", "DoubleEngine", "Toggle"});
    EXPECT_TRUE(scenario().is_DoubleEngine);
    EXPECT_EQ(confirmation.formationCards.size(), 2u) << "two engines, no coaches";

    program->click({"Drive", "Confirmation", "Begin"});
    ASSERT_TRUE(program->world->runUntil([] { return Game::player.get() != nullptr; }, 1500));
    const auto* train = Game::player->getComponent<TrainData>();
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(train->TrainPattern.size(), 2u);
    for (const auto& vehicle : train->TrainPattern) {
        ASSERT_TRUE(vehicle);
        const auto* length = vehicle->object().getComponent<TrainLength>();
        ASSERT_NE(length, nullptr);
        // The count alone would not tell a second locomotive from a coach.
        EXPECT_EQ(length->CoachType, CoachModel::Engine) << "a locomotive";
    }
}

TEST_F(FreeDrive, TheCheckedInFreeDriveScriptStartsTheDrive) {
    engine::LogCapture log;
    ASSERT_TRUE(app::playInputFile(*program->world, kFixtures + "free-drive.input"));
    ASSERT_TRUE(program->world->runUntil([] { return Game::player.get() != nullptr; }, 1500));
    EXPECT_EQ(scenario().stationid, (std::vector<int>{1, 2}));
    EXPECT_NEAR(Game::gameData->timer, 8.0f, 0.05f);
    EXPECT_EQ(MainController::gameplayed, 1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
}

TEST(StopTimetable, TheWorkedExampleInSinglePrecision) {
    struct Row {
        float running, wait;
    };
    const Row rows[] = {{0, 30}, {30, 36}, {45, 42}};
    struct Case {
        const char* name;
        float start;
        std::array<bool, 3> ticked;
        std::array<const char*, 6> texts;  // arrival and departure of each row
    };
    // B's stop lasts from 09:02 to 09:14; when B is passed it shows no times and C comes 12
    // minutes earlier, 10:01 instead of 10:13. The midnight case starts 15.5 hours later, so each
    // time moves by 15:30: 08:20 becomes 23:50 and 10:13 becomes 01:43.
    const Case cases[] = {
        {"all ticked", 8.008333f, {true, true, true}, {"---", "08:20", "09:02", "09:14", "10:13", "---"}},
        {"B passed", 8.008333f, {true, false, true}, {"---", "08:20", "---", "---", "10:01", "---"}},
        {"across midnight",
         23.508333f,
         {true, true, true},
         {"---", "23:50", "00:32", "00:44", "01:43", "---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // previous carries the running total from row to row, as t is new for each one, so the
        // rows have to be computed in order and each case starts again from 0.
        float previous = 0.0f;
        for (std::size_t i = 0; i < 3; ++i) {
            TimerData t;
            t.timerData = rows[i].running;
            t.WaitingTime = rows[i].wait;
            const auto times = StopTimetable::compute(t, previous, c.start, c.ticked[i],
                                                      static_cast<int>(i) + 1, i == 0, i == 2);
            EXPECT_EQ(times.arrival, c.texts[i * 2]) << "row " << i;
            EXPECT_EQ(times.departure, c.texts[i * 2 + 1]) << "row " << i;
            // The text wraps at midnight but arrivalData keeps counting: 01:43 is about 25.7
            // hours.
            if (c.ticked[i] && c.start > 23.0f && i == 2) {
                EXPECT_GT(t.arrivalData, 24.0f);
            }
        }
    }
}

TEST_F(FreeDrivePages, TheConditionPagesFollowTheirPermits) {
    struct Case {
        const char* name;
        int weatherCard, timeCard;
        bool weatherOwned, timeOwned;
        int weather;
        bool timeSet;
        int nextPage;  // -1: the permit shop
        int shopPermit;
    };
    // Rain is weather card 2 (permit 302), Noon time card 1 (permit 312).
    const Case cases[] = {
        {"both owned", 2, 1, true, true, 2, true, 6, 0},
        {"weather locked", 2, 1, false, true, -1, false, -1, 302},
        {"time locked", 2, 1, true, false, 2, false, -1, 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        permit(302).state = c.weatherOwned ? PermitState::purchased : PermitState::unlocked;
        permit(312).state = c.timeOwned ? PermitState::purchased : PermitState::unlocked;
        // The cards are chosen through the saved positions, which the pages read when they open.
        // The end station is set by hand because the weather page needs one.
        MainController::driverData->conditionSelection.driveWeather = c.weatherCard;
        MainController::driverData->conditionSelection.driveTime = static_cast<float>(c.timeCard);
        scenario().EndingStation = &station(2);
        host().ButtonClicked(4);
        ASSERT_EQ(page(), 4);
        EXPECT_EQ(scenario().weather, c.weather);
        EXPECT_EQ(scenario().weatherId, 302);
        shopOpened.clear();
        next();
        if (!c.weatherOwned) {
            EXPECT_EQ(page(), 4);
            ASSERT_EQ(shopOpened.size(), 1u);
            EXPECT_EQ(shopOpened[0], std::make_pair(PermitCategory::Driving, c.shopPermit));
            continue;
        }
        ASSERT_EQ(page(), 5);
        EXPECT_EQ(scenario().timeId, 312);
        EXPECT_EQ(scenario().timer >= 11.0f && scenario().timer <= 14.0f, c.timeSet);
        EXPECT_EQ(MenuProgram::label({"Drive", "Condition", "Times", "Selector", "Min"}), "11:00");
        next();
        if (c.nextPage == 6) {
            EXPECT_EQ(page(), 6);
        } else {
            EXPECT_EQ(page(), 5);
            ASSERT_EQ(shopOpened.size(), 1u);
            EXPECT_EQ(shopOpened[0], std::make_pair(PermitCategory::Driving, c.shopPermit));
        }
    }
    // Bad saved positions read as the first card.
    MainController::driverData->conditionSelection.driveWeather = 9;
    MainController::driverData->conditionSelection.driveTime = -3.0f;
    host().ButtonClicked(4);
    EXPECT_EQ(scenario().weather, 0);
    next();
    EXPECT_EQ(scenario().timeId, 311);
}

TEST_F(FreeDrivePages, TheCoachCountMovesWithinFourToNine) {
    auto& confirmation = pageOf<DriveConfirmationController>(DriveSubScreenNames::conformed);
    // A step that would leave the range is dropped, not clamped: 3 going down stays 3 and is not
    // raised to 4.
    const int cases[][3] = {{3, 1, 4}, {4, -1, 4}, {5, -1, 4}, {8, 1, 9}, {9, 1, 9}, {9, -1, 8}, {3, -1, 3}};
    for (const auto& c : cases) {
        scenario().number_of_cars = c[0];
        confirmation.No_Of_CoachesData(c[1]);
        EXPECT_EQ(scenario().number_of_cars, c[2]) << c[0] << " " << c[1];
    }
}

TEST_F(FreeDrivePages, SelectTakesTheTickedStopsAndRefusesFirstStopsWithoutACommonRoute) {
    auto at = [this](std::initializer_list<int> ids) {
        std::vector<CityClass*> out;
        for (int id : ids) out.push_back(&station(id));
        return out;
    };
    struct Case {
        const char* name;
        std::vector<CityClass*> stations;
        std::vector<bool> ticked;
        bool ok;
        std::vector<int> stops;
        int route;
    };
    // Hohenfeld shares route 1 with Aldenbrück and route 2 with Vilvaux, so the stops together
    // decide the route.
    const std::vector<Case> cases = {
        {"all ticked", at({1, 2, 3}), {true, true, true}, true, {1, 2, 3}, 1},
        {"middle passed", at({1, 2, 3}), {true, false, true}, true, {1, 3}, 1},
        {"Hohenfeld to Vilvaux on route 2", at({3, 6}), {true, true}, true, {3, 6}, 2},
        {"Maranne to Vilvaux share no route", at({4, 6}), {true, true}, false, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenario().stationid.clear();
        // Set to 7 beforehand as a leftover route: a refused trip has to leave it as it was, while
        // an accepted one overwrites it.
        scenario().route_id = 7;
        EXPECT_EQ(DriveConfirmationController::Select(scenario(), c.stations, c.ticked), c.ok);
        EXPECT_EQ(scenario().stationid, c.stops);
        EXPECT_EQ(scenario().route_id, c.route);
    }
}

TEST_F(FreeDrivePages, BeginRefusesATripWhoseFirstStopsShareNoRoute) {
    ASSERT_TRUE(engine::Files::writeAtomic(entry(1202).packagePath(), "package"));
    permit(606).state = PermitState::purchased;
    next();
    next();
    chooseTrip(3, "VILVAUX");  // Maranne, the fourth start
    next();
    next();
    next();
    ASSERT_EQ(page(), 6);
    const std::size_t stops = scenario().StationList.size();
    // The destination page offers Vilvaux from Maranne through the junction, but the two share no
    // route, so the trip gets through all the pages and is refused only here.
    program->click({"Drive", "Confirmation", "Begin"});
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(MainController::gameplayed, 0);
    EXPECT_EQ(scenario().StationList.size(), stops);
    EXPECT_TRUE(scenario().stationid.empty());
    EXPECT_FALSE(MainController::dynamicLoad->isShowing());
}
