/*
 * Prepares and shows one career trip before the drive. onOpen turns the station ids in GameData
 * into StationList, has markSkips choose the stops to pass by, builds a row for each stop and
 * writes the remaining ids back to stationid; the objective cards and the sliding container run as
 * routines. The play button leads to onNextButtonPressed, which settles the drive's data and then
 * opens the driving scene or, for a reward trip, leaves that to rewardedTripStart. The steps share
 * GameData and the career screen's currentScenario, so both must be set before the screen opens.
 */
#include "game/career/CareerConfirmationScreenController.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/TextCase.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "game/career/AgendaController.h"
#include "game/career/CareerGeneration.h"
#include "game/career/CareerScreenController.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/CoachClass.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerHistory.h"
#include "game/evaluation/ObjectiveClass.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/MenuController.h"
#include "game/menus/StopTimetable.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerConfirmationScreenController)

namespace {
AllAssetManager* catalogue() {
    return MainController::allAssetManager.get();
}
// The objective texts carry size and bold tags, which the labels show as they stand: they are left out.
std::string withoutTags(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        // The opening bracket is tested before the append and the closing one after it, so both
        // are dropped with the tag: "<b>Good</b> Timing" gives "Good Timing". A '<' that is never
        // closed drops the rest of the text.
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}
void openDrive() {
    if (DynamicLoad* load = MainController::dynamicLoad.get()) load->OpenScene(2);
}
}  // namespace

void CareerConfirmationScreenController::onOpen() {
    GameData* data = Game::gameData.get();
    if (!data) return;
    // Lets the first press of the play button on this opening do the one-time preparation in
    // onNextButtonPressed.
    begun_ = false;
    data->timerData.clear();
    data->StationList.clear();
    data->_tripType = TripType::singleTrip;
    data->is_OnlyEngine = false;
    data->is_DoubleEngine = false;
    Game::next_station_index = 0;
    StationListGeneration();
    startRoutine(NextPageButton(), "NextPageButton");
    DriveConfirmationController::TopPanelDetails(topPanelCards);
    CareerScreenController* career = CareerScreenController::instance();
    startRoutine(ArrangeAgendas(career ? career->currentScenario : nullptr), "ArrangeAgendas");
    if (UIManager* ui = MenuController::ui_manager.get()) ui->showNextGroup(false);
    if (AllAssetManager* c = catalogue()) c->UpdateCityStateRotate(data->StationList);
    // Rotate marks are taken off only now, after the rows and times were built; skip and change
    // marks stay in the list.
    for (auto& stop : data->StationList)
        if (stop.stopState == StopState::rotate) stop.stopState = StopState::none;
    MainController::lastPlayedCareer = true;
    if (engine::Button* play = begin.play.get()) {
        // The button outlives one opening of the screen, so without the clear each reopening would
        // add another handler and one press would run them all.
        play->onClick.clear();
        play->onClick.subscribe(this, [this] { onNextButtonPressed(); });
    }
    StatusCheck();
    MainController::AnalyticsScreen("Career ", "CareerConformation");
}

void CareerConfirmationScreenController::markSkips(GameData& data, float b, bool goods) {
    auto& stops = data.StationList;
    // The limit itself is not reached: `count < limit` lets limit - 1 stops be skipped. With b = 4
    // the first three hits are skipped and the fourth is not; with a limit of 0 or 1 nothing is.
    const int limit = static_cast<int>(std::nearbyint(b));  // a half goes to the even neighbour
    int count = 0;
    // The empty case is caught because size() - 1 would wrap round to a huge unsigned value.
    const std::size_t last = stops.empty() ? 0 : stops.size() - 1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        StationListClass& stop = stops[i];
        if (goods) {
            // Goods trains pass every stop between the first and the last, except those where the
            // route changes; b plays no part.
            if (i != 0 && i != last && stop.stopState != StopState::change) stop.stopState = StopState::skip;
            continue;
        }
        // Drawn for every stop, even the first and last, which can never be skipped, so the random
        // sequence advances once per stop.
        const int d = engine::Random::range(0, 3);
        if (i != 0 && d == 2 && i < last && stop.stopState != StopState::change) {
            count += 1;
            if (count < limit) stop.stopState = StopState::skip;
        }
    }
}

void CareerConfirmationScreenController::StationListGeneration() {
    GameData* data = Game::gameData.get();
    AllAssetManager* c = catalogue();
    if (!data || !c) return;
    float b = static_cast<float>(engine::Random::range(0, 20));
    const EngineClass* engine = c->GetRecordFromID<EngineClass>(data->engine_id);
    const CoachClass* coach = c->GetRecordFromID<CoachClass>(data->coach_id);
    const bool mixable = engine && engine->formationType == FormationType::mixable;
    // For a mixable locomotive the coach's percentage of the station count replaces the random
    // value: 40 percent of 10 stations gives b = 4. The ids must still be the full list here, as
    // they are cut down at the end.
    if (mixable && coach)
        b = static_cast<float>(coach->percentage) * static_cast<float>(data->stationid.size()) / 100.0f;
    for (int id : data->stationid) {
        StationListClass stop;
        stop.city = c->GetCityClassFromID(id);
        data->StationList.push_back(stop);
    }
    c->UpdateCityStateRotate(data->StationList);
    markSkips(*data, b, mixable && coach && coach->coachType == CoachType::Goods);
    c->TraverseTimeTravelCity(*data);
    // The rows are built after the skips are marked, because each tick shows its stop's skip
    // state, and after TraverseTimeTravelCity, because the rows read timerData.
    StationStops();
    // From here stationid holds only the stops served, while StationList keeps the skipped ones
    // with their mark, so the two may differ in length and an index into one does not fit the
    // other.
    data->stationid.clear();
    for (const auto& stop : data->StationList)
        if (stop.stopState != StopState::skip && stop.city) data->stationid.push_back(stop.city->stationid);
}

void CareerConfirmationScreenController::StationStops() {
    DrivePages::destroyAll(stopRoutesButton);
    no_Of_Stops = 0;
    previousDepatureTime = 0.0f;
    GameData* data = Game::gameData.get();
    DriverConformationCard* sample = sampleStopCard.get();
    engine::Object* grid = stopGridContent.get();
    if (!data || !sample || !grid) return;
    for (std::size_t i = 0; i < data->StationList.size(); ++i) {
        const StationListClass& stop = data->StationList[i];
        CityClass* station = stop.city.get();
        // A stop without a city gets no row, but i still advances, which keeps the later stops
        // matched to their timerData entries.
        if (!station) continue;
        DriverConformationCard* row = DrivePages::addStopRow(*sample, *grid, i, *station);
        engine::Object* copy = &row->object();
        if (engine::Text* t = row->Info.get()) {
            t->object().setActive(true);
            t->text = "---";
        }
        engine::Toggle* tick = row->selection.get();
        if (tick) {
            tick->object().setActive(false);
            // Set without notifying, so filling the row does not run the toggle's change handlers.
            // It has to come before row->ticked() is passed to compute.
            tick->setIsOnWithoutNotify(stop.stopState != StopState::skip);
        }
        for (engine::Text* t : {row->arrivalTime.get(), row->depatureTime.get()})
            if (t) t->text = "---";
        stopRoutesButton.push_back(row);
        // The waiting time and id are stored before compute is given this entry further down.
        // Stops beyond the end of timerData keep the "---" placeholders.
        if (i < data->timerData.size()) {
            data->timerData[i].WaitingTime = StopTimetable::drawWait();
            data->timerData[i].id = static_cast<float>(station->stationid);
        }
        // Matched by station id, not by position. On a route that starts and ends at the same
        // station both flags hold for each of the two rows, and i == 0 decides which is called
        // "Origin".
        const bool origin = station->stationid == data->starting_station;
        const bool destination = station->stationid == data->ending_station;
        if (origin || destination) {
            if (engine::Text* t = row->Info.get()) t->text = i == 0 ? "Origin" : "Destination";
        } else {
            // Skipped stops are numbered too. The origin is not, so the third row of a plain route
            // is named "2 . " and the city in capitals.
            no_Of_Stops += 1;
            copy->name = std::to_string(no_Of_Stops) + " . " + engine::upperCase(station->cityName());
            if (tick) tick->interactable = false;
        }
        if (i < data->timerData.size()) {
            const StopTimetable::RowTimes times =
                StopTimetable::compute(data->timerData[i], previousDepatureTime, data->timer, row->ticked(),
                                       station->stationid, i == 0 && origin, i != 0 && destination);
            if (engine::Text* t = row->arrivalTime.get()) t->text = times.arrival;
            if (engine::Text* t = row->depatureTime.get()) t->text = times.departure;
        }
    }
}

void CareerConfirmationScreenController::StatusCheck() {
    CareerScreenController* career = CareerScreenController::instance();
    const bool reward = career && career->currentScenario && career->currentScenario->isRewards;
    if (engine::Text* status = begin.status.get()) status->text = reward ? "WATCH AD TO PLAY" : "BEGIN";
    // The video is requested whether or not this trip needs one; only the button text depends on
    // the reward flag.
    if (loadRewardedVideo)
        loadRewardedVideo();
    else
        engine::log::debug("career: a rewarded video is asked for (no advertisement is connected)");
}

void CareerConfirmationScreenController::ClearAgendas() {
    if (engine::Object* layout = ObjectiveLayout.get())
        for (engine::Object* child : layout->children()) {
            child->setActive(false);
            child->destroy();
        }
    // The list points at the cards just destroyed, so it has to be emptied together with them.
    objectiveList.clear();
}

// The scenario is taken by value: the coroutine then holds its own share and the objectives stay
// alive even if currentScenario changes. A null scenario only clears the old cards.
engine::Routine CareerConfirmationScreenController::ArrangeAgendas(std::shared_ptr<SimulationData> scenario) {
    ClearAgendas();
    ObjectiveClass* sample = ObjectiveSample.get();
    engine::Object* layout = ObjectiveLayout.get();
    CareerScreenController* career = CareerScreenController::instance();
    const AgendaController* icons = career ? career->agendaController.get() : nullptr;
    if (scenario && sample && layout)
        for (const auto& agenda : *scenario->activeAgendas) {
            engine::Object* copy = world().instantiate(sample->object(), layout);
            copy->setActive(true);
            copy->transform.localScale = glm::vec3(1.0f);
            auto* card = copy->getComponent<ObjectiveClass>();
            // A negative icon number turns into a huge unsigned one, so the single upper bound
            // check below also catches it and an empty path is passed.
            const auto iconIndex = static_cast<std::size_t>(agenda->icon);
            DrivePages::showPicture(card->icon.get(), icons && iconIndex < icons->icon.size()
                                                          ? icons->icon[iconIndex]
                                                          : std::string());
            if (engine::Text* t = card->objectiveName.get()) t->text = agenda->title.value_or("");
            card->agendaType = agenda->agendaName;
            if (engine::Text* t = card->objectiveDescription.get()) t->text = withoutTags(agenda->describe());
            UIManager::show(card->status, false);
            objectiveList.push_back(card);
        }
    // The cards are all built before this point, in one go; the wait is the routine's only
    // suspension.
    co_await engine::nextFrame();
}

engine::Routine CareerConfirmationScreenController::NextPageButton() {
    engine::RectTransform* container = Container.get();
    if (!container) co_return;
    // The start is read once, so each step is a straight blend from it: at t = 0.25 the container
    // has covered a quarter of the way. The slide takes about 1 / kSlideSpeed seconds at any frame
    // rate.
    const float x0 = container->anchoredPosition.x;
    float t = 0.0f;
    while (t < 1.0f) {
        container->anchoredPosition = {x0 + (kSlideTarget - x0) * t, 0.0f};
        t += kSlideSpeed * engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    // The step that takes t to 1 or beyond ends the loop before it is drawn, so the exact end
    // position is set here.
    container->anchoredPosition = {kSlideTarget, 0.0f};
}

// onNextButtonPressed does not call this, so the timetable and the stop list it has prepared are
// still there when the scene opens.
void CareerConfirmationScreenController::onClose() {
    if (AllAssetManager* c = catalogue()) c->CityList_Route.clear();
    if (GameData* data = Game::gameData.get()) {
        data->timerData.clear();
        data->StationList.clear();
    }
}

void CareerConfirmationScreenController::onBackButtonPressed() {
    onClose();
}

void CareerConfirmationScreenController::update() {
    // While an advertisement shows, the back key is its panel's.
    if (engine::Input::of(world()).getKeyDown(engine::Key::Escape) && !engine::Ads::current().onShow())
        onBackButtonPressed();
}

void CareerConfirmationScreenController::onNextButtonPressed() {
    GameData* data = Game::gameData.get();
    CareerScreenController* career = CareerScreenController::instance();
    if (!data || !career || !career->currentScenario) return;
    const bool reward = career->currentScenario->isRewards;
    // A second press on a plain trip is ignored, so the drive is not counted or opened twice. On a
    // reward trip it skips the preparation and asks for the video again.
    if (begun_ && !reward) return;
    if (!begun_) {
        begun_ = true;
        MainController::AnalyticsScreen("Career", "GameStart");
        Game::gamemode = GameMode::career_mode;
        // Comes before careerData and number_of_cars are set, so it cannot undo them. The ids, the
        // stop list and activeAgendas are read afterwards, so ClearData must leave those alone.
        data->ClearData();
        if (MainController::playerHistory) {
            MainController::playerHistory->MostUsedTrain(data->engine_id);
            MainController::playerHistory->MostUsedStation(data->stationid);
        }
        data->careerData = career->currentScenario;
        data->number_of_cars = engine::Random::range(4, 10);
        CareerGeneration::saveCareer();
        // The train already stands at the origin, so StationList begins with the next stop: A, B,
        // C becomes B, C. stationid still starts with A.
        if (!data->StationList.empty()) data->StationList.erase(data->StationList.begin());
        for (const auto& agenda : *data->activeAgendas) agenda->agendaStatus = AgendaStatus::incomplete;
        std::string ids;
        for (int id : data->stationid) ids += " " + std::to_string(id);
        engine::log::debug("career drive starts: level " +
                           std::to_string(career->currentScenario->no_of_Level) + ", stops" + ids +
                           ", locomotive " + std::to_string(data->engine_id) + ", " +
                           std::to_string(data->activeAgendas->size()) + " objectives");
    }
    if (reward) {
        if (showRewardedVideo)
            showRewardedVideo();
        else
            engine::log::debug("career: the rewarded video is asked for (no advertisement is connected)");
        // The scene stays closed and the trip uncounted until rewardedTripStart runs; with no
        // video function connected, a press only writes the log line.
        return;
    }
    MainController::gameplayed += 1;
    openDrive();
}

// Relies on onNextButtonPressed having set careerData, and does nothing without it.
void CareerConfirmationScreenController::rewardedTripStart() {
    GameData* data = Game::gameData.get();
    if (!data || !data->careerData) return;
    // Cleared and saved before the scene opens, so the trip is stored as unlocked and does not ask
    // for the video again.
    data->careerData->isRewards = false;
    CareerGeneration::saveCareer();
    MainController::gameplayed += 1;
    openDrive();
}
