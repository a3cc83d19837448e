#pragma once
// The player-train supervisor on the player's locomotive point, added by Game::SpawnPlayer. As far
// as the driving scene needs it before the cab exists, it holds the train still: every frame it
// gives the point the speed of `speed` (0 while standing) and moves the train with it, spins the
// wheels at that speed, and follows the player's paths (Game::target_station, Game::currentStation).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

class PlayerTrainManager : public engine::Component {
    ENGINE_COMPONENT(PlayerTrainManager)
  public:
    // The train follower's speed for one internal unit.
    static constexpr float kFollowerSpeed = 0.205f;

    // The speed of the player's train in internal units; exactly 0 while it stands.
    static float speed;
    // The highest speed (whole internal units) reached in the current trip.
    static int speedData;

    engine::Ref<TrainController> train;
    engine::Ref<TrainPathFinder> pathFinder;
    int wheelDirection = 1;

    void start() override;
    void update() override;
    void onDestroy() override;

    // The handler of the planner's pathFoundEvent.
    void pathFoundEventFired();
    // Every vehicle's wheels spin at `speed`.
    void WheelRotationUpdate();
    // Every vehicle's wheels turn the given way (+1 or -1).
    void WheelRotationDirection(int direction);
    // Shows the loading screen, drops the train's reservations, unloads the packages held in
    // memory and opens the driving scene again 4 s later (GameData is kept).
    engine::Routine SceneReload();

    static void reset();

    template <class V>
    void fields(V& v) {
        v("train", train);
        v("wheelDirection", wheelDirection);
    }

  private:
    engine::Routine StartRoutine();
    engine::Subscription pathFound_;
};
