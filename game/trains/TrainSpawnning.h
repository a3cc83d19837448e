#pragma once
// Laying out vehicles by hand in a test scene. TrainSpawnning puts the vehicles of the built-in test
// set "Engine and Compartments/Engine_Test" (its child "EngineModel": vehicles, each with a spline
// controller and a TrainLength) along one spline nose to tail, vehicle centre to vehicle centre,
// from `Position` towards larger positions, one vehicle every second frame. The scene's other parts
// are TrainPoints and SpawnPlayer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/spline/Spline.h"

class TrainSpawnning : public engine::Component {
    ENGINE_COMPONENT(TrainSpawnning)
  public:
    static constexpr const char* testSetPath = "Engine and Compartments/Engine_Test";

    engine::Ref<engine::Spline> Track;
    int Position = 0;
    engine::Ref<engine::Object> engine_model;
    std::vector<engine::Ref<engine::Object>> Train_Model;
    std::vector<float> Train_Model_Position;

    // Copies the test set, works out each vehicle's centre and starts TrainSpawn.
    void start() override;
    // Puts vehicle i at its centre in the (2i + 2)-th frame after the routine started.
    engine::Routine TrainSpawn();

    template <class V>
    void fields(V& v) {
        v("Track", Track);
        v("Position", Position);
        v("engine_model", engine_model);
        v("Train_Model", Train_Model);
        v("Train_Model_Position", Train_Model_Position);
    }
};
