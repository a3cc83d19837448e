/*
 * Clears process-wide game and engine state through one flat list of static calls, so that tests
 * sharing a process do not see each other's leftovers. ProgramDrive runs it at both ends of a
 * drive: first thing in start(), before the data folder is set, and again in its destructor, whose
 * body runs while the World member still exists. Nothing enrols itself here, so a class that gains
 * static state has to be added by hand, or its values carry over into the next test.
 */
#include "tests/support/Registries.h"

#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "game/cab/DoorScript.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PantographState.h"
#include "game/cab/PauseHook.h"
#include "game/cab/PlayerStopHook.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/cab/StationStopController.h"
#include "game/career/CareerConfirmationScreenController.h"
#include "game/career/CareerScreenController.h"
#include "game/career/ProfileLeaderboardHook.h"
#include "game/content/AdScript.h"
#include "game/content/AssetInstaller.h"
#include "game/content/DownloadInstance.h"
#include "game/content/DownloadList.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/SubscribedClass.h"
#include "game/evaluation/DebriefController.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/TripEndHook.h"
#include "game/menus/MainMenuScreenController.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitScreenController.h"
#include "game/presentation/AutoHide.h"
#include "game/presentation/BoundsController.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraHook.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/HudHook.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/presentation/PreviewScene.h"
#include "game/presentation/SceneSounds.h"
#include "game/presentation/TextController.h"
#include "game/presentation/TrainSoundHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/scenes/MenuInstantiator.h"
#include "game/scenes/SceneryStreamHook.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/track/SoundObjectData.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/CabController.h"
#include "game/trains/HumanMovement.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPlanner.h"

namespace testsupport {

// With two drives one after the other, this runs twice in a row, from the first drive's destructor
// and then from the second's start(), so each reset has to accept state that is already cleared.
void resetAllRegistries() {
    // The boot, the menus and the content store.
    MainController::reset();
    MenuInstantiator::reset();
    MenuController::reset();
    MainMenuScreenController::reset();
    PermitScreenController::reset();
    CareerScreenController::reset();
    CareerConfirmationScreenController::reset();
    // ProgramDrive::untilTrainBuilt() waits for Game::player to become non-null; a player left
    // from an earlier drive would end that wait at once.
    Game::reset();
    PermitController::reset();
    LocalizationManager::reset();
    FeatureManager::reset();
    AssetInstaller::reset();
    GooglePlayService::reset();
    AdScript::reset();
    DownloadInstance::reset();
    DownloadList::reset();
    // This hook is a static member cleared by assignment, so one set by a test does not stay in
    // place for the next.
    ProfileLeaderboardHook::submit = nullptr;
    SubscribedClass::reset();
    // The driving scene: the track network, the trains, the player's train and the trip end.
    TrackChangeTechController::reset();
    DrivingSceneLinks::reset();
    PauseHook::reset();
    PlayerWheelHook::reset();
    PlayerStopHook::reset();
    TripEndHook::reset();
    RunEvaluationHook::reset();
    SceneryStreamHook::reset();
    LoadRouteAssets::reset();
    TrainPlanner::reset();
    TrainManager::reset();
    HumanMovement::reset();
    EndController::reset();
    DebriefController::reset();
    PlayerTrainManager::reset();
    StationStopController::reset();
    DrivingController::reset();
    DoorScript::reset();
    CabController::reset();
    PantographState::reset();
    TextController::reset();
    CameraController::reset();
    BoundsController::reset();
    CameraHook::reset();
    TrainSoundHook::reset();
    SoundObjectData::reset();
    // Like AutoHideZPX below, UISoundManager is declared in a header not named after it, so an
    // include that looks unneeded may be the one that provides it.
    UISoundManager::reset();
    PauseMenuManager::reset();
    HudHook::reset();
    WaitingTrainHook::reset();
    HintHook::reset();
    AutoHideZPX::reset();
    PreviewScene::reset();
    // The engine's file services.
    engine::Files::reset();
    // This drops a folder given to setPersistentData(), so callers set theirs after the reset, as
    // ProgramDrive::start() does.
    engine::Paths::reset();
    engine::Prefs::reset();
}

}  // namespace testsupport
