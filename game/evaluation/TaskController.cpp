/*
 * Judges the career objectives against the values a trip reaches and shows them as a list of
 * cards. The objectives live in GameData::activeAgendas; a card holds only texts, a picture and a
 * type taken from its objective, so judging works with no card laid out. CompletedTask picks the
 * value, tests it, marks the objective complete and then has the cards of that type ticked.
 * initialize builds the cards, and Tab is ignored until it has run. The event handlers switch the
 * whole canvas, while taskMenu's own active flag keeps whether the list is open.
 */
#include "game/evaluation/TaskController.h"
#include "game/presentation/HintHook.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/UiParts.h"

ENGINE_REGISTER_COMPONENT(ObjectiveClass)
ENGINE_REGISTER_COMPONENT(TaskController)

namespace {
// Null when there is no game data or no objectives list; the callers here take both as a drive
// without objectives.
AgendaList* objectives() {
    GameData* data = Game::gameData.get();
    return data && data->activeAgendas ? data->activeAgendas.get() : nullptr;
}

// scoreRecords may hold fewer entries than there are score types, so the index is checked and a
// missing record comes back as null.
const ScoreData* record(ScoreType type) {
    const GameData* data = Game::gameData.get();
    const auto i = static_cast<std::size_t>(type);
    return data && i < data->scoreRecords.size() ? &data->scoreRecords[i] : nullptr;
}

// The comfort record comes first; without one the trip value in GameData::ScoreData is used, and 0
// when that is lacking too.
float comfortValue() {
    if (const ScoreData* comfort = record(ScoreType::comfort)) return comfort->collectiveScore;
    const GameData* data = Game::gameData.get();
    const auto i = static_cast<std::size_t>(ScoreType::comfort);
    return data && i < data->ScoreData.size() ? data->ScoreData[i] : 0.0f;
}

// Stops rated at a level or better in the accuracy or timeliness record.
int stopsAtLevel(ScoreType type, ScoreLevel level) {
    // One entry is read and nothing is added up here; a missing record or a level beyond the
    // counts gives 0.
    const ScoreData* s = record(type);
    const auto k = static_cast<std::size_t>(level);
    return s && k < s->scoreData.size() ? s->scoreData[k] : 0;
}

const engine::Color kCardColor{0.07f, 0.08f, 0.1f, 0.88f};
const engine::Color kCaption{0.88f, 0.89f, 0.9f, 1.0f};
}  // namespace

// ---------------------------------------------------------------- judging

int TaskController::reachedValue(const Agenda& agenda, int thersholdRange) {
    switch (agenda.agendaName) {
        case AgendaType::Comfort:
            // The fraction is cut off, not rounded: a comfort score of 74.9 counts as 74 and
            // misses a target of 75.
            return static_cast<int>(std::trunc(comfortValue()));
        case AgendaType::Accuracy:
            return stopsAtLevel(ScoreType::accuracy, agenda._agendaCategoryScoreType);
        case AgendaType::Timeliness:
            return stopsAtLevel(ScoreType::timeliness, agenda._agendaCategoryScoreType);
        default:
            return thersholdRange;
    }
}

// Both tests include the target itself: a speed limit of 80 is met at 80 and missed at 81, and a
// target of 3 is met by a value of 3.
bool TaskController::isMet(const Agenda& agenda, int value) {
    // A speed limit is kept when the trip's highest speed stayed at or below it.
    if (agenda.agendaName == AgendaType::PayloadSpeed)
        return static_cast<float>(value) <= agenda.numbericalTarget;
    return agenda.numbericalTarget <= static_cast<float>(value);
}

// Counts each status other than complete, which is wider than CompletedTask's test: that one moves
// an objective on only from incomplete.
int TaskController::openCount() {
    const AgendaList* list = objectives();
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](const std::shared_ptr<Agenda>& a) {
        return a && a->agendaStatus != AgendaStatus::complete;
    }));
}

// Can be called repeatedly as a value grows. With a target of 3 and calls passing 1, 2, 3 and 4,
// the third completes the objective and the fourth is stopped by the status test, so
// agendaCompletedCount is not raised again. Nothing here reopens an objective: a speed limit is
// completed by the first value within it, so the speed passed in has to be the trip's final
// highest.
void TaskController::CompletedTask(AgendaType _agenda, int thersholdRange) {
    if (AgendaList* list = objectives()) {
        for (const std::shared_ptr<Agenda>& agenda : *list) {
            if (!agenda || agenda->agendaName != _agenda) continue;
            const int value = reachedValue(*agenda, thersholdRange);
            if (!isMet(*agenda, value) || agenda->agendaStatus != AgendaStatus::incomplete) continue;
            agenda->agendaStatus = AgendaStatus::complete;
            engine::log::debug("objective met: " + std::string(engine::enumName(_agenda)) + " (target " +
                               std::to_string(agenda->numbericalTarget) + ", value " + std::to_string(value) +
                               ")");
            ChangeCardState(_agenda);
        }
    }
    // Written even when nothing was met, and counted afresh from the list instead of being lowered
    // by one.
    if (engine::Text* count = agendaCount.get()) count->text = std::to_string(openCount());
}

// The count is raised inside the card loop, so an objective met with no cards laid out changes its
// status but not agendaCompletedCount.
void TaskController::ChangeCardState(AgendaType _agenda) {
    GameData* data = Game::gameData.get();
    for (const auto& card : agendaCard) {
        if (!card || card->agendaType != _agenda) continue;
        if (engine::Object* tick = card->status.get()) tick->setActive(true);
        if (data) data->agendaCompletedCount += 1;
    }
}

// ---------------------------------------------------------------- the panel

void TaskController::initialize() {
    // A canvas set beforehand, as build does, is kept; otherwise the one on this object is taken.
    // It has to be known before setCanvas below, which does nothing without one.
    if (!container) container = getComponent<engine::Canvas>();
    if (engine::Button* button = TaskButton.get()) {
        // Cleared first so that a repeated initialize leaves one subscriber; with two, a click
        // would open the list and close it again at once.
        button->onClick.clear();
        button->onClick.subscribe(this, [this] { ToggleTaskMenu(); });
        button->object().setActive(true);
    }
    if (engine::Object* menu = taskMenu.get()) menu->setActive(false);
    // The old cards go first because ChangeTaskCategory appends to agendaCard; without this a
    // second run would show each objective twice.
    DestoryCard();
    ChangeTaskCategory();
    // The pause, station-stop and trip-end notifications are wired by the registry.
    if (Game::gamemode == GameMode::career_mode) HintHook::ask(HelpType::Objective);
    setCanvas(true);
    initialised_ = true;
}

void TaskController::DestoryCard() {
    // The objects are destroyed while the references still lead to them; clearing the list alone
    // would leave the cards standing in the layout.
    for (const auto& card : agendaCard)
        if (card) card->object().destroy();
    agendaCard.clear();
}

void TaskController::ChangeTaskCategory() {
    const AgendaList* list = objectives();
    engine::Object* sample = agendaSample.get();
    engine::Object* layout = agendaLayout.get();
    int count = 0;
    if (list && sample && layout) {
        for (const std::shared_ptr<Agenda>& agenda : *list) {
            if (!agenda) continue;
            // Counted before the card is looked up, so an objective still shows in the number when
            // its copy has no ObjectiveClass.
            ++count;
            engine::Object* copy = engine::instantiate(*sample, layout);
            copy->transform.localScale = glm::vec3(1.0f);
            // The template is kept inactive, so each copy has to be switched on.
            copy->setActive(true);
            auto* card = copy->getComponent<ObjectiveClass>();
            if (!card) continue;
            // The cast turns a negative icon into a very large index, so the one comparison below
            // covers both ends; outside the range the template's picture stays.
            const auto icon = static_cast<std::size_t>(agenda->icon);
            if (engine::Image* picture = card->icon.get(); picture && icon < agendaIcon.size()) {
                picture->sprite = agendaIcon[icon];
                picture->color = engine::colors::white;
            }
            card->agendaType = agenda->agendaName;
            if (engine::Text* name = card->objectiveName.get()) name->text = agenda->title.value_or("");
            if (engine::Text* text = card->objectiveDescription.get()) text->text = agenda->describe();
            if (engine::Object* tick = card->status.get()) tick->setActive(false);
            agendaCard.emplace_back(card);
        }
    }
    if (engine::Text* open = agendaCount.get()) open->text = std::to_string(count);
}

void TaskController::ToggleTaskMenu() {
    if (engine::Object* menu = taskMenu.get()) {
        menu->setActive(!menu->activeSelf());
        engine::log::debug(std::string("objectives list ") + (menu->activeSelf() ? "shown" : "hidden"));
    }
}

void TaskController::setCanvas(bool enabled) {
    if (engine::Canvas* canvas = container.get()) canvas->setEnabled(enabled);
}

// Leaving the pause does not bring the panel back while the door task is still open; it then stays
// hidden until another event shows it. The list is not closed here, so one that was open before
// the pause is open again after it.
void TaskController::PauseEventFired(bool _ispaused) {
    if (_ispaused) {
        setCanvas(false);
    } else if (PlayerStopHook::doorTaskHandled()) {
        setCanvas(true);
    }
}

// Unlike the pause, a station stop also closes the list, so only the button is there when the
// canvas returns.
void TaskController::StationStopEventFired(bool _isstation) {
    setCanvas(!_isstation);
    if (_isstation)
        if (engine::Object* menu = taskMenu.get()) menu->setActive(false);
}

void TaskController::RenderCamEventFired(bool _renderCam) {
    setCanvas(!_renderCam);
    if (_renderCam)
        if (engine::Object* menu = taskMenu.get()) menu->setActive(false);
}

void TaskController::update() {
    if (!initialised_ || !engine::Input::instance().getKeyDown(engine::Key::Tab)) return;
    // The button must be on show, so Tab cannot open the list behind a hidden canvas, as during a
    // pause or a station stop.
    if (engine::Button* button = TaskButton.get(); button && engine::Canvas::isShown(button->object()))
        button->click();
}

// The position in this list is the icon number, so a new picture belongs at the end; inserting one
// would shift the symbols after it.
const std::vector<std::string>& TaskController::pictures() {
    static const std::vector<std::string> names{"Career/Accuracy", "Career/Timeliness", "Career/Comfort",
                                                "Career/Stops",    "Career/Speed",      "Career/Pantograph",
                                                "Career/CabLight", "Career/Headlight",  "Career/Wiper"};
    return names;
}

// Only lays out and links the parts. The button has no subscriber and the list no cards until
// initialize runs.
TaskController* TaskController::build(engine::World& world, engine::Object* parent) {
    engine::Object* root = world.createObject("TaskController", parent);
    root->addComponent<engine::RectTransform>()->stretch();
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortOrder = 6;
    auto* panel = root->addComponent<TaskController>();
    panel->container = canvas;
    panel->agendaIcon = pictures();

    // The button, at the top right below the readouts, with the open count beside its caption.
    engine::Object* button =
        uiparts::rect("TaskButton", root, {1.0f, 1.0f}, {-100.0f, -118.0f}, {184.0f, 40.0f});
    uiparts::image(button, kCardColor);
    panel->TaskButton = button->addComponent<engine::Button>();
    uiparts::text("caption", button, {0.0f, 0.5f}, {70.0f, 0.0f}, {130.0f, 40.0f}, "OBJECTIVES (Tab)", 14,
                  kCaption);
    engine::Object* badge = uiparts::rect("badge", button, {1.0f, 0.5f}, {-20.0f, 0.0f}, {30.0f, 30.0f});
    uiparts::image(badge, {0.95f, 0.55f, 0.15f, 1.0f});
    panel->agendaCount = uiparts::text("agendaCount", badge, {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 30.0f}, "0",
                                       16, {0.05f, 0.05f, 0.05f, 1.0f});

    // The list, below the button's row and left of the driving controls' column at the right edge
    // (the throttle and its caption stay in sight while it is open).
    engine::Object* menu =
        uiparts::rect("taskMenu", root, {1.0f, 1.0f}, {-370.0f, -144.0f}, {380.0f, 380.0f}, {1.0f, 1.0f});
    menu->setActive(false);
    panel->taskMenu = menu;
    // One column as wide as the menu. Five cards with their gaps take 5 × 66 + 4 × 6 = 354 of the
    // menu's 380 units in height; a sixth would need 426.
    auto* grid = menu->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = {380.0f, 66.0f};
    grid->spacing = {0.0f, 6.0f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    panel->agendaLayout = menu;

    // The card template.
    engine::Object* sample = uiparts::rect("agendaSample", root, {1.0f, 1.0f}, {0.0f, 0.0f}, {380.0f, 66.0f});
    // The template hangs under the root and not under the menu, so the grid gives it no cell and
    // DestoryCard, which goes by agendaCard, leaves it in place for the next build of the list.
    sample->setActive(false);
    uiparts::image(sample, kCardColor);
    auto* card = sample->addComponent<ObjectiveClass>();
    card->icon = uiparts::image(uiparts::rect("icon", sample, {0.0f, 0.5f}, {30.0f, 0.0f}, {40.0f, 40.0f}),
                                engine::colors::white);
    card->icon->preserveAspect = true;
    card->objectiveName =
        uiparts::text("objectiveName", sample, {0.0f, 1.0f}, {190.0f, -18.0f}, {260.0f, 22.0f}, "", 16,
                      engine::colors::white, engine::TextAnchor::MiddleLeft);
    card->objectiveDescription =
        uiparts::text("objectiveDescription", sample, {0.0f, 0.0f}, {190.0f, 20.0f}, {260.0f, 30.0f}, "", 13,
                      kCaption, engine::TextAnchor::MiddleLeft);
    engine::Object* tick = uiparts::rect("status", sample, {1.0f, 0.5f}, {-30.0f, 0.0f}, {36.0f, 36.0f});
    uiparts::image(tick, engine::colors::white)->sprite = "Menus/Met";  // the debriefing's tick
    tick->setActive(false);
    card->status = tick;
    panel->agendaSample = sample;
    return panel;
}
