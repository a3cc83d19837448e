#include "game/track/DrivingSceneLinks.h"

#include "game/track/PathFinder.h"

engine::Ref<PathFinder> DrivingSceneLinks::pathfinder;
engine::Ref<engine::Component> DrivingSceneLinks::inputController;
std::array<std::string, 4> DrivingSceneLinks::signal_mat = DrivingSceneLinks::defaultSignalMaterials();

void DrivingSceneLinks::reset() {
    pathfinder.reset();
    inputController.reset();
    signal_mat = defaultSignalMaterials();
}
