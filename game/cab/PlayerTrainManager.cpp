#include "game/cab/PlayerTrainManager.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/WheelData.h"

ENGINE_REGISTER_COMPONENT(PlayerTrainManager)

float PlayerTrainManager::speed = 0.0f;
int PlayerTrainManager::speedData = 0;

void PlayerTrainManager::reset() {
    speed = 0.0f;
    speedData = 0;
}

void PlayerTrainManager::start() {
    startRoutine(StartRoutine(), "PlayerTrainManager.StartRoutine");
}

engine::Routine PlayerTrainManager::StartRoutine() {
    speed = 0.0f;
    speedData = 0;
    train = getComponent<TrainController>();
    engine::Ref<PlayerTrainManager> self(this);
    PlayerWheelHook::wheelRotationDirection = [self](int direction) {
        if (PlayerTrainManager* s = self.get()) s->WheelRotationDirection(direction);
    };
    // The planner is attached by the point's own start, which may come after this one.
    while (!(pathFinder = getComponent<TrainPathFinder>())) co_await engine::nextFrame();
    pathFound_ = pathFinder->pathFoundEvent.subscribe(this, [this] { pathFoundEventFired(); });
}

void PlayerTrainManager::onDestroy() {
    if (TrainPathFinder* p = pathFinder.get()) p->pathFoundEvent.unsubscribe(pathFound_);
}

void PlayerTrainManager::update() {
    TrainController* t = train.get();
    if (!t) return;
    const float signedSpeed = speed * kFollowerSpeed;
    t->current_speed = t->direction == Direction::backward ? -signedSpeed : signedSpeed;
    t->MyUpdate(true);
    WheelRotationUpdate();
}

void PlayerTrainManager::pathFoundEventFired() {
    TrainPathFinder* p = pathFinder.get();
    if (!p || !p->selected_path) return;
    TrackItem* last = p->selected_path->lastItem();
    if (!last) return;
    if (Game::target_station.get() != last) Game::currentStation = last;
    Game::target_station = last;
}

namespace {
template <class F>
void eachWheelSet(F f) {
    engine::Object* point = Game::player.get();
    TrainData* data = point ? point->getComponent<TrainData>() : nullptr;
    if (!data) return;
    for (const auto& vehicle : data->TrainPattern)
        if (CompartmentData* c = vehicle.get())
            for (WheelData* wheels : c->object().getComponentsInChildren<WheelData>(true)) f(*wheels);
}
}  // namespace

void PlayerTrainManager::WheelRotationUpdate() {
    eachWheelSet([](WheelData& w) { w.speed = speed; });
}

void PlayerTrainManager::WheelRotationDirection(int direction) {
    wheelDirection = direction;
    eachWheelSet([direction](WheelData& w) { w.direction = direction; });
}

engine::Routine PlayerTrainManager::SceneReload() {
    engine::World& w = world();
    if (DynamicLoad* load = MainController::dynamicLoad.get()) load->Initialize();
    if (TrainPathFinder* p = pathFinder.get()) p->unsubscribeAll();
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    co_await engine::seconds(2.0f);
    co_await engine::seconds(2.0f);
    w.loadScene(2);
}
