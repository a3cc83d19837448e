/*
 * Opening the page resets the coach and payload, builds the cards and chooses the saved one; that
 * choice fills the payload drop-down if the coach is owned and usable. Coach and payload share a
 * single Next state: whichever was evaluated last sets Permitid and the host's isAvailable, and
 * onNextButtonPressed acts on these two. For that reason the coach's position and entry are
 * remembered, so that picking "Empty" can bring the coach's own state back.
 */
#include "game/menus/DriveCoachController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CoachClass.h"
#include "game/core/DriverData.h"
#include "game/core/GameData.h"
#include "game/core/LocoPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveCoachController)

namespace {
void logChoice(const std::string& what, int k, int id, int permit, const std::string& status) {
    DrivePages::log(what + " " + std::to_string(k) + " (id " + std::to_string(id) + ", permit " +
                    std::to_string(permit) + "), Next " + status);
}
}  // namespace

void DriveCoachController::onOpen() {
    onClose();
    // The saved card is chosen again during opening; if its position still equalled
    // previousSelection, TrainSelectionCard would take it for a repeated click and skip setting
    // coach_id and the coach panel.
    previousSelection = -1;
    GameData* data = DrivePages::gameData();
    if (!data) return;
    data->coach_id = -1;
    data->payloadId = 0;
    openCards("Coach_Selection");
}

void DriveCoachController::instantiateTrainCards() {
    if (!MainController::driverData) return;
    // The callback runs for each card, so engine points to the last record built until
    // TrainSelectionCard replaces it with the chosen one.
    buildCards<CoachClass>(MainController::driverData->coachSelection.driveCoachId, "coach",
                           [this](DriveTrainCard&, CoachClass& record) { engine = &record; });
}

void DriveCoachController::CheckLockandDownload(int p, const AssetBundleClass& entry, int k, bool clicked) {
    // Remembered for DropdownValueChanged, which evaluates the coach again when "Empty" is picked.
    // The cast is needed because _assets refers to a non-const entry while the parameter is const.
    coachpermitValue = p;
    coachButtonValue = k;
    _assets = const_cast<AssetBundleClass*>(&entry);
    DriveCardPage::CheckLockandDownload(p, entry, k, clicked);
}

// A new position goes through the full choice: marking, coach_id, status, saved position and
// panel. A click on the card already chosen only shows its driverPayLoad object. Both paths then
// drop the payload and rebuild the drop-down, so clicking the same coach again also returns the
// payload to "Empty".
void DriveCoachController::TrainSelectionCard(int p, AssetBundleClass& entry, int k, bool) {
    GameData* data = DrivePages::gameData();
    auto* record = entry.getComponent<CoachClass>();
    if (!data || !record) return;
    PermitController* permits = DrivePages::permits();
    if (k != previousSelection) {
        previousSelection = k;
        engine = record;
        ChangeButtonColor(k);
        data->coach_id = entry.id;
        CheckLockandDownload(p, entry, k, false);
        // The card's position is saved here, not the entry's id; chooseSaved clamps it when the
        // page opens next.
        if (MainController::driverData) MainController::driverData->coachSelection.driveCoachId = k;
        coach.setName(record->nameValue);
        coach.showLock(!DrivePages::purchased(permits ? permits->GetPermit(entry.PermitId) : nullptr));
        DrivePages::showPicture(coach.CountryImage.get(), entry.ThumbnailImage);
    } else if (DriveTrainCard* card = trainCard[static_cast<std::size_t>(k)].get()) {
        UIManager::show(card->driverPayLoad, true);
    }
    data->payloadId = 0;
    const Permit* permit =
        p >= 0 && static_cast<std::size_t>(p) < locoPermit.size() ? locoPermit[p] : nullptr;
    // Payloads are offered only for a coach that could be driven at once. In every other case,
    // including a coach with no payload permits, control falls through to hiding the payload
    // panel.
    if (DrivePages::purchased(permit) && DrivePages::usableNow(entry)) {
        tempPayloads = PayLoadAvailability(entry);
        if (!tempPayloads.empty()) {
            SetupPayloadDropdown();
            logChoice("coach card", k, entry.id, Permitid, lastStatus_);
            return;
        }
    }
    UIManager::show(payload.root, false);
    logChoice("coach card", k, entry.id, Permitid, lastStatus_);
}

// The types come from the permit named by the entry's own PermitId, and that permit has to be a
// LocoPermit; otherwise the list is empty. A type without a payload permit is skipped, so the
// result can be shorter than payloadType.
std::vector<Permit*> DriveCoachController::PayLoadAvailability(const AssetBundleClass& entry) const {
    std::vector<Permit*> out;
    PermitController* permits = DrivePages::permits();
    const auto* own = permits ? dynamic_cast<const LocoPermit*>(permits->GetPermit(entry.PermitId)) : nullptr;
    if (!own) return out;
    for (PayloadPermitType type : own->payloadType)
        if (Permit* p = permits->GetPayloadPermit(type)) out.push_back(p);
    return out;
}

void DriveCoachController::SetupPayloadDropdown() {
    UIManager::show(payload.root, true);
    payloadItems.clear();
    engine::Dropdown* list = dropdown.get();
    if (!list) return;
    list->clearOptions();
    for (const Permit* p : tempPayloads) payloadItems.push_back({p->name, p->icon});
    // Options match tempPayloads index for index, with "Empty" one past its end: two payloads take
    // values 0 and 1, and "Empty" is 2. DropdownValueChanged relies on this, so any further option
    // must not go in front of the payloads.
    payloadItems.push_back({"Empty", emptyPayload});
    list->addOptions(payloadItems);
    list->onValueChanged.clear();
    list->onValueChanged.subscribe(this, [this](int) { DropdownValueChanged(tempPayloads); });
    // Selects "Empty" silently and then calls the handler directly, so the choice is processed
    // once, even if the drop-down already stood at that value.
    list->setValueWithoutNotify(static_cast<int>(tempPayloads.size()));
    DropdownValueChanged(tempPayloads);
}

void DriveCoachController::DropdownValueChanged(const std::vector<Permit*>& list) {
    payload.showLock(false);
    if (GameData* data = DrivePages::gameData()) data->payloadId = 0;
    // Without a drop-down the value becomes the list's size, which is the "Empty" position.
    const int v = dropdown ? dropdown->value() : static_cast<int>(list.size());
    if (v >= 0 && static_cast<std::size_t>(v) < list.size()) {
        SelectPayloadSlip(list[static_cast<std::size_t>(v)]->permitId);
        payload.setName(list[static_cast<std::size_t>(v)]->name);
    } else {
        payload.setName("Empty");
        // An earlier payload may have left Permitid and Next on its own permit, for example "BUY";
        // evaluating the coach again points both back to the coach.
        if (AssetBundleClass* e = _assets.get())
            CheckLockandDownload(coachpermitValue, *e, coachButtonValue, false);
    }
    DrivePages::log("payload " + std::to_string(v) + " (id " +
                    std::to_string(DrivePages::gameData() ? DrivePages::gameData()->payloadId : 0) +
                    "), Next " +
                    (DrivePages::host() && DrivePages::host()->isAvailable ? "NEXT" : "not ready"));
}

void DriveCoachController::SelectPayloadSlip(int selected) {
    PermitController* permits = DrivePages::permits();
    AllAssetManager* catalogue = DrivePages::catalogue();
    const Permit* permit = permits ? permits->GetPermit(selected) : nullptr;
    if (!permit) return;
    // Without a catalogue the entry is null, which PayloadAvailability treats as not yet usable.
    for (int id : permit->assetBundleId)
        PayloadAvailability(selected, catalogue ? catalogue->GetAssetFromID(id) : nullptr);
}

void DriveCoachController::PayloadAvailability(int permitValue, const AssetBundleClass* entry) {
    PermitController* permits = DrivePages::permits();
    const Permit* permit = permits ? permits->GetPermit(permitValue) : nullptr;
    GameData* data = DrivePages::gameData();
    if (!permit || !data) return;
    // The payload id is the permit's first entry, whichever entry is being tested, and it is set
    // even while the payload still has to be bought or downloaded.
    data->payloadId = permit->assetBundleId.empty() ? 0 : permit->assetBundleId.front();
    Permitid = permitValue;
    // Starts from the ready state and takes it back below, so the early return for an owned,
    // usable payload leaves Next enabled and the lock hidden.
    NextStatus("NEXT", true);
    payload.showLock(false);
    if (DrivePages::purchased(permit)) {
        if (entry && DrivePages::usableNow(*entry)) return;
        payload.showLock(true, payload._download);
        NextStatus("GET", false);
    } else {
        payload.showLock(true, payload._lock);
        NextStatus("BUY", false);
    }
}

void DriveCoachController::onNextButtonPressed() {
    DrivePages::save();
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    // Tested before isAvailable, so an empty page neither moves on nor opens the shop.
    if (trainCard.empty()) {
        DrivePages::log("Next: no coach is chosen");
        return;
    }
    if (host->isAvailable) {
        host->ButtonClicked(2);
    } else if (PermitController* permits = DrivePages::permits()) {
        // Permitid may belong to the coach or to the payload, depending on which was evaluated
        // last, so its category decides the shop section; anything other than Loco opens as
        // Payload.
        permits->OpenPermitController(permits->GetPermitCategory(Permitid) == PermitCategory::Loco
                                          ? PermitCategory::Loco
                                          : PermitCategory::Payload,
                                      Permitid);
    }
}

void DriveCoachController::onBackButtonPressed() {
    onClose();
    DrivePages::save();
    if (GameData* data = DrivePages::gameData()) {
        // The same values onOpen starts from, so leaving by Back carries neither a coach nor a
        // payload into the page shown next.
        data->payloadId = 0;
        data->coach_id = -1;
    }
    if (DriveScreenController* host = DrivePages::host()) host->ButtonClicked(0);
}
