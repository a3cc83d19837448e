/*
 * Builds the hint display, loads its list and runs one hint at a time. build must come first, then
 * Initialize, which fetches the canvas and turns the stored keys into HelpCalled; after that
 * CryForHelp decides on each request and starts HelpFocus for those it accepts. The two share
 * helpDisplayed as a gate: HelpFocus clears it while a hint is up, and CryForHelp drops requests
 * until it is set again. The time scale is also split between them, set by CryForHelp and put back
 * by HelpFocus.
 */
#include "game/presentation/HelpController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/UiParts.h"
#include "game/presentation/PauseMenuManager.h"

ENGINE_REGISTER_COMPONENT(HelpController)
ENGINE_REGISTER_COMPONENT(HelpData)

namespace {

// Reads the hint list; an error names the entry and the field.
engine::Status readHints(HelpController& hints, engine::Object* root) {
    auto text = engine::Files::readText(engine::Paths::resources() / HelpController::contentPath);
    if (!text) return engine::fail(text.error());
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below like any other wrong shape.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("hints") || !doc["hints"].is_array())
        return engine::fail("expected an object with a list \"hints\"");
    int i = 0;
    for (const nlohmann::json& entry : doc["hints"]) {
        if (!entry.is_object()) return engine::fail("hints[" + std::to_string(i) + "]: expected an object");
        // An entry's place in the list is its HelpType, so reordering the content changes which
        // request shows which hint.
        engine::Object* o =
            engine::createObject("Hint" + std::string(engine::enumName(static_cast<HelpType>(i))), root);
        auto* data = o->addComponent<HelpData>();
        engine::JsonReader reader(entry, "hints[" + std::to_string(i) + "]");
        data->fields(reader);
        if (!reader.ok()) return engine::fail(reader.error());
        // A time scale of 0 would stop the drive under the hint for good.
        if (!(data->timer > 0.0f))
            return engine::fail("hints[" + std::to_string(i) + "].timer: must be above 0");
        engine::Object* spot = uiparts::rect("hintSpot", o, {0.5f, 0.5f}, data->spot, {10.0f, 10.0f});
        // HelpFocus aims the spotlight by this object's local position, so it is set here
        // explicitly besides the anchored one.
        spot->transform.localPosition = glm::vec3(data->spot, 0.0f);
        data->position = spot;
        hints.help.emplace_back(data);
        ++i;
    }
    return {};
}

// Without player data the count is 0, so hints of level 0 can still show.
int completedTrips() {
    const PlayerData* player = MainController::playerdata.get();
    return player ? player->simulationCompleted : 0;
}

}  // namespace

HelpController* HelpController::build(engine::Object* parent) {
    engine::Object* root = uiparts::canvas("HelpController", parent, 9);
    auto* hints = root->addComponent<HelpController>();
    engine::Object* mask = uiparts::rect("Masked", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    hints->Masked = uiparts::image(mask, {0.0f, 0.0f, 0.0f, 0.0f});
    engine::Object* spotlight =
        uiparts::rect("MaskImage", mask, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 800.0f});
    hints->MaskImage = uiparts::image(spotlight, {1.0f, 1.0f, 1.0f, 1.0f});
    hints->MaskImage->sprite = "Hints/Spotlight";
    engine::Object* panel =
        uiparts::rect("textContent", root, {0.5f, 0.5f}, {0.0f, -150.0f}, {620.0f, 150.0f});
    uiparts::image(panel, {0.96f, 0.97f, 0.98f, 0.96f});
    hints->textContent = panel;
    engine::Object* logo = uiparts::rect("hintLogo", panel, {0.0f, 0.5f}, {56.0f, 0.0f}, {72.0f, 72.0f});
    hints->logo = uiparts::image(logo, {1.0f, 1.0f, 1.0f, 1.0f});
    hints->logo->preserveAspect = true;
    const engine::Color ink{0.08f, 0.09f, 0.12f, 1.0f};
    hints->header = uiparts::text("hintHeader", panel, {0.0f, 1.0f}, {350.0f, -28.0f}, {560.0f, 30.0f}, "",
                                  22, ink, engine::TextAnchor::MiddleLeft);
    hints->description =
        uiparts::text("hintDescription", panel, {0.0f, 0.5f}, {350.0f, -18.0f}, {560.0f, 80.0f}, "", 16,
                      {0.25f, 0.28f, 0.34f, 1.0f}, engine::TextAnchor::UpperLeft);
    if (engine::Status read = readHints(*hints, root); !read) {
        engine::log::error(std::string("the one-time hints cannot be read (") + contentPath +
                           "): " + read.error());
        // Hints read before the error are destroyed through their references, so this has to
        // precede the clear. The empty list then makes CryForHelp return at its size check.
        for (auto& h : hints->help)
            if (HelpData* d = h.get()) d->object().destroy();
        hints->help.clear();
    }
    return hints;
}

void HelpController::Initialize() {
    container = getComponent<engine::Canvas>();
    HelpCalled.fill(false);
    // Bounds the loops by both the list and the fixed-size HelpCalled array.
    const int count = std::min(static_cast<int>(help.size()), kHintCount);
    // The key of hint 0 stands for the whole set: if it is absent, every hint in range is marked
    // as still to show. Otherwise nothing is written, and a key missing further on reads as 0,
    // which counts as shown.
    if (!engine::Prefs::hasKey(key(0)))
        for (int i = 0; i < count; ++i) engine::Prefs::setInt(key(i), 1);
    for (int i = 0; i < count; ++i)
        HelpCalled[static_cast<std::size_t>(i)] = engine::Prefs::getInt(key(i), 0) == 0;
    helpDisplayed = true;
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
}

void HelpController::CryForHelp(int type) {
    // A hint the list does not hold is never shown.
    if (type < 0 || type >= kHintCount) return;
    // Counts every request with a valid number, including those refused below.
    ++asked[static_cast<std::size_t>(type)];
    if (type >= static_cast<int>(help.size())) return;
    const HelpData* hint = help[static_cast<std::size_t>(type)].get();
    if (!hint) return;
    // A request made while another hint is up is dropped, not queued; since its flag stays unset,
    // a later request can still show it.
    if (HelpCalled[static_cast<std::size_t>(type)] || !helpDisplayed) return;
    // The match is exact: a hint of level 2 shows with 2 completed trips, but no longer with 3.
    if (completedTrips() != hint->level) return;
    if (const PauseMenuManager* pause = PauseMenuManager::current())
        if (const engine::Canvas* menu = pause->pauseMenu.get(); menu && menu->enabled()) return;
    engine::Time::setTimeScale(hint->timer);
    startRoutine(HelpFocus(type), "HelpController.HelpFocus");
    // The hint is marked and stored as shown when it starts, not when it closes, so a drive left
    // halfway through it does not bring it back.
    HelpCalled[static_cast<std::size_t>(type)] = true;
    engine::Prefs::setInt(key(type), 0);
    shown.push_back(static_cast<HelpType>(type));
    engine::log::debug(std::string("hint shown: ") +
                       std::string(engine::enumName(static_cast<HelpType>(type))));
}

// Runs in three stages: shrink the spotlight onto the spot, fill and show the text panel, then
// wait for the hint to end. References are looked up again after waits, since their objects may
// have gone meanwhile.
engine::Routine HelpController::HelpFocus(int component) {
    engine::Ref<HelpData> hint = help[static_cast<std::size_t>(component)];
    engine::Canvas* canvas = container.get();
    if (canvas) canvas->setEnabled(false);
    if (engine::Object* panel = textContent.get()) panel->setActive(false);
    helpDisplayed = false;
    if (engine::Image* mask = Masked.get()) mask->object().setActive(true);
    engine::Image* spot = MaskImage.get();
    if (spot && hint && hint->position) {
        const glm::vec3 at = hint->position->transform.localPosition;
        if (auto* r = spot->getComponent<engine::RectTransform>()) r->anchoredPosition = glm::vec2(at);
        spot->transform().localPosition = at;
    }
    if (spot) spot->transform().localScale = glm::vec3(kSpotStart);
    if (canvas) canvas->setEnabled(true);
    float s = kSpotStart;
    // The scale falls from 10 to 3.5 at 12 per second, which takes about 0.54 s of deltaTime.
    while (s > kSpotEnd) {
        s -= kShrinkPerSecond * engine::Time::deltaTime();
        if (engine::Image* m = MaskImage.get()) m->transform().localScale = glm::vec3(s);
        co_await engine::nextFrame();
    }
    // The last step can overshoot: with steps of 0.2 the loop ends at 3.4, so the scale is set to
    // its exact end value.
    if (engine::Image* m = MaskImage.get()) m->transform().localScale = glm::vec3(kSpotEnd);
    if (HelpData* h = hint.get()) {
        if (engine::Text* t = description.get()) t->text = h->helpDescription;
        // Without an icon the texts take the panel's whole width.
        const float left = h->icon.empty() ? 330.0f : 350.0f;
        if (engine::Image* l = logo.get()) {
            l->sprite = h->icon;
            l->object().setActive(!h->icon.empty());
        }
        for (engine::Text* t : {header.get(), description.get()})
            if (auto* r = t ? t->getComponent<engine::RectTransform>() : nullptr)
                r->anchoredPosition.x = left;
        if (engine::Text* t = header.get()) t->text = h->header;
        // The panel stands on the side of the screen away from the spot.
        if (engine::Object* panel = textContent.get())
            if (auto* r = panel->getComponent<engine::RectTransform>())
                r->anchoredPosition = glm::vec2(0.0f, h->spot.y > 0.0f ? -150.0f : 150.0f);
    }
    if (engine::Object* panel = textContent.get()) panel->setActive(true);
    if (hint && hint->duration == HelpDisplayDuration::Constant) {
        co_await engine::seconds(1.0f);
        helpDisplayed = true;
    } else {
        // An Event hint waits for the player: a click, any key or the action it points at.
        const auto type = static_cast<HelpType>(component);
        // The wait comes before the test, so the input that counts is from a later frame than the
        // one that showed the panel. With actionDone unset, only input ends the hint here.
        while (!helpDisplayed) {
            co_await engine::nextFrame();
            if (engine::Input::instance().anyKeyDown() || (actionDone && actionDone(type)))
                helpDisplayed = true;
        }
    }
    // No wait lies between reopening the gate and these two calls, so another hint cannot start in
    // between and have its time scale or canvas reset.
    engine::Time::setTimeScale(1.0f);
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
    co_await engine::nextFrame();
}
