/*
 * Picks permits worth suggesting and turns them into clickable cards. CheckForPermitUnlocks drives
 * the work: it empties the previous page, has PermitTakenDebrefying write permit ids into
 * unusedPermit, then clones the sample card for each id it can resolve. A click goes through
 * PermitBuy to the permit controller, and PurchaseCompleted answers the controller's event by
 * refreshing cards and readouts. onOpen makes that subscription, so purchases are reflected here
 * once the page has been opened. The ids, the cards in debriefingButton and the count k belong
 * together and are rebuilt together.
 */
#include "game/evaluation/DebriefingStage3.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/data/TextCase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/DynamicLoad.h"
#include "game/core/DrivingPermit.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocationPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/evaluation/DebriefController.h"

ENGINE_REGISTER_COMPONENT(DebriefingStage3)
ENGINE_REGISTER_COMPONENT(StoreSampleCard)

namespace {
// A permit with no dependencies passes, since all_of holds for an empty list. A dependency whose
// Ref is empty counts as unmet, so the permit is held back.
bool freeOfPrerequisites(const Permit& p) {
    return std::all_of(p.dependency.begin(), p.dependency.end(),
                       [](const engine::Ref<Permit>& d) { return d && d->state == PermitState::purchased; });
}

// Gives 0 for a permit that is not a LocationPermit. The callers test for a result above 0, so 0
// means "not a station".
int cityOf(const Permit& p) {
    const auto* l = dynamic_cast<const LocationPermit*>(&p);
    return l ? l->cityId : 0;
}

const DrivingPermit* stopLimit(const Permit& p) {
    const auto* d = dynamic_cast<const DrivingPermit*>(&p);
    return d && d->type == DrivingPermitType::StopLimit ? d : nullptr;
}

std::string upper(std::string_view s) {
    return engine::upperCase(s);
}
}  // namespace

// Leaves unusedPermit and newUnlocks as they were when the controller, profile or scenario data is
// absent; CheckForPermitUnlocks clears the ids beforehand for that reason.
void DebriefingStage3::PermitTakenDebrefying() {
    PermitController* permits = MainController::permitController.get();
    const PlayerData* profile = MainController::playerdata.get();
    GameData* data = Game::gameData.get();
    if (!permits || !profile || !data) return;
    const int level = profile->driverLevel;
    std::vector<Permit*> picked;
    // Keeps the two permits chosen up front from being offered again when the category lists are
    // built.
    auto suggested = [&](const Permit* p) {
        return std::find(picked.begin(), picked.end(), p) != picked.end();
    };
    // A station.
    for (Permit* p : permits->GetNotAvailablePermitsByCategory(PermitCategory::Location))
        if (cityOf(*p) > 0 && freeOfPrerequisites(*p)) {
            picked.push_back(p);
            break;
        }
    // The stations owned.
    int owned = 0;
    // The count feeds the stop-limit test below, where rangeMin must be strictly less: with 3
    // stations owned, a permit with rangeMin 2 fits and one with rangeMin 3 does not.
    for (Permit* p : permits->getPermitsByCategory(PermitCategory::Location))
        if (cityOf(*p) > 0 && p->state == PermitState::purchased) ++owned;
    // A stop limit for them, at exactly the driver level.
    for (Permit* p : permits->GetNotAvailablePermitsByCategory(PermitCategory::Driving))
        if (const DrivingPermit* d = stopLimit(*p); d && freeOfPrerequisites(*p) &&
                                                    d->rangeMin < static_cast<float>(owned) &&
                                                    p->minimumDriverLevel == level) {
            picked.push_back(p);
            break;
        }
    // The candidates of each category.
    permits->DebrefyingPermitBuydata();
    std::vector<std::vector<Permit*>> lists;
    for (CareerPermitData& category : data->NotPurchasedPermit) {
        std::vector<Permit*> list;
        for (auto& ref : category.NotPurchasedPermit) {
            Permit* p = ref.get();
            if (!p || suggested(p)) continue;
            // Stations and stop limits are left out of the lists because each has had its single
            // pick above. Location permits without a city and other driving permits stay in.
            if (p->permitCategory == PermitCategory::Location && cityOf(*p) > 0) continue;
            if (p->permitCategory == PermitCategory::Driving && stopLimit(*p)) continue;
            if (p->minimumDriverLevel > level && !(p->gems > 0 && profile->availableGems >= p->gems))
                continue;
            list.push_back(p);
        }
        lists.push_back(std::move(list));
    }
    // One per category in turn.
    std::size_t left = 0;
    for (const auto& list : lists) left += list.size();
    const std::size_t u = picked.size();
    const std::size_t target = left > u ? std::min(kMostSuggestions, left - u) : 0;
    // Each pass takes the front of each list that still has one, so no category crowds out the
    // others. Lists A, B and C holding 3, 1 and 0 permits give A1, B1, A2, A3 if the target
    // allows. The inner size test stops a pass midway once the target is met, and `any` ends the
    // loop when the lists have run dry.
    while (picked.size() < target) {
        bool any = false;
        for (auto& list : lists) {
            if (picked.size() >= target) break;
            if (list.empty()) continue;
            picked.push_back(list.front());
            list.erase(list.begin());
            any = true;
        }
        if (!any) break;
    }
    // The final check.
    std::erase_if(picked, [&](const Permit* p) {
        return level < p->minimumDriverLevel || (p->gems > 0 && profile->availableGems < p->gems);
    });
    unusedPermit.clear();
    for (const Permit* p : picked) unusedPermit.push_back(p->permitId);
    // Set from what survived the check, so a single suggestion leaves it false.
    newUnlocks = picked.size() >= 2;
}

void DebriefingStage3::CheckForPermitUnlocks() {
    location.clear();
    unusedPermit.clear();
    // The old cards must be destroyed before the list is cleared, because the list is what leads
    // to their objects here. Its size also sets the position of new cards, so it has to start from
    // zero.
    for (auto& card : debriefingButton)
        if (StoreSampleCard* c = card.get()) c->object().destroy();
    debriefingButton.clear();
    k = 0;
    PermitTakenDebrefying();
    PermitController* permits = MainController::permitController.get();
    const PlayerData* profile = MainController::playerdata.get();
    const StoreSampleCard* sample = upcomingPermitSample.get();
    engine::Object* area = upsContentArea.get();
    std::string names;
    for (int id : unusedPermit) {
        Permit* p = permits ? permits->GetPermit(id) : nullptr;
        if (!p) continue;
        // Names are gathered before the test for the sample and the content area, so the log lists
        // the suggestions even when no card can be built.
        names += (names.empty() ? "" : ", ") + p->name;
        if (!sample || !area || !profile) continue;
        engine::Object* o = world().instantiate(sample->object(), area);
        o->setActive(true);
        o->name = p->name;
        o->transform.localScale = glm::vec3(1.0f);
        // The list size is the number of cards already made: the first lands at x = -500, the
        // second at -300 and a sixth at 500. A card hidden further down is already in the list and
        // keeps its place, leaving a gap.
        if (auto* r = o->getComponent<engine::RectTransform>())
            r->anchoredPosition = {-500.0f + 200.0f * static_cast<float>(debriefingButton.size()), 0.0f};
        StoreSampleCard* card = o->getComponent<StoreSampleCard>();
        if (!card) continue;
        if (engine::Text* t = card->value.get()) t->text = upper(p->name);
        if (engine::Text* t = card->category.get()) t->text = upper(engine::enumName(p->permitCategory));
        if (engine::Image* i = card->icon.get()) i->sprite = p->icon;
        // The click handler holds a Ref and tests it when clicked, so a permit that has gone by
        // then is ignored.
        engine::Ref<Permit> permit(p);
        if (engine::Button* b = card->button.get())
            b->onClick.subscribe(this, [this, permit] {
                if (Permit* q = permit.get()) PermitBuy(*q);
            });
        if (engine::Image* i = card->currency.get()) i->object().setActive(true);
        card->p = p;
        debriefingButton.emplace_back(card);
        // A gem price takes precedence: the credit value is looked at only when gems is 0 or less.
        // A gem card out of reach is counted in k but stays visible, whereas a credit card out of
        // reach is counted and hidden.
        if (p->gems > 0) {
            if (engine::Text* t = card->price.get()) t->text = std::to_string(p->gems);
            if (engine::Image* i = card->currency.get(); i && currencyIcon.size() > 1)
                i->sprite = currencyIcon[1];
            if (profile->availableGems < p->gems || profile->driverLevel < p->minimumDriverLevel) ++k;
        } else {
            // `permits` needs no test here, since p can only have been found through it. The base
            // value is converted once, so the price shown is the one compared with the player's
            // credits.
            const int price = permits->BaseCreditsDataCredits(static_cast<float>(p->baseCreditValue));
            if (engine::Text* t = card->price.get()) t->text = std::to_string(price);
            if (engine::Image* i = card->currency.get(); i && !currencyIcon.empty())
                i->sprite = currencyIcon[0];
            if (profile->availableCredits >= price && profile->driverLevel >= p->minimumDriverLevel) {
                if (engine::Object* claim = card->claim.get()) claim->setActive(false);
            } else {
                ++k;
                o->setActive(false);
            }
        }
    }
    engine::log::debug("debriefing: suggestions: " + (names.empty() ? std::string("none") : names) + " (" +
                       std::to_string(k) + " not affordable)");
}

void DebriefingStage3::onOpen() {
    try {
        if (DynamicLoad* load = MainController::dynamicLoad.get())
            if (engine::Object* holder = load->object().parent())
                if (auto* canvas = holder->getComponent<engine::Canvas>()) canvas->sortOrder = 100;
        DebriefingScreenController* f = DebriefController::dbControl.get();
        if (f) {
            f->debriefSubScreenNames = DebriefingSubScreenNames::Stage3;
            f->showNext(false);
        }
        if (PermitController* permits = MainController::permitController.get())
            permits->purchaseCompleted.subscribe(this, [this] { PurchaseCompleted(); });
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

// Only asks for the purchase. The cards and readouts change later, in PurchaseCompleted, when the
// controller raises its event.
void DebriefingStage3::PermitBuy(Permit& p) {
    if (PermitController* permits = MainController::permitController.get()) permits->PurchasePermit(p);
}

void DebriefingStage3::PurchaseCompleted() {
    DebriefingScreenController* f = DebriefController::dbControl.get();
    if (!f) return;
    // The event does not say which permit was bought, so the cards are scanned and those whose
    // permit is now in the purchased state are updated. Cards handled by an earlier purchase are
    // simply set again.
    for (auto& card : debriefingButton)
        if (StoreSampleCard* c = card.get())
            if (const Permit* p = c->p.get(); p && p->state == PermitState::purchased)
                if (engine::Object* claim = c->claim.get()) claim->setActive(false);
    if (const PlayerData* profile = MainController::playerdata.get()) {
        if (engine::Text* t = f->driverLevel.get()) t->text = std::to_string(profile->driverLevel);
        if (engine::Text* t = f->gemLevel.get()) t->text = std::to_string(profile->availableGems);
    }
    engine::log::debug("debriefing: permit bought");
}
