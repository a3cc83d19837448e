/*
 * Runs the heads-up display. Initialize makes the component current, points the HudHook callbacks
 * at it, builds readouts if the scene brought none and hides the canvas. Writers then come in
 * through the hook, and each readout is found through `slot`, which uses the TextTypes value as an
 * index into `text`; held readouts report by the same number. Pause, overlay and station-stop
 * events switch the canvas and the clock's object separately. Some colours double as state: the
 * lamp, the speed text and the station background are read back by colour, so changing one
 * elsewhere changes how these methods act.
 */
#include "game/presentation/TextController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/TimeData.h"
#include "game/core/UiParts.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/track/SignalController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(TextData)
ENGINE_REGISTER_COMPONENT(TextHUDButton)
ENGINE_REGISTER_COMPONENT(TextController)

namespace {
// Reads the chosen button of the Difficulty row, and falls back to 0 when there are no options or
// the list is too short to hold that row.
int difficulty() {
    const OptionsData* options = MainController::optionData.get();
    const auto row = static_cast<std::size_t>(GamePlayEnumData::Difficulty);
    return options && row < options->gamePlayData.size() ? options->gamePlayData[row].gamePlayButton : 0;
}

void setActive(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

void setColor(engine::Graphic* g, const engine::Color& c) {
    if (g) g->color = c;
}
}  // namespace

// A card can be hidden here only if it is already assigned. buildReadout assigns its card after
// adding this component, so it hides that card itself.
void TextData::awake() {
    container = &object();
    if (engine::Object* card = titleCard.get()) card->setActive(false);
    button = getComponent<engine::Button>();
}

void TextHUDButton::update() {
    engine::Input& in = engine::Input::instance();
    const bool now = uiparts::heldOn(object(), in, held);
    // Only a change of the hold goes further, so a long hold sends one buttonDown and its release
    // one buttonUp.
    if (now == held) return;
    // Stored even when no display is current: a press made then is not sent again once a display
    // appears.
    held = now;
    if (TextController* h = TextController::current()) {
        if (held) {
            h->buttonDown(buttonCount);
        } else {
            h->buttonUp(buttonCount);
        }
    }
}

// ---------------------------------------------------------------- layout

struct TextController::ReadoutLayout {
    TextTypes type;
    const char* caption;
    // Taken as centres, the x values leave gaps of 10 between neighbours: the speed limit spans 90
    // to 210, the speed 220 to 340 and the station 350 to 570. Widening one readout means moving
    // those after it.
    float x, width;
    const char* unit;
};

// Adds a RectTransform and a Canvas only where they are missing, so a canvas from the scene keeps
// its own sort order. The table has seven rows; the eighth readout is made inside the next-limit
// one.
void TextController::buildReadouts() {
    engine::Object* canvasObject = &object();
    if (!canvasObject->getComponent<engine::RectTransform>())
        canvasObject->addComponent<engine::RectTransform>()->stretch();
    if (!canvasObject->getComponent<engine::Canvas>())
        canvasObject->addComponent<engine::Canvas>()->sortOrder = 5;
    static constexpr ReadoutLayout layout[] = {
        {TextTypes::speedLimit, "LIMIT", 150.0f, 120.0f, "KMPH"},
        {TextTypes::trainSpeed, "SPEED", 280.0f, 120.0f, "KMPH"},
        {TextTypes::upcomingStation, "", 460.0f, 220.0f, ""},
        {TextTypes::upcomingSignal, "SIGNAL", 640.0f, 120.0f, "m"},
        {TextTypes::upcomingSwitch, "SWITCH", 770.0f, 120.0f, "m"},
        {TextTypes::upcomingLimit, "NEXT LIMIT", 920.0f, 160.0f, "KMPH"},
        {TextTypes::time, "TIME", 1200.0f, 120.0f, ""},
    };
    for (const ReadoutLayout& l : layout) buildReadout(*canvasObject, l);
    // Shown when their writers ask: the signal, switch and next-limit readouts start hidden.
    for (TextTypes t :
         {TextTypes::upcomingSignal, TextTypes::upcomingSwitch, TextTypes::upcomingLimit, TextTypes::time})
        slot(t)->object().setActive(false);
    // The clock writes into its readout.
    if (TimeData* clock = Game::gameTimeData.get()) {
        // Needs no null check, because the loop above has just stored this readout together with
        // its value and unit texts.
        TextData* time = slot(TextTypes::time);
        clock->readoutValue = time->value;
        clock->readoutSeparator = &time->unit->object();
        // The clock's row has an empty unit, so its unit text is free to serve as the separator
        // between the digits.
        time->unit->text = ":";
    }
}

void TextController::buildReadout(engine::Object& canvasObject, const ReadoutLayout& l) {
    const engine::Color panel{0.92f, 0.92f, 0.92f, 0.85f};
    engine::Object* o = uiparts::rect(std::string("readout") + std::to_string(static_cast<int>(l.type)),
                                      &canvasObject, {0.0f, 1.0f}, {l.x, -48.0f}, {l.width, 76.0f});
    uiparts::image(o, panel);
    auto* data = o->addComponent<TextData>();
    data->type = l.type;
    // No readout draws an icon: its caption and unit say what it shows, and no picture is made for one,
    // so `icon` stays empty (SetIconStatus finds nothing to show) rather than drawing a blank block.
    const glm::vec2 size{l.width, 24.0f};
    // The station's label hangs under a child named "bg" and is itself named "Label" with a
    // capital. stationBackground and stationCaption search for exactly these names, so renaming
    // either one stops the green state and the blink.
    if (l.type == TextTypes::upcomingStation) {
        engine::Object* bg = uiparts::rect("bg", o, {0.5f, 1.0f}, {0.0f, -14.0f}, {l.width, 26.0f});
        uiparts::image(bg, gameUIblue);
        data->label = uiparts::text("Label", bg, {0.5f, 0.5f}, {0.0f, 0.0f}, size, "", 16, gameUIwhite);
    } else {
        data->label = uiparts::text("label", o, {0.5f, 1.0f}, {0.0f, -14.0f}, size, l.caption, 14,
                                    {0.2f, 0.2f, 0.25f, 1.0f});
    }
    data->value = uiparts::text("value", o, {0.5f, 0.5f}, {0.0f, -4.0f}, {l.width, 32.0f}, "", 26,
                                {0.1f, 0.1f, 0.1f, 1.0f});
    data->unit =
        uiparts::text("unit", o, {0.5f, 0.0f}, {0.0f, 11.0f}, size, l.unit, 12, {0.3f, 0.3f, 0.3f, 1.0f});
    engine::Object* card =
        uiparts::rect("titleCard", o, {0.5f, 0.0f}, {0.0f, -18.0f}, {l.width + 40.0f, 24.0f});
    uiparts::image(card, {0.1f, 0.1f, 0.12f, 0.9f});
    uiparts::text("caption", card, {0.5f, 0.5f}, {0.0f, 0.0f}, {l.width + 40.0f, 24.0f},
                  l.type == TextTypes::upcomingStation ? "NEXT STATION" : l.caption, 14,
                  engine::colors::white);
    data->titleCard = card;
    card->setActive(false);
    // The button carries the readout's type as its number, which buttonDown and buttonUp turn back
    // into the slot whose card they show or hide.
    o->addComponent<TextHUDButton>()->buttonCount = static_cast<int>(l.type);
    // The index is not checked here, so each type in the layout table must have a value below the
    // size of `text`, which is 8.
    text[static_cast<std::size_t>(l.type)] = data;
    if (l.type == TextTypes::upcomingSignal) {
        engine::Object* lamp = uiparts::rect("SignalLight", o, {0.0f, 0.5f}, {14.0f, 0.0f}, {14.0f, 14.0f});
        // The lamp starts in kLampRed, so signalLampIsRed answers true until another aspect is
        // shown.
        uiparts::image(lamp, kLampRed);
        SignalLight = lamp;
    }
    if (l.type == TextTypes::upcomingLimit) buildNextLimitValue(*o, *data);
}

void TextController::buildNextLimitValue(engine::Object& readout, TextData& data) {
    // The limit the next board sets sits inside the next-limit readout.
    engine::Object* next = uiparts::rect("readout6", &readout, {1.0f, 0.5f}, {-24.0f, -4.0f}, {44.0f, 44.0f});
    uiparts::image(next, {1.0f, 1.0f, 1.0f, 1.0f});
    // This readout gets only a value text. With no label, unit or title card, setLabel and setUnit
    // pass over it, and it has no hold button either.
    auto* limit = next->addComponent<TextData>();
    limit->type = TextTypes::upcomingLimitValue;
    limit->value = uiparts::text("value", next, {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f}, "", 18,
                                 {0.8f, 0.0f, 0.0f, 1.0f});
    text[static_cast<std::size_t>(TextTypes::upcomingLimitValue)] = limit;
    data.value->object().transform.localPosition = glm::vec3(-20.0f, 0.0f, 0.0f);
}

// ---------------------------------------------------------------- initialisation and visibility

TextController* TextController::current() {
    return active_.get();
}

// Clears the hook along with the current display, so writers do not keep calling into a display
// that is no longer current.
void TextController::reset() {
    active_ = nullptr;
    HudHook::reset();
}

void TextController::answerHook() {
    engine::Ref<TextController> self(this);
    // Each call reaches this display while it lives.
    auto on = [self](auto f) {
        return [self, f](auto... args) {
            using R = decltype(f(*self.get(), args...));
            // The reference is asked again on every call. Once it is empty the caller gets a
            // default result: an empty string for a text, false for a question, nothing for a
            // setter. The decltype above is not evaluated, so it dereferences nothing.
            if (TextController* h = self.get()) return f(*h, args...);
            return R();
        };
    };
    HudHook::onValue = on([](TextController& h, TextTypes t, const std::string& v) { h.setValue(t, v); });
    HudHook::onLabel = on([](TextController& h, TextTypes t, const std::string& v) { h.setLabel(t, v); });
    HudHook::onUnit = on([](TextController& h, TextTypes t, const std::string& v) { h.setUnit(t, v); });
    HudHook::onReadValue = on([](TextController& h, TextTypes t) { return h.valueOf(t); });
    HudHook::onShown = on([](TextController& h, TextTypes t) { return h.isShown(t); });
    HudHook::onLampRed = on([](TextController& h) { return h.signalLampIsRed(); });
    HudHook::onContainerStatus =
        on([](TextController& h, TextTypes t, bool b) { h.SetContainerStatus(t, b); });
    HudHook::onSignalActive = on([](TextController& h, bool b) { h.setSignalActive(b); });
    HudHook::onOverSpeedingRed = on([](TextController& h, bool b) { h.OverSpeedingRed(b); });
    HudHook::onDistToStationGreen = on([](TextController& h, bool b) { h.DistToStationGreen(b); });
    HudHook::onSignalLights = on([](TextController& h, int aspect) { h.refreshSignalLights(aspect); });
    HudHook::onSpeedLimitLabelFlash = on([](TextController& h) { return h.SpeedLimitLabelFlash(); });
    HudHook::onDistToStationFlashOnce = on([](TextController& h) { return h.DistToStationFlashOnce(); });
    // The handle is kept because the stop request comes in a separate call. It holds one routine,
    // so a start should be followed by a stop before the next start.
    HudHook::onStationNameBlink = on([](TextController& h, bool start) {
        if (start) {
            h.stationNameBlink =
                h.startRoutine(h.StationNameIndication(), "TextController.StationNameIndication");
        } else {
            h.stopRoutine(h.stationNameBlink);
        }
    });
}

void TextController::Initialize() {
    active_ = this;
    answerHook();
    // The speed readout stands for the whole set: if the scene filled that slot, nothing is built.
    if (!slot(TextTypes::trainSpeed)) buildReadouts();
    // Must come after buildReadouts, which may be what adds the Canvas; setCanvas does nothing
    // while this reference is empty.
    container = getComponent<engine::Canvas>();
    setCanvas(false);
    SignalLightPos = {glm::vec3(-0.9f, 24.0f, 0.0f), glm::vec3(-0.9f, 0.0f, 0.0f),
                      glm::vec3(-0.9f, -28.0f, 0.0f)};
    // The pause menu's, the overlay's and the station stops' notifications are wired by the
    // registry.
    for (TextTypes t : {TextTypes::upcomingStation, TextTypes::trainSpeed})
        if (TextData* d = slot(t)) setColor(d->value.get(), gameUIgrey);
    // Sets the objects directly, because SetContainerStatus ignores requests when the difficulty
    // is above 1.
    if (difficulty() == static_cast<int>(GamePlayDifficulty::High))
        for (TextTypes t : {TextTypes::upcomingSignal, TextTypes::upcomingSwitch})
            if (TextData* d = slot(t)) d->object().setActive(false);
}

// An open waiting-train overlay counts as having no path, whatever the planner holds. Otherwise
// every completion state except no_path passes; a missing player or planner fails.
bool TextController::hasPath() {
    if (WaitingTrainHook::active()) return false;
    engine::Object* point = Game::player.get();
    TrainPathFinder* planner = point ? point->getComponent<TrainPathFinder>() : nullptr;
    return planner && planner->completion_state != PathCompletionState::no_path;
}

bool TextController::readyToDrive() {
    return hasPath() && PlayerStopHook::doorTaskHandled();
}

// Switches the Canvas component rather than the object, so each readout keeps its own active flag
// while the display is hidden.
void TextController::setCanvas(bool shown) {
    if (engine::Canvas* c = container.get()) c->setEnabled(shown);
}

void TextController::setClock(bool shown) {
    if (TextData* d = slot(TextTypes::time)) d->object().setActive(shown);
}

// Leaving a stop brings the display back only when there is a path and the door work is done; the
// clock's object is made active either way.
void TextController::StationStopEventFired(bool isStopped) {
    if (isStopped) {
        setCanvas(false);
    } else {
        setCanvas(readyToDrive());
    }
    setClock(true);
}

void TextController::PauseEventFired(bool isPause) {
    TimeData* clock = Game::gameTimeData.get();
    if (isPause) {
        setCanvas(false);
        setClock(false);
        if (clock) clock->TimeController(true, false, true);
        return;
    }
    // A resume with a path shows the clock and restarts it; the display itself waits for the door
    // work of the stop too.
    if (!hasPath()) return;
    if (PlayerStopHook::doorTaskHandled()) setCanvas(true);
    setClock(true);
    if (clock) clock->TimeController(false, false, true);
}

void TextController::RenderCamEventFired(bool isRenderCam) {
    setCanvas(!isRenderCam);
    setClock(!isRenderCam);
    // Closing the overlay restarts a clock that a pause begun under it stopped, unless still paused.
    PauseMenuManager* pause = PauseMenuManager::current();
    if (TimeData* clock = Game::gameTimeData.get();
        !isRenderCam && clock && !clock->isTimer && !(pause && pause->is_pause))
        clock->TimeController(false, false, true);
}

// ---------------------------------------------------------------- readouts

TextData* TextController::slot(TextTypes t) const {
    // Button numbers arrive here as plain casts, so the range check matters: 8 is past the end,
    // and a negative number becomes a huge index; both give null.
    const auto i = static_cast<std::size_t>(t);
    return i < text.size() ? text[i].get() : nullptr;
}

void TextController::setValue(TextTypes t, const std::string& v) {
    if (TextData* d = slot(t); d && d->value) d->value->text = v;
}

void TextController::setLabel(TextTypes t, const std::string& v) {
    if (TextData* d = slot(t); d && d->label) d->label->text = v;
}

void TextController::setUnit(TextTypes t, const std::string& v) {
    if (TextData* d = slot(t); d && d->unit) d->unit->text = v;
}

// An absent readout and an empty text both give an empty string, so a caller cannot tell them
// apart.
std::string TextController::valueOf(TextTypes t) const {
    TextData* d = slot(t);
    return d && d->value ? d->value->text : std::string();
}

// Looks at the object's own flag only, so it can be true while setCanvas has the whole display
// hidden.
bool TextController::isShown(TextTypes t) const {
    TextData* d = slot(t);
    return d && d->object().activeSelf();
}

// The lamp's colour is the record of its aspect; the comparison is exact, so a tinted red would
// not count.
bool TextController::signalLampIsRed() const {
    engine::Object* lamp = SignalLight.get();
    auto* image = lamp ? lamp->getComponent<engine::Image>() : nullptr;
    return image && image->color == kLampRed;
}

void TextController::SetContainerStatus(TextTypes t, bool b) {
    // Above difficulty 1 both showing and hiding are ignored, and the readout stays as it was.
    if (difficulty() > 1) return;
    if (TextData* d = slot(t)) d->object().setActive(b);
}

void TextController::SetIconStatus(TextTypes t, bool b) {
    if (TextData* d = slot(t); d && d->icon) d->icon->object().setActive(b);
}

void TextController::buttonDown(int n) {
    if (TextData* d = slot(static_cast<TextTypes>(n))) setActive(d->titleCard.get(), true);
}

void TextController::buttonUp(int n) {
    if (TextData* d = slot(static_cast<TextTypes>(n))) setActive(d->titleCard.get(), false);
}

void TextController::OverSpeedingRed(bool setred) {
    TextData* d = slot(TextTypes::trainSpeed);
    engine::Text* value = d ? d->value.get() : nullptr;
    if (!value) return;
    // Acts only on the two colours it swaps between, so repeated calls change nothing and a text
    // in some other colour is left alone.
    if (setred && value->color == gameUIgrey) {
        value->color = gameUIred;
    } else if (!setred && value->color == gameUIred) {
        value->color = gameUIgrey;
    }
}

engine::Image* TextController::stationBackground() const {
    TextData* d = slot(TextTypes::upcomingStation);
    engine::Object* bg = d ? d->object().child("bg") : nullptr;
    return bg ? bg->getComponent<engine::Image>() : nullptr;
}

engine::Text* TextController::stationCaption() const {
    engine::Image* bg = stationBackground();
    engine::Object* label = bg ? bg->object().child("Label") : nullptr;
    return label ? label->getComponent<engine::Text>() : nullptr;
}

void TextController::DistToStationGreen(bool setgreen) {
    engine::Image* bg = stationBackground();
    TextData* d = slot(TextTypes::upcomingStation);
    if (!bg || !d) return;
    if (setgreen) {
        // Asked before the colour check, so the hint is requested on every true call, even when
        // the readout is already green.
        HintHook::ask(HelpType::StationStop);
        // The background colour tells which state the readout is in, so gameUIblue and gameUIgreen
        // must differ for the switch to work in both directions.
        if (bg->color != gameUIblue) return;
        setColor(d->value.get(), gameUIgreen);
        bg->color = gameUIgreen;
        setColor(stationCaption(), gameUIblack);
    } else {
        if (bg->color != gameUIgreen) return;
        setColor(d->value.get(), gameUIgrey);
        // A station-name blink stopped in its dark half leaves the background inactive; this makes
        // it visible again.
        bg->object().setActive(true);
        bg->color = gameUIblue;
        setColor(stationCaption(), gameUIwhite);
    }
}

void TextController::refreshSignalLights(int aspect) {
    engine::Object* lamp = SignalLight.get();
    if (!lamp) return;
    auto place = [&](int i, const engine::Color& c) {
        lamp->transform.localPosition = SignalLightPos[static_cast<std::size_t>(i)];
        // Scales the stored heights by 0.9 for the built layout: red 24 becomes 21.6, yellow stays
        // 0 and green -28 becomes -25.2. The x of 14 matches where buildReadout put the lamp.
        if (auto* r = lamp->getComponent<engine::RectTransform>())
            r->anchoredPosition = glm::vec2(14.0f, SignalLightPos[static_cast<std::size_t>(i)].y * 0.9f);
        if (auto* image = lamp->getComponent<engine::Image>()) image->color = c;
    };
    if (aspect == static_cast<int>(SignalState::Red)) place(0, kLampRed);
    if (aspect == static_cast<int>(SignalState::Yellow)) place(1, kLampYellow);
    if (aspect == static_cast<int>(SignalState::Green)) place(2, kLampGreen);
}

void TextController::setSignalActive(bool active) {
    SetContainerStatus(TextTypes::upcomingSignal, active);
}

// ---------------------------------------------------------------- blinks

engine::Routine TextController::SpeedLimitLabelFlash() {
    // Odd steps show and even steps hide, so five steps run hidden, shown, hidden, shown, hidden
    // over 2 seconds at 0.4 each. The last is hidden, hence the extra call after the loop. Above
    // difficulty 1 the time passes with no visible change.
    for (int i = 0; i < 5; ++i) {
        SetContainerStatus(TextTypes::speedLimit, i % 2 == 1);
        co_await engine::seconds(kBlink);
    }
    SetContainerStatus(TextTypes::speedLimit, true);
    co_await engine::nextFrame();
}

engine::Routine TextController::DistToStationFlashOnce() {
    // Four steps end on i = 3, which is shown, so no closing call is needed after the 1.6 seconds.
    // The object is set directly, so this flash runs at any difficulty.
    for (int i = 0; i < 4; ++i) {
        if (TextData* d = slot(TextTypes::upcomingStation)) d->object().setActive(i % 2 == 1);
        co_await engine::seconds(kBlink);
    }
}

engine::Routine TextController::StationNameIndication() {
    for (;;) {
        engine::Image* bg = stationBackground();
        if (!bg) co_return;
        // A station value of "TBD" ends the blink for good with the background visible; a new
        // start request is needed to resume it.
        if (valueOf(TextTypes::upcomingStation) == "TBD") {
            bg->object().setActive(true);
            co_return;
        }
        bg->object().setActive(false);
        co_await engine::seconds(kBlink);
        // Looked up again because the background may have gone during the wait; the pointer from
        // before it must not be reused.
        if (engine::Image* again = stationBackground()) again->object().setActive(true);
        co_await engine::seconds(kBlink);
    }
}
