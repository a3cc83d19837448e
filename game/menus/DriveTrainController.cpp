/*
 * Runs the locomotive page, from filling the cards to handing the choice on. TrainSelectionCard
 * writes the chosen id to the scenario record and the card position to driverData. Next then
 * combines the engine kept here with the host's isAvailable to pick the following page or the
 * permit shop.
 */
#include "game/menus/DriveTrainController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/DriverData.h"
#include "game/core/EngineClass.h"
#include "game/core/GameData.h"
#include "game/core/LocoPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveTrainController)

namespace {
// An index past the end hides every image.
void showOnly(const std::vector<engine::Ref<engine::Image>>& images, std::size_t shown) {
    for (std::size_t i = 0; i < images.size(); ++i)
        if (engine::Image* image = images[i].get()) image->object().setActive(i == shown);
}
}  // namespace

void DriveTrainController::onOpen() {
    onClose();
    GameData* data = DrivePages::gameData();
    if (!data) return;
    // The host opens page 1 only for an engine_id above 0, so -1 bars it until a card is chosen.
    data->engine_id = -1;
    data->coach_id = -1;
    // Matches no card, so the first selection is not mistaken for a repeated one.
    previousSelection = -1;
    openCards("Train_Selection");
}

void DriveTrainController::instantiateTrainCards() {
    if (!MainController::driverData) return;
    buildCards<EngineClass>(MainController::driverData->engineSelection.driveEngineId, "locomotive",
                            [this](DriveTrainCard& card, EngineClass& record) {
                                // This leaves engine on the record handled last;
                                // TrainSelectionCard points it at the chosen one.
                                engine = &record;
                                if (engine::Text* t = card.speed.get()) t->text = record.speedValue;
                                if (card.MotivePower.size() > 1)
                                    if (engine::Image* second = card.MotivePower[1].get())
                                        second->object().setActive(false);
                                // Passenger shows mark 0, goods mark 1, and any other job mark 2.
                                showOnly(card.JobType, record.jobType == JobType::Passenger
                                                           ? 0
                                                           : (record.jobType == JobType::Goods ? 1 : 2));
                            });
}

void DriveTrainController::TrainSelectionCard(int p, AssetBundleClass& entry, int k, bool) {
    // Choosing the same card again only shows its payload panel; the stored choice is not touched.
    if (k == previousSelection) {
        if (DriveTrainCard* card = trainCard[static_cast<std::size_t>(k)].get())
            UIManager::show(card->driverPayLoad, true);
        return;
    }
    auto* record = entry.getComponent<EngineClass>();
    GameData* data = DrivePages::gameData();
    // Leaving before any state changes keeps the previous selection whole.
    if (!record || !data) return;
    engine = record;
    previousSelection = k;
    ChangeButtonColor(k);
    data->engine_id = entry.id;
    CheckLockandDownload(p, entry, k, false);
    if (MainController::driverData) MainController::driverData->engineSelection.driveEngineId = k;
    engineCard.setName(record->nameValue);
    PermitController* permits = DrivePages::permits();
    // No sprite is passed, so a shown lock keeps the picture it already has.
    engineCard.showLock(!DrivePages::purchased(permits ? permits->GetPermit(entry.PermitId) : nullptr));
    DrivePages::showPicture(engineCard.CountryImage.get(), entry.ThumbnailImage);
    // An integral set has no use for the coach page: its tab is hidden, and Next goes to page 2
    // instead of 1.
    const bool mixable = record->formationType != FormationType::integral;
    if (DriveScreenController* host = DrivePages::host()) host->showTab(1, mixable);
    DrivePages::log("locomotive card " + std::to_string(k) + " (id " + std::to_string(entry.id) +
                    ", permit " + std::to_string(Permitid) + "), Next " + lastStatus_);
}

void DriveTrainController::onNextButtonPressed() {
    DrivePages::save();
    DriveScreenController* host = DrivePages::host();
    if (!host) return;
    // Both tests are needed, because engine is also set while cards are being built, before the
    // player chooses.
    if (trainCard.empty() || !engine) {
        DrivePages::log("Next: no locomotive is chosen");
        return;
    }
    if (host->isAvailable) {
        // Page 1 still has to pass the host's check on engine_id, which TrainSelectionCard has
        // stored by then; page 2 has no condition.
        host->ButtonClicked(engine->formationType == FormationType::mixable ? 1 : 2);
    } else if (PermitController* permits = DrivePages::permits()) {
        // The page stays as it is until the shop replaces the screen.
        permits->OpenPermitController(PermitCategory::Loco, Permitid);
    }
}

void DriveTrainController::onBackButtonPressed() {
    onClose();
    // The save comes before the reset, so engine_id still holds the chosen locomotive while it
    // runs.
    DrivePages::save();
    if (GameData* data = DrivePages::gameData()) {
        data->payloadId = 0;
        data->engine_id = -1;
    }
    if (UIManager* ui = DrivePages::ui()) ui->ShowScreen(ScreenNames::mainmenu);
}
