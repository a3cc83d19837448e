/*
 * Shows the finished trip for a last check, lets the player change coaches, engine options and
 * stops, and then starts the drive. onOpen() resets the options, marks the stop states, draws the
 * train and builds one row per station with its times. Later changes go straight into the shared
 * GameData and redraw either the train, through TrainFormation(), or the timetable, through
 * RouteToggleSelection(). Begin collects the ticked stations, looks for a route that links the
 * first two and, if there is one, writes the trip into GameData and loads the scene. The stop
 * states have to be marked before the rows are built, because the rows read them.
 */
#include "game/menus/DriveConfirmationController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/data/TextCase.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CoachClass.h"
#include "game/core/DriverData.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocoPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerHistory.h"
#include "game/core/Routeinfo.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/StopTimetable.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveConfirmationController)

namespace {
std::string upper(const std::string& s) {
    return engine::upperCase(s);
}
const EngineClass* engineOf(const GameData& d) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    return catalogue ? catalogue->GetRecordFromID<EngineClass>(d.engine_id) : nullptr;
}
const CoachClass* coachOf(const GameData& d) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    return catalogue ? catalogue->GetRecordFromID<CoachClass>(d.coach_id) : nullptr;
}
// An engine that is not found counts as not mixable, which keeps both heading toggles switched
// off.
bool mixable(const GameData& d) {
    const EngineClass* e = engineOf(d);
    return e && e->formationType == FormationType::mixable;
}
// A missing catalogue or entry gives 0. Callers pass the result on to GetPermit() and test the
// permit they get back.
int entryPermit(int id) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    const AssetBundleClass* entry = catalogue ? catalogue->GetAssetFromID(id) : nullptr;
    return entry ? entry->PermitId : 0;
}
std::string permitText(int id) {
    PermitController* permits = DrivePages::permits();
    const Permit* p = permits ? permits->GetPermit(id) : nullptr;
    return p ? p->name : std::string();
}
}  // namespace

std::vector<CityClass*> DriveConfirmationController::stations() const {
    std::vector<CityClass*> out;
    for (const auto& c : cities) out.push_back(c.get());
    return out;
}

// A missing row counts as ticked, the same default tickedStops() uses for positions beyond the end
// of the list.
std::vector<bool> DriveConfirmationController::ticks() const {
    std::vector<bool> out;
    for (const auto& r : stopRoutesButton) out.push_back(!r || r->ticked());
    return out;
}

void DriveConfirmationController::onOpen() {
    GameData* data = DrivePages::gameData();
    if (!data) return;
    onClose();
    // Arms Begin again; onNextButtonPressed() sets this flag and ignores presses while it is set.
    begun_ = false;
    Game::next_station_index = 0;
    const EngineClass* engine = engineOf(*data);
    const CoachClass* coach = coachOf(*data);
    // A mixable engine with goods coaches starts at 7 on each opening, whatever was chosen before.
    // It is set ahead of the call below, which writes the number on screen.
    if (engine && engine->formationType == FormationType::mixable && coach &&
        coach->coachType == CoachType::Goods)
        data->number_of_cars = 7;
    // A step of 0 changes no count; it only refreshes the number and the train picture.
    No_Of_CoachesData(0);
    // Has to come before Init(), since StationStops() reads these states to decide which ticks the
    // player may change.
    markStopStates(*data, previous);
    for (auto [button, step] : {std::pair{minus.get(), -1}, std::pair{plus.get(), 1}})
        if (button) {
            button->onClick.clear();
            // The init capture copies step into the lambda because C++17 does not allow a
            // structured binding to be captured by its plain name.
            button->onClick.subscribe(this, [this, step = step] { No_Of_CoachesData(step); });
        }
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(false);
    // Both flags are cleared before setUpHeading(), which may set one again when the player comes
    // back from buying its permit. Clearing them later would lose that choice.
    data->is_DoubleEngine = false;
    data->is_OnlyEngine = false;
    UIManager::show(coachCountGO, true);
    const bool isMixable = mixable(*data);
    if (data->coach_id == -1) {
        UIManager::show(singleHeading.root, false);
        UIManager::show(doubleHeading.root, false);
        UIManager::show(coachCountGO, false);
    } else {
        setUpHeading(singleHeading, true, isMixable);
        setUpHeading(doubleHeading, false, isMixable);
    }
    // Drawn again because the picture made by No_Of_CoachesData(0) still used the flags from
    // before the reset.
    TrainFormation();
    if (engine::Button* play = begin.play.get()) {
        play->onClick.clear();
        play->onClick.subscribe(this, [this] { onNextButtonPressed(); });
    }
    Init();
    if (MainController::driverData) MainController::driverData->driveSelection.driveSelection = 6;
    DrivePages::save();
    TopPanelDetails();
}

// Refines the catalogue's stop states by comparing each leg with the one before it. If the last
// leg reached its station on the same side this leg leaves by, the stop is none, otherwise rotate.
// Stops marked change, and legs with a missing city, are skipped and leave previous as it was. The
// last stop has no onward leg and keeps the catalogue's state. Since previous is a reference, the
// caller's value ends as the last leg compared.
void DriveConfirmationController::markStopStates(GameData& data, MapDirection& previous) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!catalogue) return;
    catalogue->UpdateCityStateRotate(data.StationList);
    auto& stops = data.StationList;
    if (const Routeinfo* info = catalogue->routeInfo())
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            if (stops[k].stopState == StopState::change || !stops[k].city || !stops[k + 1].city) continue;
            const MapDirection d =
                info->getMapDirection(stops[k].city->stationid, stops[k + 1].city->stationid);
            stops[k].stopState =
                d.leave_Direction == previous.reach_Direction ? StopState::none : StopState::rotate;
            previous = d;
        }
    // No leg leads into the first stop, so the loop compared it with whatever previous held on
    // entry; that result is overwritten here.
    if (!stops.empty()) stops.front().stopState = StopState::none;
}

// Starts from a switched-off toggle under an active cover button without handlers, and then opens
// up only what the permit allows. With a permit not yet bought, the cover's click leads to the
// shop. With a bought one, the cover goes away and the toggle works. An engine that is not
// mixable, or a permit that is not found, leaves the starting state.
void DriveConfirmationController::setUpHeading(HeadingSampleCard& card, bool engineOnly, bool isMixable) {
    UIManager::show(card.root, true);
    engine::Toggle* toggle = card.toggle.get();
    engine::Button* cover = card.button.get();
    if (toggle) {
        toggle->onValueChanged.clear();
        toggle->setIsOnWithoutNotify(false);
        toggle->interactable = false;
    }
    if (cover) {
        cover->onClick.clear();
        cover->object().setActive(true);
    }
    if (!isMixable) return;
    PermitController* permits = DrivePages::permits();
    const Permit* permit = permits ? permits->GetPermit(card.permitid) : nullptr;
    if (!permit) return;
    if (permit->state != PermitState::purchased) {
        if (cover) cover->onClick.subscribe(this, [this, id = card.permitid] { CheckHeadingState(id); });
        return;
    }
    if (cover) cover->object().setActive(false);
    if (!toggle) return;
    toggle->interactable = true;
    toggle->onValueChanged.subscribe(this, [this, engineOnly](bool) { HeadingData(engineOnly); });
    const UIManager* ui = DrivePages::ui();
    // True when the player arrives from the permit screen with this heading's permit as the
    // current one; the option is then switched on without another click.
    if (ui && ui->_previousScreenNames == ScreenNames::permit &&
        PermitController::currentPermitID == card.permitid) {
        // The toggle is set first because HeadingData() reads it. The silent setter keeps the
        // handler added above from running as well, so the train is redrawn once.
        toggle->setIsOnWithoutNotify(true);
        HeadingData(engineOnly);
    }
}

// Gives back the Next group that onOpen() hides, so each way off this page has to pass through
// here.
void DriveConfirmationController::onClose() {
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(true);
}

void DriveConfirmationController::onBackButtonPressed() {
    onClose();
    if (DriveScreenController* host = DrivePages::host()) host->ButtonClicked(5);
}

// Plus works from 3 to 8 and minus from 5 to 9, so the buttons move between 4 and 9: at 8 plus
// gives 9 and then stops, at 5 minus gives 4 and then stops. A count of 3 can go up but not be
// reached again. Because n is a reference, the change lands in GameData at once.
void DriveConfirmationController::No_Of_CoachesData(int count) {
    GameData* data = DrivePages::gameData();
    if (!data) return;
    int& n = data->number_of_cars;
    if (count == 1 && n >= 3 && n <= 8)
        n += 1;
    else if (count == -1 && n >= 5 && n <= 9)
        n -= 1;
    if (engine::Text* t = No_of_Coach.get()) t->text = std::to_string(n);
    TrainFormation();
}

// Reads the toggle rather than taking its new value, so setUpHeading() can call it directly too.
// The two flags are independent: with both on, the train is two engines and no coaches.
void DriveConfirmationController::HeadingData(bool engineOnly) {
    GameData* data = DrivePages::gameData();
    if (!data) return;
    if (engineOnly) {
        data->is_OnlyEngine = singleHeading.toggle && singleHeading.toggle->isOn();
        UIManager::show(coachCountGO, !data->is_OnlyEngine);
    } else {
        data->is_DoubleEngine = doubleHeading.toggle && doubleHeading.toggle->isOn();
    }
    TrainFormation();
}

void DriveConfirmationController::CheckHeadingState(int permitId) {
    if (PermitController* permits = DrivePages::permits())
        permits->OpenPermitController(PermitCategory::Feature, permitId);
}

// The sample carries a DriveRouteCard, so its copy has one too and card needs no null test. The
// copy is listed in formationCards, which is how TrainFormation() finds it for removal.
void DriveConfirmationController::addFormationPicture(const DriveRouteCard* sample, const std::string& sprite,
                                                      bool mirrored) {
    engine::Object* layout = FormationLayout.get();
    if (!sample || !layout) return;
    engine::Object* copy = world().instantiate(sample->object(), layout);
    copy->setActive(true);
    auto* card = copy->getComponent<DriveRouteCard>();
    DrivePages::showPicture(card->country.get(), sprite);
    // A negative x scale flips the picture, so the rear engine faces the other way.
    if (mirrored) copy->transform.localScale.x = -1.0f;
    formationCards.push_back(card);
}

void DriveConfirmationController::TrainFormation() {
    // The old pictures go before the guards below, so a missing engine leaves an empty row and not
    // the previous train.
    for (const auto& c : formationCards)
        if (DriveRouteCard* card = c.get()) {
            card->object().setActive(false);
            card->object().destroy();
        }
    formationCards.clear();
    GameData* data = DrivePages::gameData();
    const EngineClass* engine = data ? engineOf(*data) : nullptr;
    if (!data || !engine) return;
    const std::string front = engine->sideProfile.empty() ? std::string() : engine->sideProfile[0];
    // Pictures are added from front to back. Example: a double engine with 7 coaches gives 2 + 7 =
    // 9 pictures; with is_OnlyEngine set as well, just the 2 engines remain.
    addFormationPicture(EngineFormationSample.get(), front, false);
    if (data->is_DoubleEngine) addFormationPicture(EngineFormationSample.get(), front, false);
    if (!data->is_OnlyEngine && data->number_of_cars > 0) {
        const CoachClass* coach = coachOf(*data);
        const bool isMixable = engine->formationType == FormationType::mixable;
        // A mixable engine takes its middle picture from the chosen coach. Others use their own
        // second side profile, or the front picture again if they have only one.
        const std::string middle = isMixable
                                       ? (coach ? coach->sideProfile : std::string())
                                       : (engine->sideProfile.size() > 1 ? engine->sideProfile[1] : front);
        for (int i = 0; i < data->number_of_cars; ++i)
            addFormationPicture(CoachFormationSample.get(), middle, false);
    }
    // Without a separate coach the train ends in a mirrored front: a count of 4 gives front, 4
    // middles and rear, 6 pictures in all. The weight comes from the engine's own permit, or is 0
    // if that is not a LocoPermit.
    if (data->coach_id == -1) {
        addFormationPicture(EngineFormationSample.get(), front, true);
        PermitController* permits = DrivePages::permits();
        const auto* own =
            permits ? dynamic_cast<const LocoPermit*>(permits->GetPermit(entryPermit(data->engine_id)))
                    : nullptr;
        totalWeight = own ? own->weight : 0;
        if (topPanelCards.size() > 8)
            if (engine::Text* t = topPanelCards[8].value.get()) t->text = std::to_string(totalWeight);
    }
}

// A permit that is not found still shows its card, with dashes for the name and an empty picture
// name.
void DriveConfirmationController::CardSetup(TopPanelCard& card, int permitId) {
    UIManager::show(card.root, true);
    PermitController* permits = DrivePages::permits();
    const Permit* p = permits ? permits->GetPermit(permitId) : nullptr;
    if (engine::Text* t = card.value.get()) t->text = p ? upper(p->name) : std::string("-----");
    DrivePages::showPicture(card.icon.get(), p ? p->icon : std::string());
}

// The parameter hides the member of the same name, so the method works on the list it is given. It
// needs eight cards and otherwise changes nothing. Card 8 is left alone, as TrainFormation()
// writes the weight there.
void DriveConfirmationController::TopPanelDetails(std::vector<TopPanelCard>& topPanelCards) {
    GameData* data = DrivePages::gameData();
    PermitController* permits = DrivePages::permits();
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!data || topPanelCards.size() < 8) return;
    // Hidden first because CardSetup() shows whatever card it fills; cards 1 and 2 come back only
    // if their conditions below hold, while card 5 stays hidden.
    for (std::size_t k : {1u, 2u, 5u}) UIManager::show(topPanelCards[k].root, false);
    auto stationPermit = [&](int id) {
        const CityClass* c = catalogue ? catalogue->GetCityClassFromID(id) : nullptr;
        return c ? c->permitId : 0;
    };
    CardSetup(topPanelCards[0], entryPermit(data->engine_id));
    if (mixable(*data)) CardSetup(topPanelCards[1], entryPermit(data->coach_id));
    // The payload is a catalogue entry; its card shows when the entry's permit exists.
    if (permits && permits->GetPermit(entryPermit(data->payloadId)))
        CardSetup(topPanelCards[2], entryPermit(data->payloadId));
    CardSetup(topPanelCards[3], stationPermit(data->starting_station));
    CardSetup(topPanelCards[4], stationPermit(data->ending_station));
    CardSetup(topPanelCards[6], data->weatherId);
    CardSetup(topPanelCards[7], data->timeId);
}

// The catalogue works on the trip data first, since StationStops() reads StationList and timerData
// from the same object. Without a catalogue the rows are not rebuilt.
void DriveConfirmationController::Init() {
    GameData* data = DrivePages::gameData();
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!data || !catalogue) return;
    catalogue->TraverseTimeTravelCity(*data);
    StationStops();
}

// Builds the rows from cities and reads the stop states from StationList at the same index.
// Waiting times are drawn only here, so later ticking recalculates the timetable with the same
// waits.
void DriveConfirmationController::StationStops() {
    DrivePages::destroyAll(stopRoutesButton);
    no_Of_Stops = 0;
    previousDepatureTime = 0.0f;
    GameData* data = DrivePages::gameData();
    DriverConformationCard* sample = sampleStopCard.get();
    engine::Object* grid = stopGridContent.get();
    if (!data || !sample || !grid) return;
    auto& stops = data->StationList;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        CityClass* station = cities[i].get();
        if (!station) continue;
        DriverConformationCard* row = DrivePages::addStopRow(*sample, *grid, i, *station);
        engine::Object* copy = &row->object();
        UIManager::show(
            row->Info ? engine::Ref<engine::Object>(&row->Info->object()) : engine::Ref<engine::Object>(),
            true);
        engine::Toggle* tick = row->selection.get();
        if (tick) {
            tick->interactable = true;
            tick->object().setActive(false);
        }
        stopRoutesButton.push_back(row);
        // The two lists are matched by position, so a stop state counts only where both name the
        // same station. A change or rotate stop gets a fixed tick that the player cannot alter.
        const bool listed = i < stops.size() && stops[i].city.get() == station;
        if (listed && tick &&
            (stops[i].stopState == StopState::change || stops[i].stopState == StopState::rotate))
            tick->interactable = false;
        if (i < data->timerData.size()) {
            // The wait has to be in place before Arraival_Depature_Time() at the end of this pass,
            // which computes the row from timerData.
            data->timerData[i].WaitingTime = StopTimetable::drawWait();
            data->timerData[i].id = static_cast<float>(station->stationid);
        }
        // Both position and station have to match, so a city list that differs from StationList
        // gets no wrong Origin or Destination label.
        const bool first = i == 0 && !stops.empty() && stops.front().city.get() == station;
        const bool last = !stops.empty() && i + 1 == stops.size() && stops.back().city.get() == station;
        if (first || last) {
            // The two ends need no turn or change. Their ticks are set on but stay hidden, so the
            // player cannot drop them from the trip.
            if (i < stops.size()) stops[i].stopState = StopState::none;
            if (engine::Text* t = row->Info.get()) t->text = first ? "Origin" : "Destination";
            if (tick) tick->setIsOnWithoutNotify(true);
        } else {
            no_Of_Stops += 1;
            // Only stops between the ends are numbered: with five stations, rows 1 to 3 get the
            // numbers 1 to 3 and no_Of_Stops ends at 3.
            copy->name = std::to_string(no_Of_Stops) + " . " + upper(station->cityName());
            if (engine::Text* t = row->Info.get()) t->object().setActive(false);
            if (tick) {
                tick->object().setActive(true);
                tick->onValueChanged.clear();
                tick->onValueChanged.subscribe(
                    this, [this, i](bool) { RouteToggleSelection(static_cast<int>(i)); });
            }
        }
        Arraival_Depature_Time(static_cast<int>(i), *row);
    }
}

// Fills in one row's times. previousDepatureTime is shared by the rows, so a full pass has to
// reset it to 0 and go from the top down. A row beyond the end of timerData keeps the texts it was
// made with.
void DriveConfirmationController::Arraival_Depature_Time(int i, DriverConformationCard& row) {
    GameData* data = DrivePages::gameData();
    if (!data || i < 0 || static_cast<std::size_t>(i) >= data->timerData.size() || !row.station) return;
    const auto& stops = data->StationList;
    const bool originRow = i == 0 && row.station->stationid == data->starting_station;
    const bool destinationRow =
        static_cast<std::size_t>(i) + 1 == stops.size() && row.station->stationid == data->ending_station;
    const StopTimetable::RowTimes times =
        StopTimetable::compute(data->timerData[static_cast<std::size_t>(i)], previousDepatureTime,
                               data->timer, row.ticked(), row.station->stationid, originRow, destinationRow);
    if (engine::Text* t = row.arrivalTime.get()) t->text = times.arrival;
    if (engine::Text* t = row.depatureTime.get()) t->text = times.departure;
    DrivePages::log("stop " + std::to_string(i) + " " + row.station->cityName() +
                    (row.ticked() ? "" : " (passed)") + ": " + times.arrival + " / " + times.departure);
}

// The changed row's index is not used: the timetable is worked out again from the first row,
// because the shared departure time has to start from 0.
void DriveConfirmationController::RouteToggleSelection(int) {
    previousDepatureTime = 0.0f;
    for (std::size_t i = 0; i < stopRoutesButton.size(); ++i)
        if (DriverConformationCard* row = stopRoutesButton[i].get())
            Arraival_Depature_Time(static_cast<int>(i), *row);
}

// Keeps the order of the list and drops empty entries, station id -1 and unticked stops. Example:
// ids 10, 11, 12 with the middle one unticked give 10, 12.
std::vector<int> DriveConfirmationController::tickedStops(const std::vector<CityClass*>& list,
                                                          const std::vector<bool>& ticked) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->stationid != -1 && (i >= ticked.size() || ticked[i]))
            out.push_back(list[i]->stationid);
    return out;
}

// Looks only at the first two stops. The loop has no break, so the last shared route wins: an
// origin on routes 3, 7 and 9 and a next stop on 3 and 7 give 7. 0 means no route, also for fewer
// than two stops or an unknown station.
int DriveConfirmationController::tripRoute(const std::vector<int>& ids) {
    AllAssetManager* catalogue = DrivePages::catalogue();
    if (!catalogue || ids.size() < 2) return 0;
    const CityClass* origin = catalogue->GetCityClassFromID(ids[0]);
    const CityClass* first = catalogue->GetCityClassFromID(ids[1]);
    int route = 0;
    if (origin && first)
        for (int r : origin->route_id)
            if (first->liesOnRoute(r)) route = r;
    return route;
}

// Writes nothing unless a route is found, so a false result leaves the data as it was.
bool DriveConfirmationController::Select(GameData& data, const std::vector<CityClass*>& list,
                                         const std::vector<bool>& ticked) {
    const std::vector<int> ids = tickedStops(list, ticked);
    const int route = tripRoute(ids);
    if (route == 0) return false;
    data.stationid.insert(data.stationid.end(), ids.begin(), ids.end());
    data.route_id = route;
    // Taken from the whole list less one, so it counts the stations after the first: four ids in a
    // list that was empty give 3.
    data.number_of_stations = static_cast<int>(data.stationid.size()) - 1;
    return true;
}

// The route is tested before anything changes, so a refused trip neither shortens StationList nor
// counts as played. Select() then gets the same input and finds the same route.
bool DriveConfirmationController::startTrip(GameData& data, const std::vector<CityClass*>& list,
                                            const std::vector<bool>& ticked) {
    if (tripRoute(tickedStops(list, ticked)) == 0) return false;
    // Drops the origin, leaving the stops still to be reached.
    if (!data.StationList.empty()) data.StationList.erase(data.StationList.begin());
    MainController::gameplayed += 1;
    return Select(data, list, ticked);
}

void DriveConfirmationController::Analytics() {
    const GameData* data = DrivePages::gameData();
    if (!data) return;
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    MainController::AnalyticsScreen("Engine", permitText(data->engine_id));
    MainController::AnalyticsScreen("Coach", permitText(data->coach_id));
    MainController::AnalyticsScreen("Weather", permitText(data->weatherId));
    MainController::AnalyticsScreen("Time", permitText(data->timeId));
    MainController::AnalyticsScreen("Starting Station",
                                    data->StartingStation ? data->StartingStation->cityName() : "");
    MainController::AnalyticsScreen("Ending Station",
                                    data->EndingStation ? data->EndingStation->cityName() : "");
    MainController::AnalyticsScreen("Engine Only", flag(data->is_OnlyEngine));
    MainController::AnalyticsScreen("DoubleEngine Only", flag(data->is_DoubleEngine));
    // startTrip() has already removed the origin from this list, so it is reported only as the
    // starting station above.
    for (const auto& s : data->StationList)
        MainController::AnalyticsScreen("Selection City", s.city ? s.city->cityName() : "");
}

// Both the play button and Next end up here. A refusal returns before begun_ is set, so the player
// can change the ticks and press again.
void DriveConfirmationController::onNextButtonPressed() {
    GameData* data = DrivePages::gameData();
    if (!data || begun_) return;
    // A trip whose first stops share no route would run on the route of the last drive.
    if (tripRoute(tickedStops(stations(), ticks())) == 0) {
        DrivePages::log("Begin refused: no route links the first stops of this trip");
        if (GooglePlayService* toast = MainController::googlePlayService.get())
            toast->MessageToast(kNoRouteToast);
        return;
    }
    // Set before the trip is written: a second press would otherwise append the station ids again
    // and count another game.
    begun_ = true;
    MainController::AnalyticsScreen("Drive", "GameStart");
    startTrip(*data, stations(), ticks());
    Analytics();
    // Comes after Analytics(), which reports the choices. The code below still reads stationid,
    // route_id, the train, the weather and the timer, so ClearData() has to leave those in place.
    data->ClearData();
    if (MainController::playerHistory) {
        MainController::playerHistory->MostUsedStation(data->stationid);
        MainController::playerHistory->MostUsedTrain(data->engine_id);
    }
    std::string ids;
    for (int id : data->stationid) ids += " " + std::to_string(id);
    DrivePages::log("drive starts: route " + std::to_string(data->route_id) + ", stops" + ids +
                    ", locomotive " + std::to_string(data->engine_id) + ", coaches " +
                    std::to_string(data->coach_id) + " x " + std::to_string(data->number_of_cars) +
                    ", weather " + std::to_string(data->weather) + ", start " +
                    StopTimetable::clockText(data->timer));
    // Both ways load scene 2; the world loads it directly when there is no DynamicLoad.
    if (DynamicLoad* load = MainController::dynamicLoad.get())
        load->OpenScene(2);
    else
        world().loadScene(2);
    onClose();
}
