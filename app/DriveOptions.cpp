/*
 * Turns the drive options of the command line into a running trip and a verdict at the end. The
 * options are parsed into a record, which startDrive hands to a session object in the world. That
 * object's update goes through stages: it waits for the menu, fills the scenario and opens scene
 * 2, then logs the weather, the train, its path and the signals ahead. The flags, the failure text
 * and the event lines it gathers are what finishDrive reads for the summary and exit status, so
 * startDrive has to come first.
 */
#include "app/DriveOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "app/RunLog.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/CoachClass.h"
#include "game/core/CoachInfo.h"
#include "game/core/EngineClass.h"
#include "game/core/EngineInfo.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/Routeinfo.h"
#include "game/core/TimeData.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/MenuController.h"
#include "game/menus/StopTimetable.h"
#include "game/menus/UIManager.h"
#include "game/presentation/BoundsController.h"
#include "game/presentation/Lightning.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/scenes/InputController.h"
#include "game/track/SignalController.h"
#include "game/track/TrackItem.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainSoundManager.h"

namespace app {

namespace {

// The whole text must be a number: "12x" stops at the x, so ptr is not end and the answer is
// false, though out then already holds 12. Empty text, leading blanks, a leading plus sign and a
// value too large for int fail too. A minus sign passes, so callers that need a positive id check
// for that themselves.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An hour of the day: a number from 0 up to (not including) 24.
bool parseHour(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    // from_chars also reads "nan" and "inf". Both are refused by the range test, since a
    // comparison with NaN is false. 23.99 passes and 24 does not. On a refusal out may still have
    // been written.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0.0f && out < 24.0f;
}

// Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
// test. A single dash does not count: "-5" is taken as a value, not as the next option.
bool isOption(const std::string& s) {
    return s.rfind("--", 0) == 0;
}

// The drive: waits for the main menu, sets the trip up, opens the driving scene and logs it.
class DriveSession : public engine::Component {
    ENGINE_COMPONENT(DriveSession)
  public:
    // Filled in by startDrive after the component is added. Its objectives are shared pointers,
    // which is why fillScenario copies them before the drive changes their status.
    DriveOptions drive;
    // Set either by begin or when update notices a menu drive in scene 2; it does not go back to
    // false. finishDrive uses it to tell a run with a menu drive from one with no drive.
    bool started = false;
    bool listOnly = false;  // --list: print the catalogue once the menu is open, then quit
    bool listed = false;
    double startedAt = -1;  // game time at which the drive began; -1 before
    // Set when the player's point is first seen and kept even if that point goes away later, so
    // the summary tells whether a train was ever built.
    bool trainBuilt = false;
    // Set by reportPath, for a half path as well as a full one. Signals ahead are not logged
    // before it is set.
    bool pathFound = false;
    // Empty while nothing has gone wrong. It holds either the reason begin refused the trip or a
    // copy of Game::failure; once set, update reports nothing more and finishDrive returns 1.
    std::string failure;
    std::vector<std::string> events;  // the drive's log, in order
    engine::Ref<TrainPathFinder> watchedPlanner;
    // The signal and the state last logged by watchNextSignal, which writes a line when either of
    // them differs.
    engine::Ref<SignalController> watchedSignal;
    int watchedState = -1;

    void update() override {
        if (listOnly) {
            // listed limits the catalogue to one printing should update run again after the quit
            // is asked for. It also tells finishDrive that the listing succeeded.
            if (!listed && menuOpen()) {
                listed = true;
                printCatalogue();
                world().quit(0);
            }
            return;
        }
        if (!started) {
            if (!failure.empty()) return;  // refused: said once, in the summary too
            if (!drive.enabled) {
                // A drive the player set up in the menus: reported from its scene on.
                if (world().activeScene() == 2 && Game::gameData) {
                    started = true;
                    startedAt = engine::Time::time();
                    note(tripText(*Game::gameData) + " (set up in the menus)");
                }
            } else if (menuOpen()) {
                // begin leaves either started or failure set, and both are tested above, so it is
                // not called a second time.
                begin();
            }
            return;
        }
        if (!failure.empty()) return;
        // Looked at before the player's point, so a failure that keeps the train from being built
        // is still logged.
        if (!Game::failure.empty()) {
            failure = Game::failure;
            note("drive failed: " + failure);
            return;
        }
        // Comes before the test for the player's point, so the weather is logged even while there
        // is no train yet.
        watchWeather();
        engine::Object* point = Game::player.get();
        if (!point) return;
        auto* train = point->getComponent<TrainController>();
        if (!trainBuilt) {
            trainBuilt = true;
            reportTrain(*point, train);
        }
        // Null when the point has no TrainController or its path finder is of another type. The
        // train is then reported, but no path or signal is.
        auto* planner = train ? dynamic_cast<TrainPathFinder*>(train->pathFinder.get()) : nullptr;
        if (!planner) return;
        // Subscribes once per planner: without this test a handler would be added on each update
        // and the same path logged many times over. A planner that replaces the first is picked up
        // here as well.
        if (planner != watchedPlanner.get()) {
            // Reported once the aspects along the new path are set.
            watchedPlanner = planner;
            // The handler goes through the watchedPlanner reference rather than a captured raw
            // pointer, and checks selected_path because reportPath dereferences it unchecked.
            planner->pathFoundEvent.subscribe(this, [this] {
                if (TrainPathFinder* p = watchedPlanner.get(); p && p->selected_path) reportPath(*p);
            });
        }
        // Held back until a path has been reported, so that the log shows the path before the
        // signals met along it.
        if (pathFound) watchNextSignal(*planner);
    }

    template <class V>
    void fields(V&) {}

    // The weather once set up, the clock value at which the night lights came on, the flashes.
    engine::Ref<WeatherInitialiser> watchedWeather;
    bool nightLightsNoted = false;
    // Follows the chain from the weather to the lightning component and gives 0 when a link is
    // missing. A 0 can therefore mean that there is no lightning at all, not just that none has
    // struck.
    int lightningFlashes() const {
        const WeatherInitialiser* w = watchedWeather.get();
        const LightingController* lighting = w ? w->lightingController.get() : nullptr;
        const engine::Object* thunder = lighting ? lighting->thunderLight.get() : nullptr;
        const Lightning* lightning = thunder ? thunder->getComponent<Lightning>() : nullptr;
        return lightning ? lightning->flashes : 0;
    }
    void watchWeather() {
        if (!watchedWeather) {
            InputController* controllers = Game::inputController.get();
            WeatherInitialiser* w = controllers ? controllers->weatherInitialiser.get() : nullptr;
            // Tried again on the next update until the weather is set up; before that its
            // timeOfDay is not taken for the log.
            if (!w || !w->initialised) return;
            watchedWeather = w;
            const GameData* data = Game::gameData.get();
            // Without a scenario record the weather counts as value 0, and a value that has no
            // name is shown as "Clear" below.
            const std::string_view name = engine::enumName(static_cast<Weather>(data ? data->weather : 0));
            char at[96];
            const std::string_view shown = name.empty() ? std::string_view("Clear") : name;
            // A string_view need not end in a zero byte, so its length is passed through %.*s,
            // which takes an int.
            std::snprintf(at, sizeof at, "weather %.*s from hour %.2f", static_cast<int>(shown.size()),
                          shown.data(), w->timeOfDay);
            note(at);
            // Each zone the main camera enters or leaves from now on.
            BoundsController::StateEvent.subscribe(this, [this](boundState state) {
                note("camera zone " + std::string(engine::enumName(state)));
            });
        }
        // watchedWeather is set by now, either on an earlier update or just above. The flag keeps
        // the line to the first time the lights are found on.
        if (!nightLightsNoted && watchedWeather->nightLightsOn()) {
            nightLightsNoted = true;
            char at[64];
            std::snprintf(at, sizeof at, "night lights on at clock %.6f", watchedWeather->timeOfDay);
            note(at);
        }
    }

    // Stamps the text with game time, so 12.5 seconds gives "[  12.50 s] " before it. The line
    // goes to the debug log at once and is also kept in events, which finishDrive prints after the
    // run.
    void note(const std::string& text) {
        char at[32];
        std::snprintf(at, sizeof at, "[%7.2f s] ", engine::Time::time());
        const std::string line = at + text;
        events.push_back(line);
        engine::log::debug("drive: " + line);
    }

  private:
    // Beyond the menu being on screen, this makes sure that the scenario record and the asset
    // catalogue exist and the permits are loaded. begin, fillScenario and printCatalogue
    // dereference the record or the catalogue without a check of their own, so they must not be
    // called before this is true.
    static bool menuOpen() {
        UIManager* ui = MenuController::ui_manager.get();
        PermitController* permits = MainController::permitController.get();
        return ui && ui->screenShown() && permits && permits->loaded && Game::gameData &&
               MainController::allAssetManager;
    }

    void begin() {
        std::string error;
        if (!fillScenario(error)) {
            failure = error;
            note("drive not started: " + error);
            world().quit(1);  // nothing to drive: the run ends with the reason
            return;
        }
        // Set before the scene is opened, so the next update goes on to watch the drive instead of
        // waiting for the menu again.
        started = true;
        startedAt = engine::Time::time();
        note(tripText(*Game::gameData));
        // Both branches open scene 2, the same scene by which update recognises a drive set up in
        // the menus.
        if (DynamicLoad* load = MainController::dynamicLoad.get()) {
            load->OpenScene(2);
        } else {
            world().loadScene(2);
        }
    }

    // Gives for example "route 1 from 3 to 7 (stops 3 5 7), locomotive 2, coaches 4 x 7", the last
    // pair being the coach set and the number of cars. The coach id reads -1 when fillScenario set
    // up a fixed set. begin has to fill the record before calling this.
    static std::string tripText(const GameData& data) {
        std::ostringstream text;
        text << "route " << data.route_id << " from " << data.starting_station << " to "
             << data.ending_station << " (stops";
        for (int id : data.stationid) text << ' ' << id;
        text << "), locomotive " << data.engine_id << ", coaches " << data.coach_id << " x "
             << data.number_of_cars;
        return text.str();
    }

    // What the free-drive pages write into the scenario record, then the confirmation page's own
    // steps: the stop states, the timetable with every stop ticked, and Begin's.
    bool fillScenario(std::string& error) {
        // The tests down to the coach set come before the first write, so a trip refused there
        // leaves the record as it was. The two later refusals leave it partly filled, and begin
        // then ends the run.
        GameData& data = *Game::gameData;
        AllAssetManager& catalogue = *MainController::allAssetManager;
        // The route's first and last stations.
        std::vector<CityClass*> stations;
        for (CityClass* c : catalogue.GetCityClassesFromRouteId(drive.route, false))
            if (!c->isJunction()) stations.push_back(c);
        // Junctions were left out above, so the defaults taken from the two ends of this list are
        // stations. The test also keeps front and back from being called on an empty list.
        if (stations.empty()) {
            error = "route " + std::to_string(drive.route) + " has no stations";
            return false;
        }
        // Either end may be left at 0 by itself: 1:0:7 runs from the first station of route 1 to
        // station 7.
        const int from = drive.from ? drive.from : stations.front()->stationid;
        const int to = drive.to ? drive.to : stations.back()->stationid;
        CityClass* origin = catalogue.GetCityClassFromID(from);
        CityClass* destination = catalogue.GetCityClassFromID(to);
        // Equal ends are refused as well, which covers a route with a single station when both
        // ends are left at their defaults.
        if (!origin || !destination || from == to) {
            error = "no trip from station " + std::to_string(from) + " to station " + std::to_string(to);
            return false;
        }
        // Locomotive and coaches: the catalogue's first ones unless given.
        int loco = drive.loco;
        // If the catalogue has no usable first entry the id stays 0, and the lookup that follows
        // decides whether the trip is refused.
        if (!loco)
            if (auto* engines = catalogue.info<EngineInfo>(AssetBundleType::engine);
                engines && !engines->engineClass.empty() && engines->engineClass.front())
                if (auto* e = engines->engineClass.front()->getComponent<AssetBundleClass>()) loco = e->id;
        const EngineClass* engine = catalogue.GetRecordFromID<EngineClass>(loco);
        if (!engine) {
            error = "locomotive " + std::to_string(loco) + " is not in the catalogue";
            return false;
        }
        int coach = drive.coach;
        if (!coach)
            if (auto* coaches = catalogue.info<CoachInfo>(AssetBundleType::coach);
                coaches && !coaches->coachClass.empty() && coaches->coachClass.front())
                if (auto* e = coaches->coachClass.front()->getComponent<AssetBundleClass>()) coach = e->id;
        // With a mixable locomotive the coach set is chosen separately; any other formation is a
        // fixed set, for which the coach id is ignored.
        const bool mixable = engine->formationType == FormationType::mixable;
        const CoachClass* coachRecord = catalogue.GetRecordFromID<CoachClass>(coach);
        // Tests drive.coach, not coach: the default picked above must not cause a refusal, just
        // one given with --coach.
        if (!mixable && drive.coach) {
            error = "locomotive " + std::to_string(loco) + " runs as a fixed set and takes no --coach";
            return false;
        }
        if (mixable && !coachRecord) {
            error = "coach set " + std::to_string(coach) + " is not in the catalogue";
            return false;
        }

        // The set-up pages.
        data.engine_id = loco;
        data.coach_id = mixable ? coach : -1;
        data.payloadId = 0;
        data.starting_station = from;
        data.ending_station = to;
        data.StartingStation = origin;
        data.EndingStation = destination;
        data.weather = drive.weather;
        data.timer = drive.hour;
        data._tripType = TripType::singleTrip;
        data.StationList.clear();
        data.stationid.clear();
        const std::vector<CityClass*> cities = catalogue.GetInBetweenCityClass(from, to);
        // A trip needs both of its ends in this list. The error text further down also reads
        // cities[1], which relies on this test.
        if (cities.size() < 2) {
            error = "no way from station " + std::to_string(from) + " to station " + std::to_string(to);
            return false;
        }
        // The list must be in place before markStopStates is handed the record; the states start
        // as none.
        for (CityClass* c : cities) data.StationList.push_back({engine::Ref<CityClass>(c), StopState::none});

        // The confirmation page.
        Game::next_station_index = 0;
        // Applies to a goods set on a mixable locomotive. Otherwise number_of_cars keeps the value
        // the record already had.
        if (mixable && coachRecord->coachType == CoachType::Goods) data.number_of_cars = 7;
        data.is_DoubleEngine = false;
        data.is_OnlyEngine = false;
        MapDirection previous;
        DriveConfirmationController::markStopStates(data, previous);
        catalogue.TraverseTimeTravelCity(data);
        float previousDeparture = 0.0f;
        // Bounded by both lists, because i indexes timerData and cities alike.
        for (std::size_t i = 0; i < data.timerData.size() && i < cities.size(); ++i) {
            TimerData& t = data.timerData[i];
            t.WaitingTime = StopTimetable::drawWait();
            // The true stands for the ticked stop, and the last two arguments mark the first and
            // the last stop. With three cities, i = 0 passes true and false, i = 1 false twice, i
            // = 2 false and true.
            StopTimetable::compute(t, previousDeparture, data.timer, true, cities[i]->stationid, i == 0,
                                   i + 1 == cities.size());
        }
        // Begin.
        if (!DriveConfirmationController::startTrip(data, cities, {})) {
            error = "no route links stations " + std::to_string(from) + " and " +
                    std::to_string(cities[1]->stationid);
            return false;
        }
        data.ClearData();
        Game::gamemode = drive.career ? GameMode::career_mode : GameMode::custom_mode;
        MainController::lastPlayedCareer = false;
        // The career confirmation's objectives, each a fresh copy.
        data.activeAgendas->clear();
        // The list was emptied for a free drive too, so no objectives of an earlier trip stay
        // behind. The copies start as incomplete whatever status the file gave, and the ones in
        // drive.objectives are left unchanged.
        for (const auto& objective : drive.objectives) {
            auto copy = objective->copy();
            copy->agendaStatus = AgendaStatus::incomplete;
            data.activeAgendas->push_back(copy);
        }
        return true;
    }

    // The ids --drive, --loco and --coach take, with the names a player sees in the menus.
    static void printCatalogue() {
        AllAssetManager& catalogue = *MainController::allAssetManager;
        std::printf("routes (--drive ROUTE:FROM:TO):\n");
        if (Routeinfo* routes = catalogue.routeInfo())
            for (std::size_t id = 0; id < routes->routeClass.size(); ++id) {
                // The position in routeClass is the route's id, so an empty slot is skipped
                // without shifting the ids after it.
                const RouteClass* route = routes->routeClass[id].get();
                if (!route) continue;
                std::printf("  %zu %s, stations:", id, route->name.c_str());
                for (CityClass* c : catalogue.GetCityClassesFromRouteId(static_cast<int>(id), false))
                    if (!c->isJunction()) std::printf(" %d %s;", c->stationid, c->cityName().c_str());
                std::printf("\n");
            }
        // The ids come from the AssetBundleClass component, the same place fillScenario takes its
        // defaults from. Records without that component are left out. The note on fixed sets
        // matches the refusal of --coach there.
        std::printf("locomotives (--loco ID):\n");
        if (auto* engines = catalogue.info<EngineInfo>(AssetBundleType::engine))
            for (const auto& e : engines->engineClass)
                if (const EngineClass* record = e.get())
                    if (auto* entry = record->getComponent<AssetBundleClass>())
                        std::printf("  %d %s%s\n", entry->id, record->nameValue.c_str(),
                                    record->formationType == FormationType::mixable
                                        ? ""
                                        : " (a fixed set: no --coach)");
        std::printf("coach sets (--coach ID):\n");
        if (auto* coaches = catalogue.info<CoachInfo>(AssetBundleType::coach))
            for (const auto& c : coaches->coachClass)
                if (const CoachClass* record = c.get())
                    if (auto* entry = record->getComponent<AssetBundleClass>())
                        std::printf("  %d %s\n", entry->id, record->nameValue.c_str());
        // Pushes the list out of the buffer before update asks the world to quit.
        std::fflush(stdout);
    }

    // Copes with missing parts: no current station gives "(unknown platform)", no TrainData gives
    // 0 vehicles, and without a controller the destination is left out.
    void reportTrain(engine::Object& point, TrainController* train) {
        std::ostringstream text;
        text << "train built at ";
        if (TrackItem* start = Game::currentStation.get()) {
            text << start->object().name;
        } else {
            text << "(unknown platform)";
        }
        const auto* data = point.getComponent<TrainData>();
        text << " with " << (data ? data->TrainPattern.size() : 0) << " vehicles";
        if (train) text << ", bound for station " << train->target_station;
        note(text.str());
    }

    // Needs a planner whose selected_path is set; the event handler in update checks that before
    // calling.
    void reportPath(TrainPathFinder& planner) {
        const PathType& path = *planner.selected_path;
        std::ostringstream text;
        // Reads pathFound before setting it, so the first report says "path found" and later ones
        // "new path". Swapping these two lines would lose the difference.
        text << (pathFound ? "new path: " : "path found: ");
        pathFound = true;
        text << path.count() << " items, "
             << (planner.completion_state == PathCompletionState::full_path ? "full" : "half") << ", ends at "
             << (path.lastItem() ? path.lastItem()->object().name : std::string("?"));
        note(text.str());
        int signals = 0;
        for (const auto& r : path.path) {
            TrackItem* item = r.get();
            if (!item || item->trackItemType != TrackItemType::Signal) continue;
            // Counted by item type, before the controller is looked for. A signal item without a
            // controller gets no line of its own, yet it still prevents the "no signal on the
            // path" note.
            ++signals;
            if (auto* s = item->getComponent<SignalController>())
                note("signal on the path: " + item->object().name + " " + signalStateName(s->state()));
        }
        if (signals == 0) note("no signal on the path");
    }

    void watchNextSignal(TrainPathFinder& planner) {
        TrackItem* item = planner.getNextSignalItem();
        auto* signal = item ? item->getComponent<SignalController>() : nullptr;
        // With no signal ahead the remembered pair stays as it is, so the same signal coming back
        // in the same state is not logged again.
        if (!signal) return;
        const int state = static_cast<int>(signal->state());
        if (signal == watchedSignal.get() && state == watchedState) return;
        watchedSignal = signal;
        watchedState = state;
        note("next signal " + item->object().name + " shows " + signalStateName(signal->state()));
    }
};

// Finds the session by the object name startDrive gives it, so the two names must stay the same.
// Null when the object or its component is not there.
DriveSession* sessionOf(engine::World& world) {
    engine::Object* o = world.find("DriveSession");
    return o ? o->getComponent<DriveSession>() : nullptr;
}

}  // namespace

// The weather names stand here and again in the error text of takeDriveOptions; a change to one
// needs the other changed too.
std::string driveUsage() {
    return "  --drive [ROUTE:FROM:TO]  start a drive without the menus (default: route 1, first to last\n"
           "                 station); with --loco ID and --coach ID for the train, --weather NAME\n"
           "                 (Clear, Overcast, Rain, Thunderstorm, Fog, Snow) and --hour H\n"
           "                 (from 0 up to, not including, 24: 8.5 is half past eight)\n"
           "  --objectives FILE  with --drive: a career drive with the objectives of FILE (a JSON list)\n";
}

namespace {
// An enumeration field given by name becomes its number; a number stays as it is.
template <class E>
std::optional<std::string> enumByName(nlohmann::json& entry, const char* field) {
    // Works on the entry in place, so it has to run before readJson reads the fields as numbers. A
    // field that is absent or not a string is left for readJson to deal with, and an unknown name
    // gives an error text.
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    E value{};
    if (!engine::enumFromName(it->get<std::string>(), value))
        return std::string(field) + ": no value named \"" + it->get<std::string>() + "\"";
    *it = static_cast<int>(value);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> readObjectives(const std::string& text,
                                          std::vector<std::shared_ptr<Agenda>>& out) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested on the next line.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded()) return "not JSON";
    if (!list.is_array()) return "expected a list of objectives";
    // Reached once the text is known to be a list, so an earlier error leaves out untouched. An
    // error in a later entry leaves the entries read before it in out.
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        nlohmann::json& entry = list[i];
        const std::string where = "objective " + std::to_string(i + 1) + ": ";
        if (!entry.is_object()) return where + "expected an object";
        if (auto e = enumByName<AgendaType>(entry, "agendaName")) return where + *e;
        if (auto e = enumByName<ScoreLevel>(entry, "_agendaCategoryScoreType")) return where + *e;
        if (auto e = enumByName<AgendaStatus>(entry, "agendaStatus")) return where + *e;
        auto agenda = std::make_shared<Agenda>();
        if (engine::Status read = engine::readJson(entry, *agenda); !read) return where + read.error();
        // enumByName lets numbers through unchecked, so the range is tested here. PayloadSpeed
        // serves as the upper bound: a type added after it in the enumeration would be refused
        // until this line changes.
        const int type = static_cast<int>(agenda->agendaName);
        if (type < 0 || type > static_cast<int>(AgendaType::PayloadSpeed))
            return where + "agendaName " + std::to_string(type) + " is no objective";
        // Refuses an infinite target as well as NaN.
        if (!std::isfinite(agenda->numbericalTarget)) return where + "numbericalTarget is not a number";
        out.push_back(agenda);
    }
    return std::nullopt;
}

std::optional<std::string> takeDriveOptions(Options& options, DriveOptions& out) {
    std::vector<std::string> kept;
    const auto& rest = options.rest;
    // Weather and hour need a flag of their own, since --weather Clear or --hour 8 gives the same
    // values as the defaults. A given locomotive or coach id is above 0 and shows by itself.
    bool weatherOrHourGiven = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--drive") {
            out.enabled = true;
            // The value is optional: in "--drive --loco 3" the next argument is an option, so the
            // route and stations keep their defaults.
            if (i + 1 < rest.size() && !isOption(rest[i + 1])) {
                const std::string& value = rest[++i];
                int parts[3] = {0, 0, 0};
                std::size_t start = 0;
                for (int k = 0; k < 3; ++k) {
                    const std::size_t colon = value.find(':', start);
                    const bool last = k == 2;
                    // The first two pieces must end at a colon and the third must not have one
                    // after it. For 1:3:7 the colons are at 1 and 3, giving "1", "3" and "7" with
                    // start at 0, 2 and 4. 1:3 fails at the second piece, 1:3:7:9 at the third.
                    if (last != (colon == std::string::npos))
                        return "--drive takes ROUTE:FROM:TO (three whole numbers), not " + value;
                    const std::string piece = value.substr(start, last ? std::string::npos : colon - start);
                    if (!parseInt(piece, parts[k])) return "--drive takes ROUTE:FROM:TO, not " + value;
                    start = colon + 1;
                }
                // Copied over once the three pieces have parsed, so a malformed value leaves the
                // route and stations in out alone.
                out.route = parts[0];
                out.from = parts[1];
                out.to = parts[2];
            }
        } else if (arg == "--objectives") {
            if (i + 1 >= rest.size() || isOption(rest[i + 1])) return "--objectives needs a file";
            const std::string file = rest[++i];
            // The file is read while the arguments are parsed, so a bad list is reported before
            // startDrive is given the options.
            auto text = engine::Files::readText(file);
            if (!text) return "--objectives: " + text.error();
            if (auto error = readObjectives(text.value(), out.objectives))
                return "--objectives " + file + ": " + *error;
            // Set even for an empty list, which makes a career drive with no objectives.
            out.career = true;
        } else if (arg == "--loco" || arg == "--coach") {
            int id = 0;
            // 0 is refused because in DriveOptions it means the catalogue's first entry.
            if (i + 1 >= rest.size() || !parseInt(rest[i + 1], id) || id <= 0)
                return arg + " needs a catalogue id";
            ++i;
            (arg == "--loco" ? out.loco : out.coach) = id;
        } else if (arg == "--weather") {
            Weather w{};
            if (i + 1 >= rest.size() || !engine::enumFromName(rest[i + 1], w))
                return "--weather needs one of Clear, Overcast, Rain, Thunderstorm, Fog, Snow";
            out.weather = static_cast<int>(w);
            weatherOrHourGiven = true;
            ++i;
        } else if (arg == "--hour") {
            float h = -1.0f;
            if (i + 1 >= rest.size() || !parseHour(rest[i + 1], h))
                return "--hour needs an hour from 0 up to 24";
            out.hour = h;
            weatherOrHourGiven = true;
            ++i;
        } else {
            // Arguments not known here are passed on in their order for the caller to handle.
            kept.push_back(arg);
        }
    }
    // Tested after the loop, so --drive may stand before or after the options that depend on it.
    if (!out.enabled && (out.loco || out.coach || weatherOrHourGiven || out.career))
        return "--loco, --coach, --weather, --hour and --objectives go with --drive";
    // Replaced at the very end: rest refers to this same vector during the loop, and an error
    // return leaves it as it was.
    options.rest = std::move(kept);
    return std::nullopt;
}

void startDrive(engine::World& world, const DriveOptions& drive, Options& options) {
    // A negative frame count or number of minutes means that no limit was given. Without this a
    // headless drive would have no limit of its own, and limits the user did give are left alone.
    if (drive.enabled && options.headless && options.frames < 0 && options.gameMinutes < 0)
        options.gameMinutes = 2.0;
    engine::Object* holder = world.createObject("DriveSession");
    // Opening scene 2 replaces the menu scene, and the session has to live through that to watch
    // the drive and keep its events for finishDrive.
    holder->dontDestroyOnLoad();
    auto* session = holder->addComponent<DriveSession>();
    session->drive = drive;
    session->listOnly = options.list;
}

double driveStartedAt(engine::World& world) {
    const DriveSession* session = sessionOf(world);
    return session ? session->startedAt : -1.0;
}

// The player's train sound, while the drive has one.
const TrainSoundManager* playerSound() {
    const PlayerTrainManager* player = Game::playerTrainManager.get();
    return player ? player->soundManager.get() : nullptr;
}

int finishDrive(engine::World& world) {
    DriveSession* session = sessionOf(world);
    // A --list run is judged by the listing alone. If the run ended before the menu opened, listed
    // is still false and the exit status is 1.
    if (session && session->listOnly) {
        if (session->listed) return 0;
        std::fprintf(stderr, "velmora: --list: the catalogue did not load\n");
        return 1;
    }
    if (!session || (!session->drive.enabled && !session->started)) return 0;
    // The three conditions must hold together: a failure after the path was found still gives exit
    // status 1.
    const bool ok = session->trainBuilt && session->pathFound && session->failure.empty();
    std::string summary = "drive summary: ";
    summary += session->started ? "started" : "not started";
    summary += session->trainBuilt ? ", train built" : ", no train";
    summary += session->pathFound ? ", first path found" : ", no path";
    if (!session->failure.empty()) summary += ", failed: " + session->failure;
    if (const GameData* data = Game::gameData.get(); data && session->trainBuilt)
        summary += ", clock at " + TimeData::formatClock(data->timer, ":");
    if (session->trainBuilt) {
        // In the unit the settings show, as the speed lines of the log.
        const PlayerTrainManager* player = Game::playerTrainManager.get();
        // A unit range of 2 selects km/h and doubles speedData: 60 is written as 120 km/h, or as
        // 60 mph with another range. With no player manager left, km/h is used.
        const bool kmh = !player || player->speed_unitRange == 2.0f;
        summary += ", top speed " + std::to_string(PlayerTrainManager::speedData * (kmh ? 2 : 1)) +
                   (kmh ? " km/h" : " mph");
    }
    if (session->watchedWeather)
        summary += ", lightning flashes " + std::to_string(session->lightningFlashes());
    if (const GameData* data = Game::gameData.get(); data && Game::gamemode == GameMode::career_mode) {
        // Counts the completed objectives itself and prints the record's own agendaCompletedCount
        // beside the result, so a difference between the two shows up in the summary.
        int met = 0;
        for (const auto& objective : *data->activeAgendas)
            if (objective && objective->agendaStatus == AgendaStatus::complete) ++met;
        summary += ", objectives met " + std::to_string(met) + " of " +
                   std::to_string(data->activeAgendas->size()) + " (counted " +
                   std::to_string(data->agendaCompletedCount) + ")";
    }
    // The manager may be gone by the end of the run; the sound figures are then left out of the
    // summary.
    if (const TrainSoundManager* sound = playerSound(); sound && session->trainBuilt)
        summary += ", clatters played " + std::to_string(sound->clattersPlayed()) +
                   ", most coach sounds at once " + std::to_string(sound->mostCoachesActive());
    std::printf("%s\n", summary.c_str());
    addToRunLog(summary);
    // The events went to the debug log as they happened. They are repeated here, indented under
    // the summary, on standard output and in the run log.
    for (const std::string& line : session->events) {
        std::printf("  %s\n", line.c_str());
        addToRunLog("  " + line);
    }
    return ok ? 0 : 1;
}

}  // namespace app
