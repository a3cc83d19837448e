/*
 * Builds the permit shop inside the pause menu and fills it with one card per permit in
 * PermitController::dependentList. build lays out the hidden panel and a card template once; Init
 * then renews the balance and the cards from the player data and the permit list. A card's button
 * hands its list index to Purchase, which looks the permit up again and passes it to the
 * PermitController. The panel keeps no balance of its own, so its numbers are those of the last
 * showBalance.
 */
#include "game/menus/CollectivePermitInside.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/UiParts.h"
#include "game/presentation/PauseMenuManager.h"

ENGINE_REGISTER_COMPONENT(CollectivePermitInside)

namespace {
const engine::Color kPanel{0.12f, 0.12f, 0.16f, 0.95f};
const engine::Color kCard{0.2f, 0.24f, 0.32f, 1.0f};
const engine::Color kGold{0.96f, 0.77f, 0.26f, 1.0f};

// A text that is not linked is passed over, so a panel with parts missing can still be filled.
void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.get()) x->text = text;
}
}  // namespace

// Needs the pause menu's canvas as parent and returns null without it. The finished panel is left
// inactive and entered as the pause menu's permit page; it has no cards until Init is called.
CollectivePermitInside* CollectivePermitInside::build(PauseMenuManager& pause) {
    engine::Canvas* menu = pause.pauseMenu.get();
    if (!menu) return nullptr;
    engine::Object* root =
        uiparts::rect("PermitPanel", &menu->object(), {0.5f, 0.5f}, {170.0f, 0.0f}, {620.0f, 420.0f});
    uiparts::image(root, kPanel);
    auto* panel = root->addComponent<CollectivePermitInside>();
    panel->container = root;
    panel->pauseMenu = &pause;
    uiparts::text("title", root, {0.5f, 1.0f}, {0.0f, -30.0f}, {580.0f, 40.0f}, "PERMIT", 28,
                  engine::colors::white);
    const char* names[] = {"Gems", "Level", "Credits"};
    // Paired with names by index, so both arrays must keep the same order; the columns come out at
    // x = -200, 0 and 200.
    engine::Ref<engine::Text>* texts[] = {&panel->gems, &panel->level, &panel->credits};
    for (int i = 0; i < 3; ++i) {
        const float x = -200.0f + 200.0f * static_cast<float>(i);
        uiparts::text(std::string(names[i]) + "Caption", root, {0.5f, 1.0f}, {x, -78.0f}, {180.0f, 28.0f},
                      names[i], 16, {0.7f, 0.75f, 0.82f, 1.0f});
        *texts[i] =
            uiparts::text(names[i], root, {0.5f, 1.0f}, {x, -108.0f}, {180.0f, 34.0f}, "0", 26, kGold);
    }
    engine::Object* cards = uiparts::rect("Cards", root, {0.5f, 0.0f}, {0.0f, 140.0f}, {580.0f, 240.0f});
    panel->parent = cards;
    // The card template, hidden; copies are laid under "Cards".
    engine::Object* sample =
        uiparts::rect("SampleCard", root, {0.5f, 0.0f}, {0.0f, 140.0f}, {400.0f, 220.0f});
    // The template sits beside "Cards" and never enters cardsList, so the clearing in Init does
    // not remove it.
    uiparts::image(sample, kCard);
    auto* card = sample->addComponent<StoreSampleCard>();
    card->button = sample->addComponent<engine::Button>();
    card->icon = uiparts::image(uiparts::rect("icon", sample, {0.5f, 1.0f}, {0.0f, -60.0f}, {110.0f, 90.0f}),
                                {0.6f, 0.65f, 0.73f, 1.0f});
    card->value = uiparts::text("value", sample, {0.5f, 1.0f}, {0.0f, -130.0f}, {380.0f, 34.0f}, "", 24,
                                engine::colors::white);
    card->category = uiparts::text("category", sample, {0.5f, 1.0f}, {0.0f, -160.0f}, {380.0f, 24.0f}, "", 16,
                                   {0.7f, 0.75f, 0.82f, 1.0f});
    card->currency = uiparts::image(
        uiparts::rect("currency", sample, {0.5f, 0.0f}, {-60.0f, 26.0f}, {30.0f, 30.0f}), kGold);
    card->price =
        uiparts::text("price", sample, {0.5f, 0.0f}, {20.0f, 26.0f}, {140.0f, 34.0f}, "", 24, kGold);
    engine::Object* claim = uiparts::rect("claim", sample, {1.0f, 1.0f}, {-50.0f, -22.0f}, {90.0f, 30.0f});
    uiparts::image(claim, {0.23f, 0.709f, 0.28f, 1.0f});
    uiparts::text("caption", claim, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 30.0f}, "BUY", 16,
                  engine::colors::white);
    card->claim = claim;
    sample->setActive(false);
    panel->sampleCard = card;
    pause.permit = root;
    root->setActive(false);
    return panel;
}

// Without player data all three show 0.
void CollectivePermitInside::showBalance() {
    const PlayerData* d = MainController::playerdata.get();
    setText(gems, std::to_string(d ? d->availableGems : 0));
    setText(credits, std::to_string(d ? d->availableCredits : 0));
    setText(level, std::to_string(d ? d->driverLevel : 0));
}

// Can be called each time the panel opens: it starts from nothing and makes new cards. The pause
// buttons are moved aside and the balance is shown before the check for permits, template and
// parent, so these happen even when no cards can be made.
void CollectivePermitInside::Init() {
    if (PauseMenuManager* pause = pauseMenu.get())
        if (engine::Object* buttons = pause->ButtonContainer.get())
            buttons->transform.localPosition = glm::vec3(-471.0f, 0.0f, 0.0f);
    showBalance();
    // The card objects are destroyed before the list is emptied, since the list is what leads to
    // them.
    for (const auto& c : cardsList)
        if (StoreSampleCard* card = c.get()) card->object().destroy();
    cardsList.clear();
    PermitController* permits = MainController::permitController.get();
    StoreSampleCard* templ = sampleCard.get();
    engine::Object* cards = parent.get();
    const PlayerData* d = MainController::playerdata.get();
    if (!permits || !templ || !cards) return;
    for (std::size_t k = 0; k < permits->dependentList.size(); ++k) {
        Permit* p = permits->dependentList[k];
        engine::Object* copy = world().instantiate(templ->object(), cards);
        copy->name = "Card" + std::to_string(k);
        copy->setActive(true);
        auto* card = copy->getComponent<StoreSampleCard>();
        if (engine::Button* b = card->button.get()) {
            b->onClick.clear();
            // Copied into a constant of its own because the click comes long after the loop, when
            // k is gone.
            const int index = static_cast<int>(k);
            b->onClick.subscribe(this, [this, index] { Purchase(index); });
        }
        if (engine::Image* icon = card->icon.get()) {
            icon->sprite = p->icon;
            icon->object().setActive(true);
        }
        setText(card->value, p->name);
        // Kept on the card so that markOwned can read the permit's state without the index.
        card->p = p;
        cardsList.push_back(card);
        if (engine::Image* currency = card->currency.get()) currency->object().setActive(false);
        isAvailable = false;
        setText(card->price, "");
        // False without player data, in which case no card gets a price.
        const bool levelReached = d && d->driverLevel >= p->minimumDriverLevel;
        // A permit with a gem price above 0 is sold for gems, the rest for credits at the amount
        // the PermitController works out from the base value. With a price of 5 gems, a driver who
        // has 5 and the minimum level sees "5"; with 4 gems, or below that level, the price and
        // its symbol stay blank.
        if (p->gems <= 0) {
            const int c = permits->BaseCreditsDataCredits(static_cast<float>(p->baseCreditValue));
            if (d && d->availableCredits >= c && levelReached) {
                if (engine::Image* currency = card->currency.get()) currency->object().setActive(true);
                isAvailable = true;
                setText(card->price, std::to_string(c));
            }
        } else if (d && d->availableGems >= p->gems && levelReached) {
            isAvailable = true;
            setText(card->price, std::to_string(p->gems));
            if (engine::Image* currency = card->currency.get()) {
                currency->object().setActive(true);
                // The template's symbol is gold for credits; the copy is tinted blue here to tell
                // gems apart.
                currency->color = {0.31f, 0.82f, 0.91f, 1.0f};
            }
        }
    }
    // Comes after the loop because it goes through the finished cardsList.
    markOwned();
}

void CollectivePermitInside::Purchase(int k) {
    PermitController* permits = MainController::permitController.get();
    // The index is checked against the list as it is now, which may have changed since the cards
    // were made.
    if (!isAvailable || !permits || k < 0 || k >= static_cast<int>(permits->dependentList.size())) return;
    Permit* p = permits->dependentList[static_cast<std::size_t>(k)];
    engine::log::debug("permit panel: " + p->name + " bought in the drive");
    permits->PurchasePermit(*p);
}

// Only ever hides the BUY label. It comes back through Init, whose new copies start with the
// template's visible one.
void CollectivePermitInside::markOwned() {
    for (const auto& c : cardsList)
        if (StoreSampleCard* card = c.get())
            if (const Permit* p = card->p.get(); p && p->state == PermitState::purchased)
                if (engine::Object* claim = card->claim.get()) claim->setActive(false);
}
