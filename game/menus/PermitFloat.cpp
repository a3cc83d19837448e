/*
 * Puts one permit at a time into a small window laid out in code. build creates the objects and
 * stores the references, start wires the button and hides the window, and from then on update
 * waits for the key. A press goes through ShowFloatingPermit to AssignPermit, which fills the
 * texts from the permit manager, the player data and the localisation. The managers are looked up
 * again at each use and may be absent, so each lookup is tested for null.
 */
#include "game/menus/PermitFloat.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/input/Input.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/UiParts.h"

ENGINE_REGISTER_COMPONENT(PermitFloat)

namespace {
// Without a localisation manager the key itself is displayed.
std::string localised(std::string_view key) {
    const LocalizationManager* l = LocalizationManager::instance.get();
    return l ? l->GetLocalizedValue(key) : std::string(key);
}
}  // namespace

PermitFloat* PermitFloat::build(engine::Object& parent) {
    engine::Object* root = uiparts::canvas("PermitFloat", &parent, 26);
    auto* f = root->addComponent<PermitFloat>();
    engine::Object* window =
        uiparts::rect("FloatingWindow", root, {1.0f, 0.5f}, {-250.0f, 0.0f}, {420.0f, 230.0f});
    uiparts::image(window, {0.1f, 0.12f, 0.16f, 0.94f});
    // The component sits on the root and switches off just this child, so hiding the window does
    // not deactivate the object whose update reads the key.
    f->floatingWindow = window;
    f->permitImage =
        uiparts::image(uiparts::rect("permitImage", window, {0.0f, 1.0f}, {60.0f, -60.0f}, {80.0f, 80.0f}),
                       {0.6f, 0.65f, 0.73f, 1.0f});
    f->permitName = uiparts::text("permitName", window, {0.0f, 1.0f}, {250.0f, -40.0f}, {300.0f, 36.0f}, "",
                                  24, engine::colors::white, engine::TextAnchor::MiddleLeft);
    f->permitCategory =
        uiparts::text("permitCategory", window, {0.0f, 1.0f}, {250.0f, -80.0f}, {300.0f, 28.0f}, "", 18,
                      {0.7f, 0.75f, 0.82f, 1.0f}, engine::TextAnchor::MiddleLeft);
    engine::Object* ring = uiparts::rect("creditRing", window, {0.0f, 0.0f}, {60.0f, 70.0f}, {56.0f, 56.0f});
    uiparts::image(ring, {1.0f, 0.9215686f, 0.0156863f, 1.0f});
    f->creditRing = ring;
    f->creditPrice = uiparts::text("creditPrice", window, {0.0f, 0.0f}, {170.0f, 70.0f}, {140.0f, 40.0f}, "",
                                   26, engine::colors::white, engine::TextAnchor::MiddleLeft);
    engine::Object* buy = uiparts::rect("buy", window, {1.0f, 0.0f}, {-80.0f, 70.0f}, {120.0f, 56.0f});
    uiparts::image(buy, {0.23f, 0.709f, 0.28f, 1.0f});
    uiparts::text("caption", buy, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 56.0f}, "BUY", 22,
                  engine::colors::white);
    f->buy = buy->addComponent<engine::Button>();
    return f;
}

void PermitFloat::start() {
    if (engine::Button* b = buy.get()) b->onClick.subscribe(this, [this] { buyPermit(); });
    if (engine::Object* w = floatingWindow.get()) w->setActive(false);
}

void PermitFloat::update() {
    if (!engine::Input::of(world()).getKeyDown(engine::Key::D)) return;
    const PermitController* permits = MainController::permitController.get();
    // Leaving on an empty list keeps n below at 1 or more: 45 permits give 30, 12 permits give 12.
    if (!permits || permits->permits.empty()) return;
    // Drawn among the first permits that exist (fewer than the limit in a small list).
    const int n = static_cast<int>(std::min(kDrawLimit, permits->permits.size()));
    // A null entry in the drawn slot ends this press with nothing changed.
    if (Permit* p = permits->permits[static_cast<std::size_t>(engine::Random::range(0, n))])
        ShowFloatingPermit(*p);
}

void PermitFloat::ShowFloatingPermit(Permit& p) {
    // The texts are filled before the window is switched on, so it does not appear with the
    // previous permit's data.
    AssignPermit(p);
    if (engine::Object* w = floatingWindow.get()) w->setActive(true);
    engine::log::debug("permit float: " + p.name);
}

void PermitFloat::AssignPermit(const Permit& p) {
    const PermitController* permits = MainController::permitController.get();
    // With no permit manager the price is 0, and the ring test below then passes for a player with
    // at least one credit.
    const int price = permits ? permits->BaseCreditsDataCredits(static_cast<float>(p.baseCreditValue)) : 0;
    if (engine::Text* t = permitName.get()) t->text = localised(p.name);
    if (engine::Text* t = permitCategory.get())
        t->text = localised(engine::enumName(p.permitCategory)) + " " + localised("Permit");
    if (engine::Text* t = creditPrice.get()) t->text = std::to_string(price);
    const PlayerData* d = MainController::playerdata.get();
    // The comparison is strict: 500 credits against a price of 500 hide the ring, 501 show it.
    // Missing player data hides it too.
    if (engine::Object* ring = creditRing.get()) ring->setActive(d && d->availableCredits > price);
}

void PermitFloat::buyPermit() {
    if (engine::Object* w = floatingWindow.get()) w->setActive(false);
}

// Also false while an object above the window is inactive, even if the window itself is switched
// on.
bool PermitFloat::shown() const {
    const engine::Object* w = floatingWindow.get();
    return w && w->activeInHierarchy();
}
