/*
 * Lists the pending scenarios as buttons, applies the chosen one to the next drive and animates
 * its path over the map dots. Opening starts a routine that slides the container back to 0 and
 * then rebuilds the buttons, which ends by selecting the stored scenario. A selection runs through
 * SetScenario: the scenario is copied into GameData, its path is drawn, and a search for a missing
 * permit decides what the Next button shows. The result stays in _permitId and the shared
 * PermitScreenController::previousScreenValue, and a click on Next acts on these two, so a
 * selection has to come before the click.
 */
#include "game/career/CareerMapScreenController.h"

#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/data/TextCase.h"
#include "game/career/CareerScreenController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/ConditionClass.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizationManager.h"
#include "game/core/LocalizedText.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/RouteClass.h"
#include "game/core/Routeinfo.h"
#include "game/menus/DrivePages.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerMapScreenController)

namespace {
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

std::string localized(std::string_view key) {
    LocalizationManager* words = LocalizationManager::instance.get();
    return words ? words->GetLocalizedValue(key) : std::string(key);
}
// Creates the shared simulation data on first use, so callers get a list that may be empty but
// need no null test for it. The reference is to the live list, not to a copy.
std::vector<std::shared_ptr<SimulationData>>& scenarios() {
    if (!MainController::simulationData)
        MainController::simulationData = std::make_shared<CareerSimulationData>();
    return MainController::simulationData->simulations;
}
void setShown(engine::Image* image, bool shown) {
    if (image) image->object().setActive(shown);
}
void setColour(engine::Image* image, const engine::Color& c) {
    if (image) image->color = c;
}
std::string permitName(int permitId) {
    PermitController* permits = MainController::permitController.get();
    const Permit* p = permits ? permits->GetPermit(permitId) : nullptr;
    return p ? p->name : std::string();
}
}  // namespace

// Prints kilometres with two decimals and then trims: 12500 m becomes 12.50 and then 12.5 kms, 500
// m becomes 0.50, 0.5 and then .5 kms, and 0 m loses all its digits and leaves only the unit.
std::string CareerMapScreenController::distanceText(float metres) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(metres) / 1000.0);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point has stopped the loop above, so zeros of the whole part survive: 10.00 is cut to
    // "10." and only then loses its point.
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s == "0") s.clear();
    return s + " kms";
}

void CareerMapScreenController::onOpen() {
    careerPage = 0;
    // ChangeScenario ignores a repeat of the current index, so without this reset the stored
    // scenario would not be applied again on a new visit.
    perviousScenarioSelection = -1;
    CareerScreenController* career = CareerScreenController::instance();
    if (career) {
        UIManager::show(career->containerMap_Con, true);
        career->placeSidePanel(career->container.get(), 0.0f, 0.0f);
    }
    if (engine::Object* parent = scenarioParent.get()) parent->transform.localScale = glm::vec3(1.0f);
    if (UIManager* ui = MenuController::ui_manager.get()) {
        if (engine::Text* title = ui->bottomBarText.get())
            title->text = localized("CAREER") + " " + localized("MAP");
        ui->showNextGroup(true);
    }
    startRoutine(BackPageButton(), "BackPageButton");
}

void CareerMapScreenController::onClose() {
    destroyPreviousScenarioButtons();
}

void CareerMapScreenController::onNextButtonPressed() {
    engine::log::debug("nextpage pressed");
}

void CareerMapScreenController::destroyPreviousScenarioButtons() {
    DrivePages::destroyAll(simulationButtons);
}

// Blends the position from the x found at the start to 0 as f grows by kSlideSpeed (2.1) per
// second, so a slide takes about half a second from any distance. A container already at 0, or
// none at all, skips the slide and goes straight to the buttons.
engine::Routine CareerMapScreenController::BackPageButton() {
    CareerScreenController* career = CareerScreenController::instance();
    engine::RectTransform* container = Container.get();
    auto showPanel = [career](bool shown) {
        if (career && career->sideSelection) career->sideSelection->object().setActive(shown);
    };
    const float x0 = container ? container->anchoredPosition.x : 0.0f;
    if (x0 != 0.0f) {
        showPanel(false);
        float f = 0.0f;
        while (f < 1.0f) {
            container->anchoredPosition = {x0 + (0.0f - x0) * f, 0.0f};
            f += engine::Time::deltaTime() * kSlideSpeed;
            co_await engine::nextFrame();
        }
        container->anchoredPosition = {0.0f, 0.0f};
    }
    showPanel(true);
    ArrangeScenarioButtons();
}

void CareerMapScreenController::ArrangeScenarioButtons() {
    destroyPreviousScenarioButtons();
    CareerButton* sample = sampleScenarioButton.get();
    engine::Object* parent = scenarioParent.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!sample || !parent) return;
    const auto& list = scenarios();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<SimulationData>& s = list[i];
        if (!s) continue;
        engine::Object* copy = world().instantiate(sample->object(), parent);
        copy->setActive(true);
        copy->name = localized("Scenario") + std::to_string(i);
        auto* button = copy->getComponent<CareerButton>();
        button->data = s;
        const AssetBundleClass* loco = catalogue ? catalogue->GetAssetFromID(s->trainID) : nullptr;
        DrivePages::showPicture(button->trainIcon.get(), loco ? loco->ThumbnailImage : std::string());
        engine::Image* coach = button->coachIcon.get();
        // The coach picture starts hidden together with its parent object and is shown again only
        // for a locomotive whose formation is mixable.
        if (coach && coach->object().parent()) coach->object().parent()->setActive(false);
        const EngineClass* engine = catalogue ? catalogue->GetRecordFromID<EngineClass>(s->trainID) : nullptr;
        if (coach && engine && engine->formationType == FormationType::mixable) {
            if (coach->object().parent()) coach->object().parent()->setActive(true);
            coach->object().setActive(true);
            const AssetBundleClass* entry = catalogue->GetAssetFromID(s->coachID);
            DrivePages::showPicture(coach, entry ? entry->ThumbnailImage : std::string());
        }
        std::vector<CityClass*> nodes;
        for (int id : *s->stationIDs)
            if (CityClass* node = catalogue ? catalogue->GetCityClassFromID(id) : nullptr)
                nodes.push_back(node);
        if (engine::Text* t = button->distance.get())
            t->text = distanceText(catalogue ? catalogue->TraverseTimeTravelCity(nodes) : 0.0f);
        if (engine::Text* t = button->levelNumber.get()) t->text = std::to_string(s->no_of_Level);
        if (engine::Text* t = button->station.get()) {
            const CityClass* from = nodes.empty() ? nullptr : nodes.front();
            const CityClass* to = nodes.empty() ? nullptr : nodes.back();
            t->text = permitName(from ? from->permitId : 0) + " to " + permitName(to ? to->permitId : 0);
        }
        if (engine::Button* b = button->simulationB.get()) {
            // Clearing first leaves this as the button's only handler. The index is captured by
            // value, as the loop variable is gone when the click comes.
            b->onClick.clear();
            b->onClick.subscribe(this, [this, i] { ChangeScenario(static_cast<int>(i)); });
        }
        simulationButtons.push_back(button);
    }
    ChangeScenario(engine::Prefs::getInt("SetSenario", 0));
}

// The index is corrected first and then compared with the current one, so a repeated click neither
// copies the scenario again nor restarts the drawing.
void CareerMapScreenController::ChangeScenario(int i) {
    const auto& list = scenarios();
    if (list.empty() || simulationButtons.empty()) return;
    // A stored selection from a longer list (or a bad value) selects the first scenario.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size() ||
        static_cast<std::size_t>(i) >= simulationButtons.size())
        i = 0;
    if (i == perviousScenarioSelection) return;
    UIManager* ui = MenuController::ui_manager.get();
    for (std::size_t k = 0; k < simulationButtons.size(); ++k)
        if (CareerButton* b = simulationButtons[k].get()) {
            b->object().transform.localScale = glm::vec3(1.0f);
            if (auto* image = b->object().getComponent<engine::Image>())
                image->color = ui ? (static_cast<int>(k) == i ? ui->dustypink : ui->grey) : image->color;
        }
    if (list[static_cast<std::size_t>(i)]) SetScenario(*list[static_cast<std::size_t>(i)]);
    engine::Prefs::setInt("SetSenario", i);
    perviousScenarioSelection = i;
}

void CareerMapScreenController::SetScenario(SimulationData& s) {
    _permitId = 0;
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    // The scenario arrives as a plain reference, so the list is searched for the shared pointer
    // that owns it; currentScenario then shares ownership and stays valid if the list changes
    // later.
    if (CareerScreenController* career = CareerScreenController::instance())
        for (const auto& held : scenarios())
            if (held.get() == &s) career->currentScenario = held;
    Game::gamemode = GameMode::career_mode;
    const std::vector<int> ids(s.stationIDs->begin(), s.stationIDs->end());
    if (GameData* data = Game::gameData.get()) copyScenario(s, ids, catalogue, *data);
    drawScenarioPath(ids);
    _permitId = missingPermit(s, ids, catalogue);
    PermitScreenController::previousScreenValue = -1;
    // An id below 1 counts as no missing permit. OnNextClicked later tests only the sign of
    // previousScreenValue: -1 leads to the confirmation page, 3 to the permit shop.
    const bool missing = _permitId >= 1;
    if (missing) PermitScreenController::previousScreenValue = 3;
    showNextAction(missing);
}

void CareerMapScreenController::copyScenario(const SimulationData& s, const std::vector<int>& ids,
                                             const AllAssetManager* catalogue, GameData& data) {
    data.stationid.clear();
    data.engine_id = s.trainID;
    data.coach_id = s.coachID;
    data.starting_station = ids.empty() ? 0 : ids.front();
    data.ending_station = ids.empty() ? 0 : ids.back();
    // Counts the hops between stations, not the stations: ids 4, 5, 6 give 2.
    data.number_of_stations = static_cast<int>(ids.size()) - 1;
    data.route_id = s.routeID;
    data.timer = s.time_Data;
    const AssetBundleClass* time = catalogue ? catalogue->GetAssetFromID(s.time) : nullptr;
    data.timeId = time ? time->PermitId : 0;
    const AssetBundleClass* weather = catalogue ? catalogue->GetAssetFromID(s.weather) : nullptr;
    const ConditionClass* condition = weather ? weather->getComponent<ConditionClass>() : nullptr;
    data.weather = condition ? condition->conditionId : 0;
    data.weatherId = weather ? weather->PermitId : 0;
    data.activeAgendas = s.activeAgendas;
    data.stationid = ids;
}

// Only the first and last station matter here; arrangeMapDots walks the dots between them in
// number order. Station ids start at 1 and dots at 0, so a trip from 3 to 7 is drawn from dot 2 to
// dot 6.
void CareerMapScreenController::drawScenarioPath(const std::vector<int>& ids) {
    if (ids.empty()) return;
    const int start = ids.front() - 1;
    const int end = ids.back() - 1;
    if (hasDots(start, end))
        startRoutine(arrangeMapDots(start, end), "arrangeMapDots");
    else
        engine::log::warning("career map: no dot for a station of the path " + std::to_string(ids.front()) +
                             " to " + std::to_string(ids.back()) + "; the path is not drawn");
}

// An unusable locomotive ends the search at once. Otherwise each pair of trip stations is tested,
// not just neighbours: ids 4, 5, 6 give the pairs 4-5, 4-6 and 5-6.
int CareerMapScreenController::missingPermit(const SimulationData& s, const std::vector<int>& ids,
                                             const AllAssetManager* catalogue) {
    const AssetBundleClass* loco = catalogue ? catalogue->GetAssetFromID(s.trainID) : nullptr;
    if (loco && !DrivePages::usableNow(*loco)) return loco->PermitId;
    if (!catalogue) return 0;
    int permitId = 0;
    const Routeinfo* info = catalogue->routeInfo();
    // Only the routes between two stations of the trip count: a route that merely passes a station
    // of the trip (a branch at a junction station) is not needed for it.
    for (std::size_t a = 0; a < ids.size(); ++a)
        for (std::size_t b = a + 1; b < ids.size(); ++b) {
            const CityClass* here = catalogue->GetCityClassFromID(ids[a]);
            const CityClass* there = catalogue->GetCityClassFromID(ids[b]);
            if (!here || !there || !info) continue;
            for (int r : here->route_id) {
                if (!there->liesOnRoute(r) || r < 0 || static_cast<std::size_t>(r) >= info->routeClass.size())
                    continue;
                const RouteClass* route = info->routeClass[static_cast<std::size_t>(r)].get();
                const AssetBundleClass* entry = route ? route->getComponent<AssetBundleClass>() : nullptr;
                // There is no early exit: a later pair overwrites an earlier hit, and the permit
                // is that of the pair's first station. With unusable routes on 4-5 and 5-6 the
                // result is the permit of station 5.
                if (entry && !DrivePages::usableNow(*entry)) permitId = here->permitId;
            }
        }
    return permitId;
}

void CareerMapScreenController::showNextAction(bool missing) {
    UIManager* ui = MenuController::ui_manager.get();
    if (ui)
        if (engine::Image* image = ui->nextButtonImage.get()) {
            const std::size_t sprite = missing ? 2 : 0;
            if (sprite < ui->nextButtonSprites.size()) image->sprite = ui->nextButtonSprites[sprite];
            image->color = missing ? ui->hudGreen : ui->sel;
        }
    // Without a caption of its own the page writes the bottom bar's Next caption.
    if (!careerNextButtonData.status && ui)
        if (engine::Image* next = ui->nextButtonImage.get())
            if (engine::Object* label = next->object().child("Label"))
                careerNextButtonData.status = label->getComponent<engine::Text>();
    if (engine::Text* status = careerNextButtonData.status.get()) {
        const char* key = missing ? "DOWNLOAD" : "VLM_Begin";
        // The new key is set before Language() is called and the text is assigned last, so the
        // upper-case caption is what this method leaves on the label.
        if (auto* words = status->object().getComponent<LocalizedText>()) {
            words->key = key;
            words->Language();
        }
        status->text = engine::upperCase(localized(key));
    }
}

void CareerMapScreenController::OnNextClicked() {
    CareerScreenController* career = CareerScreenController::instance();
    if (!career || !career->currentScenario || scenarios().empty()) return;
    // Negative means that nothing is missing, so the confirmation page opens; otherwise the shop
    // opens on the permit that missingPermit found.
    if (PermitScreenController::previousScreenValue < 0) {
        career->placeSidePanel(object().parent(), 0.0f, 0.0f);
        career->ShowSubScreen(CareerSubScreenNames::conformation);
        if (UIManager* ui = MenuController::ui_manager.get()) ui->showNextGroup(false);
    } else if (PermitController* permits = MainController::permitController.get()) {
        permits->OpenPermitController(permits->GetPermitCategory(_permitId), _permitId);
        career->ChangeButtonColor(2);
    }
    careerPage = 1;
}

bool CareerMapScreenController::hasDots(int start, int end) const {
    const int n = static_cast<int>(mapPositions.size());
    return start >= 0 && end >= 0 && start < n && end < n;
}

// Resets the whole map, then walks from start to end one line at a time. Both must be valid dot
// indexes, which hasDots tests beforehand, as they are used unchecked here. A line belongs to the
// lower of the two dots it joins, so one image serves both directions.
engine::Routine CareerMapScreenController::arrangeMapDots(int start, int end) {
    for (CareerMapDot& d : mapPositions) {
        if (d.dot) d.dot->object().setActive(true);
        UIManager::show(d.NameTag, false);
        for (const auto& l : d.line)
            if (engine::Image* line = l.get()) {
                line->setFillAmount(0.0f);
                // Since a line is shared by both directions, its origin is flipped to match the
                // way the path runs: 1 for rising dot numbers, 0 for falling ones.
                line->fillOrigin = start < end ? 1 : 0;
            }
        setColour(d.dot.get(), kBlack);
        setShown(d.ring.get(), false);
    }
    co_await engine::nextFrame();
    UIManager::show(mapPositions[static_cast<std::size_t>(start)].NameTag, true);
    setColour(mapPositions[static_cast<std::size_t>(start)].dot.get(), kRed);
    setShown(mapPositions[static_cast<std::size_t>(start)].ring.get(), true);
    auto lineOf = [this](int dot, int which) -> engine::Image* {
        if (dot < 0 || dot >= static_cast<int>(mapPositions.size())) return nullptr;
        const auto& lines = mapPositions[static_cast<std::size_t>(dot)].line;
        if (static_cast<std::size_t>(which) < lines.size() && lines[static_cast<std::size_t>(which)])
            return lines[static_cast<std::size_t>(which)].get();
        return lines.empty() ? nullptr : lines.front().get();
    };
    auto dotAt = [this](int dot) -> CareerMapDot* {
        return dot >= 0 && dot < static_cast<int>(mapPositions.size())
                   ? &mapPositions[static_cast<std::size_t>(dot)]
                   : nullptr;
    };
    if (start < end) {
        for (int i = start; i < end; ++i) {
            // Dot 10 has two lines: the second leads to 11, the first straight to 12. A path from
            // 9 to 12 therefore uses the first, and one from 9 to 11 the second.
            engine::Image* line = lineOf(i, i == 10 && end != 12 ? 1 : 0);
            CareerMapDot* next = dotAt(i + 1);
            if (next) setColour(next->dot.get(), kRed);
            while (line && line->fillAmount() < 1.0f) {
                line->setFillAmount(line->fillAmount() + engine::Time::deltaTime() * kFillSpeed);
                co_await engine::nextFrame();
            }
            if (line) line->setFillAmount(1.0f);
            if (next) setShown(next->ring.get(), true);
            co_await engine::seconds(0.1f);
            // The loop still passes dot 11 on its way to 12, so after each step that dot is turned
            // back to black and its own line emptied, which leaves the direct link from 10 to 12.
            if (end == 12)
                if (CareerMapDot* eleven = dotAt(11)) {
                    setColour(eleven->dot.get(), kBlack);
                    if (engine::Image* l = lineOf(11, 0)) l->setFillAmount(0.0f);
                }
        }
    } else if (start > end) {
        for (int i = start; i > end; --i) {
            int which = 0;
            // The line is picked before i is changed below: 11 takes the second line of dot 10,
            // while 12 keeps the first. In the other order 12 would already have become 11 and
            // would pick the wrong line.
            if (i == 11) which = 1;
            // Jumps over dot 11: from 12, i becomes 11, so this step goes to dot 10 and the next
            // one to dot 9.
            if (i == 12) i = 11;
            CareerMapDot* previous = dotAt(i - 1);
            engine::Image* line = lineOf(i - 1, which);
            if (previous) setColour(previous->dot.get(), kRed);
            while (line && line->fillAmount() < 1.0f) {
                line->setFillAmount(line->fillAmount() + engine::Time::deltaTime() * kFillSpeed);
                co_await engine::nextFrame();
            }
            if (line) line->setFillAmount(1.0f);
            if (previous) setShown(previous->ring.get(), true);
            co_await engine::seconds(0.1f);
        }
    }
    // The end's name tag appears only after the last line has filled. When start equals end
    // neither loop runs, and this is the same tag that was shown at the start.
    UIManager::show(mapPositions[static_cast<std::size_t>(end)].NameTag, true);
}
