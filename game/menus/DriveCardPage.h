#pragma once
// What the locomotive and coach pages share: a grid of cards, one per catalogue entry that a `Loco`
// permit covers, the status rule of a card (ready, must be bought, must be downloaded), the Next
// button that follows the chosen card, and the marking of the chosen card.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/Permit.h"
#include "game/menus/DriveTrainCard.h"
#include "game/menus/ScreenType.h"

class AllAssetManager;

// The catalogue entry of an id (null when none has it) and a card's picture.
AssetBundleClass* entryOf(const AllAssetManager& catalogue, int id);
void showCardPicture(DriveTrainCard& card, const AssetBundleClass& entry);

class DriveCardPage : public ScreenType {
  public:
    std::vector<std::string> statusSymbol;  // [0] must be bought, [1] must be downloaded, [2] ready
    engine::Ref<engine::Object> gridContent;
    engine::Ref<DriveTrainCard> sampleCard;
    std::vector<engine::Ref<DriveTrainCard>> trainCard;  // the cards shown, by card position
    std::vector<Permit*> locoPermit;                     // the `Loco` permits, in the manager's order
    std::vector<int> locoPermitValue;                    // per card: its permit's position in locoPermit
    std::vector<engine::Ref<AssetBundleClass>> locoengineAssets;  // per card: its catalogue entry
    int Permitid = 0;            // the permit of the card last evaluated: Next opens the shop on it
    int previousSelection = -1;  // the chosen card; -1 none

    // The card status rule for card k, whose permit is locoPermit[p] and whose entry is `entry`.
    virtual void CheckLockandDownload(int p, const AssetBundleClass& entry, int k, bool isClicked);
    // The Next button: "NEXT" sprite 0, "BUY" 1, "GET" 2; `available` becomes the host's isAvailable.
    static void NextStatus(const std::string& nextStatus, bool available);
    void ChangeButtonColor(int k);
    void onClose() override;

  protected:
    template <class V>
    void cardPageFields(V& v) {
        v("statusSymbol", statusSymbol);
        v("gridContent", gridContent);
        v("sampleCard", sampleCard);
    }
    // A new card under the grid, a copy of the template, bound to choose itself.
    DriveTrainCard* addCard(int p, AssetBundleClass& entry);
    // The opening both pages share, after they cleared their own choice: the Next group and title,
    // the drive's route reset, the `Loco` permits taken, the cards built, the analytics event.
    void openCards(const char* analyticsKey);
    virtual void instantiateTrainCards() = 0;
    // One card per entry of a `Loco` permit that carries a `Record` (name, weight, picture and
    // status set here; `fill` adds the rest); then the saved card is chosen.
    template <class Record, class Fill>
    void buildCards(int& savedCard, const char* what, Fill fill);
    // The weight of an entry's own permit; 0 when its permit id names no permit.
    static int permitWeight(const AssetBundleClass& entry);
    // The status text of the card last evaluated ("NEXT", "BUY" or "GET"), for the log.
    std::string lastStatus_ = "NEXT";
    virtual void TrainSelectionCard(int p, AssetBundleClass& entry, int k, bool isClicked) = 0;
    // The chosen card again, or the saved position when none is chosen: the position clamped to the
    // cards; false with a log line when the page has no card.
    bool chooseSaved(int& saved, const char* what);
    AllAssetManager* catalogue() const;
};

template <class Record, class Fill>
void DriveCardPage::buildCards(int& savedCard, const char* what, Fill fill) {
    AllAssetManager* assets = catalogue();
    if (!assets) return;
    for (std::size_t p = 0; p < locoPermit.size(); ++p)
        for (int id : locoPermit[p]->assetBundleId) {
            AssetBundleClass* entry = entryOf(*assets, id);
            auto* record = entry ? entry->template getComponent<Record>() : nullptr;
            if (!record) continue;
            DriveTrainCard* card = addCard(static_cast<int>(p), *entry);
            if (!card) return;
            if (engine::Text* t = card->trainName.get()) t->text = record->nameValue;
            if (engine::Text* t = card->weight.get()) t->text = std::to_string(permitWeight(*entry));
            showCardPicture(*card, *entry);
            fill(*card, *record);
            CheckLockandDownload(static_cast<int>(p), *entry, static_cast<int>(trainCard.size()) - 1, false);
        }
    chooseSaved(savedCard, what);
}
