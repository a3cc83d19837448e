/*
 * Holds the card handling that the derived pages build on. openCards takes the permits and asks
 * the page to build its cards; addCard makes each one and records its permit position and entry
 * under the same index; chooseSaved then passes one card to the page's TrainSelectionCard, as a
 * click does. Evaluating a card sets Permitid, the Next picture and the host's isAvailable
 * together, so these describe the card evaluated last.
 */
#include "game/menus/DriveCardPage.h"

#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/LocoPermit.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

// Ownership is tested before usability: an unowned permit gives "BUY" even if the entry is already
// usable, an owned one with an unusable entry gives "GET", and only both together leave "NEXT". A
// position outside locoPermit gives a null permit and Permitid 0. While cards are being built this
// runs for each of them, so the Next state follows the last one until a card is chosen.
void DriveCardPage::CheckLockandDownload(int p, const AssetBundleClass& entry, int k, bool) {
    const Permit* permit =
        p >= 0 && static_cast<std::size_t>(p) < locoPermit.size() ? locoPermit[p] : nullptr;
    Permitid = permit ? permit->permitId : 0;
    int mark = 2;
    lastStatus_ = "NEXT";
    if (DrivePages::purchased(permit)) {
        if (!DrivePages::usableNow(entry)) {
            mark = 1;
            lastStatus_ = "GET";
        }
    } else {
        mark = 0;
        lastStatus_ = "BUY";
    }
    NextStatus(lastStatus_, mark == 2);
    if (k >= 0 && static_cast<std::size_t>(k) < trainCard.size())
        if (DriveTrainCard* card = trainCard[static_cast<std::size_t>(k)].get())
            if (engine::Image* status = card->statusImage.get()) {
                // Indexed by mark, in the same order as statusSymbol: red to buy, blue to
                // download, green when ready. The symbols come from data and may be fewer than
                // three; the colour is then still set and the old sprite stays.
                static const engine::Color kMarks[] = {
                    {0.85f, 0.25f, 0.2f, 1.0f}, {0.25f, 0.55f, 0.95f, 1.0f}, {0.3f, 0.8f, 0.35f, 1.0f}};
                if (static_cast<std::size_t>(mark) < statusSymbol.size()) status->sprite = statusSymbol[mark];
                status->color = kMarks[mark];
            }
}

// A text other than these three leaves the Next picture as it was, but the availability is still
// written.
void DriveCardPage::NextStatus(const std::string& nextStatus, bool available) {
    if (nextStatus == "BUY")
        DrivePages::setNextSprite(1);
    else if (nextStatus == "GET")
        DrivePages::setNextSprite(2);
    else if (nextStatus == "NEXT")
        DrivePages::setNextSprite(0);
    if (DriveScreenController* host = DrivePages::host()) host->isAvailable = available;
}

// Repaints all the cards, not just card k, so the earlier choice loses its mark; a k that matches
// no card unmarks them all.
void DriveCardPage::ChangeButtonColor(int k) {
    for (std::size_t i = 0; i < trainCard.size(); ++i)
        if (DriveTrainCard* card = trainCard[i].get())
            DriveScreenController::markCard(card->train.get(), card->trainName.get(),
                                            static_cast<int>(i) == k);
}

void DriveCardPage::onClose() {
    for (const auto& c : trainCard)
        if (DriveTrainCard* card = c.get()) {
            card->object().setActive(false);
            card->object().destroy();
        }
    // The three lists share one index per card and have to be emptied together, or a position
    // would pair a new card with an old permit or entry.
    trainCard.clear();
    locoPermitValue.clear();
    locoengineAssets.clear();
}

DriveTrainCard* DriveCardPage::addCard(int p, AssetBundleClass& entry) {
    DriveTrainCard* sample = sampleCard.get();
    engine::Object* grid = gridContent.get();
    if (!sample || !grid) return nullptr;
    engine::Object* copy = world().instantiate(sample->object(), grid);
    copy->setActive(true);
    copy->name = "Card" + std::to_string(trainCard.size());
    auto* card = copy->getComponent<DriveTrainCard>();
    // Taken before the push, so it is the index the new card is about to get: with two cards
    // present, the third gets k = 2. The click handler keeps this number, so cards must not be
    // reordered or removed singly.
    const int k = static_cast<int>(trainCard.size());
    locoPermitValue.push_back(p);
    locoengineAssets.push_back(&entry);
    trainCard.push_back(card);
    if (engine::Button* b = card->train.get()) {
        b->onClick.clear();
        // The handler keeps a reference instead of the bare pointer and tests it at each click, so
        // a click does nothing once the entry is gone.
        engine::Ref<AssetBundleClass> held(&entry);
        b->onClick.subscribe(this, [this, p, held, k] {
            if (AssetBundleClass* e = held.get()) TrainSelectionCard(p, *e, k, true);
        });
    }
    return card;
}

bool DriveCardPage::chooseSaved(int& saved, const char* what) {
    if (trainCard.empty()) {
        DrivePages::log(std::string("no ") + what + " to choose: no `Loco` permit names one");
        if (DriveScreenController* host = DrivePages::host()) host->isAvailable = false;
        return false;
    }
    // k indexes both per-card lists directly, so it has to lie between 0 and the card count less
    // one; the empty page has already returned above. A position saved when there were more cards
    // is therefore clamped first. The true returned means that cards exist, even if the entry's
    // reference is empty and nothing was chosen.
    const int k = DrivePages::clampCard(saved, static_cast<int>(trainCard.size()));
    if (AssetBundleClass* e = locoengineAssets[static_cast<std::size_t>(k)].get())
        TrainSelectionCard(locoPermitValue[static_cast<std::size_t>(k)], *e, k, true);
    return true;
}

AssetBundleClass* entryOf(const AllAssetManager& catalogue, int id) {
    return catalogue.GetAssetFromID(id);
}

void showCardPicture(DriveTrainCard& card, const AssetBundleClass& entry) {
    DrivePages::showPicture(card.trainIcon.get(), entry.ThumbnailImage);
}

AllAssetManager* DriveCardPage::catalogue() const {
    return DrivePages::catalogue();
}

int DriveCardPage::permitWeight(const AssetBundleClass& entry) {
    PermitController* permits = DrivePages::permits();
    // The cast gives null both for a missing permit and for one of another kind, so either case
    // ends in weight 0.
    const auto* own = permits ? dynamic_cast<const LocoPermit*>(permits->GetPermit(entry.PermitId)) : nullptr;
    return own ? own->weight : 0;
}

void DriveCardPage::openCards(const char* analyticsKey) {
    if (UIManager* ui = DrivePages::ui()) {
        ui->showNextGroup(true);
        ui->setTitleKey("DRIVE");
    }
    if (DriveScreenController* host = DrivePages::host())
        if (DriveRouteController* route = host->routePage()) route->ResetGameData();
    PermitController* permits = DrivePages::permits();
    // Must come before instantiateTrainCards, because buildCards walks locoPermit; without a
    // permit controller the list is empty and no cards are made.
    locoPermit = permits ? permits->getPermitsByCategory(PermitCategory::Loco) : std::vector<Permit*>{};
    instantiateTrainCards();
    MainController::AnalyticsScreen("Drive", analyticsKey);
}
