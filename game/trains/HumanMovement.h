#pragma once
// One passenger figure of a platform crowd: stands at its idle point playing its idle animation,
// and walks to the nearest door of the player's train (boarding) or to the nearest idle point of the
// platform (alighting) playing its walk animation. The animator parameter "animint" selects the
// animation: 0 idle, 1 walk.
//
// The door targets are shared by every figure: the doors of the player's train add themselves when
// they open and empty the list when they prepare to open at the next stop. The idle points for
// alighting are set by the crowd's PeopleManager. Both lists keep each entry's position and Euler
// angles index for index.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class HumanMovement : public engine::Component {
    ENGINE_COMPONENT(HumanMovement)
  public:
    // Stays on the platform when boarding.
    static constexpr int stayingType = 1;
    // Walks to the train or the idle points.
    static constexpr int walkingType = 2;
    // Distances at which a walk reaches the point beside its target, then the target itself.
    static constexpr float asideReach = 0.1f;
    static constexpr float targetReach = 0.2f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Object> path;
    std::string playingAnim;
    std::vector<engine::Ref<engine::Object>> checkpoints;
    float speed = 0.5f;
    bool increment = false;
    bool isloaded = false;
    engine::Ref<engine::Object> target;

    // Door targets for boarding, with their positions and Euler angles.
    static std::vector<engine::Ref<engine::Object>> possibleTargets;
    std::vector<engine::Ref<engine::Object>> possibleTargetsPublic;
    static std::vector<glm::vec3> possibleTargetspos;
    static std::vector<glm::vec3> possibleTargetsrot;
    // Idle points for alighting, with their positions and Euler angles.
    static std::vector<engine::Ref<engine::Object>> possibleTargets2;
    std::vector<engine::Ref<engine::Object>> possibleTargets2Public;
    static std::vector<glm::vec3> possibleTargetspos2;
    static std::vector<glm::vec3> possibleTargetsrot2;

    glm::vec3 targetPos{0.0f};
    float init_y = 0.0f;
    engine::Ref<engine::Object> point;
    engine::RoutineHandle movetowardsdoorRoutine;
    engine::RoutineHandle movetowardsdoorRoutineDetrain;
    int type = 0;

    // The doors' side of the shared lists: a door adds itself as a boarding target; at each stop the
    // doors start again from an empty list.
    static void addDoorTarget(engine::Object& door);
    static void clearDoorTargets();
    // The idle points of the platform being alighted at replace the alighting targets.
    static void setIdleTargets(const std::vector<engine::Ref<engine::Object>>& idlePoints);
    // Empties every shared list (tests, scene ends).
    static void reset();

    // Walks this figure to the nearest door target (`entrain`) or idle point, first to a point a
    // little to the right of it, then onto it; deactivates the figure on arrival. Run it on the
    // crowd's PeopleManager; it ends at once, with a log line, when there is nothing to walk to.
    engine::Routine MoveTowardsDoor(bool entrain);

    // Sets "animint" and playingAnim together.
    void setAnimation(int animint, const char* name);

    void start() override;
    void update() override;
    void onDestroy() override;

    template <class V>
    void fields(V& v) {
        v("animator", animator);
        v("path", path);
        v("playingAnim", playingAnim);
        v("checkpoints", checkpoints);
        v("speed", speed);
        v("increment", increment);
        v("isloaded", isloaded);
        v("target", target);
        v("possibleTargetsPublic", possibleTargetsPublic);
        v("possibleTargets2Public", possibleTargets2Public);
        v("targetPos", targetPos);
        v("init_y", init_y);
        v("point", point);
        v("type", type);
    }

  private:
    engine::Routine idleRoutine();
    // One frame of a walk leg: `aim` is brought to the figure's own height; true once the figure
    // is within `reach` of it, else the figure turns and steps towards it.
    bool stepTowards(glm::vec3& aim, float reach);
};
