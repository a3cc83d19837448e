/*
 * Gives a crowd figure its idle pose and its walk. After start, idleRoutine puts the figure on its
 * point; MoveTowardsDoor, run by PeopleManager, later picks the nearest entry of one of the two
 * static target lists and calls stepTowards once a frame until arrival. The position and angle
 * vectors must grow and empty together with their object list, since an index found in one is used
 * in another.
 */
#include "game/trains/HumanMovement.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

std::vector<engine::Ref<engine::Object>> HumanMovement::possibleTargets;
std::vector<glm::vec3> HumanMovement::possibleTargetspos;
std::vector<glm::vec3> HumanMovement::possibleTargetsrot;
std::vector<engine::Ref<engine::Object>> HumanMovement::possibleTargets2;
std::vector<glm::vec3> HumanMovement::possibleTargetspos2;
std::vector<glm::vec3> HumanMovement::possibleTargetsrot2;

namespace {

constexpr const char* kAnimParameter = "animint";
constexpr float kTurnRate = 5.0f;
constexpr float kAnimatorSpeed = 1.5f;

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float distance = glm::length(d);
    // Returning the target itself when the step would reach it keeps a long frame from
    // overshooting, and avoids dividing by a zero length.
    if (distance <= maxStep || distance <= 0.0f) return to;
    return from + d / distance * maxStep;
}

}  // namespace

void HumanMovement::addDoorTarget(engine::Object& door) {
    possibleTargets.emplace_back(&door);
    possibleTargetspos.push_back(door.transform.position());
    possibleTargetsrot.push_back(door.transform.eulerAngles());
}

void HumanMovement::clearDoorTargets() {
    possibleTargets.clear();
    possibleTargetspos.clear();
    possibleTargetsrot.clear();
}

void HumanMovement::setIdleTargets(const std::vector<engine::Ref<engine::Object>>& idlePoints) {
    possibleTargets2 = idlePoints;
    possibleTargetspos2.clear();
    possibleTargetsrot2.clear();
    for (const auto& p : idlePoints) {
        // An empty reference still gets a zero entry, so the indices stay in line with the
        // objects; MoveTowardsDoor skips it as a candidate.
        possibleTargetspos2.push_back(p ? p->transform.position() : glm::vec3(0.0f));
        possibleTargetsrot2.push_back(p ? p->transform.eulerAngles() : glm::vec3(0.0f));
    }
}

void HumanMovement::reset() {
    clearDoorTargets();
    possibleTargets2.clear();
    possibleTargetspos2.clear();
    possibleTargetsrot2.clear();
}

void HumanMovement::start() {
    if (!animator) animator.reset(object().getComponentInChildren<engine::Animator>(true));
    if (animator) {
        // onDestroy leaves the animator stopped and disabled, so the next component on the same
        // figure has to set both again.
        animator->speed = kAnimatorSpeed;
        animator->setEnabled(true);
    }
    isloaded = false;
    speed = 0.5f;
    startRoutine(idleRoutine(), "HumanMovement.idle");
}

engine::Routine HumanMovement::idleRoutine() {
    co_await engine::frames(2);
    while (!point) co_await engine::nextFrame();
    transform().setPosition(point->transform.position());
    transform().setRotation(point->transform.rotation());
    co_await engine::nextFrame();
    setAnimation(0, "idle");
    co_await engine::nextFrame();
}

void HumanMovement::update() {
    if (!possibleTargets.empty()) possibleTargetsPublic = possibleTargets;
    if (!possibleTargets2.empty()) possibleTargets2Public = possibleTargets2;
}

void HumanMovement::onDestroy() {
    // A walk runs on the crowd's manager; it ends by itself at its next step once this component
    // is gone.
    setAnimation(0, "idle");
    if (animator) {
        animator->speed = 0.0f;
        animator->setEnabled(false);
    }
}

void HumanMovement::setAnimation(int animint, const char* name) {
    if (animator) animator->setInteger(kAnimParameter, animint);
    playingAnim = name;
}

bool HumanMovement::stepTowards(glm::vec3& aim, float reach) {
    engine::Transform& t = transform();
    glm::vec3 here = t.position();
    // Levelling the aim makes the distance horizontal, so a target at another height neither tilts
    // the figure nor keeps it from arriving.
    aim.y = here.y;
    glm::vec3 towards = aim - here;
    if (glm::length(towards) <= reach) return true;
    float dt = engine::Time::deltaTime();
    glm::quat look = engine::lookRotation(glm::normalize(towards));
    // With a frame of 0.02 s the turn covers 0.1 of the remaining rotation and the step is 0.01 at
    // speed 0.5; the clamp stops a long frame from turning past the aim.
    t.setRotation(glm::slerp(t.rotation(), look, std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
    t.setPosition(moveTowards(here, aim, dt * speed));
    // Tested on each step, so the walk animation comes back if idleRoutine has set the parameter
    // to 0 meanwhile.
    if (!animator || animator->getInteger(kAnimParameter) != 1) setAnimation(1, "walk");
    return false;
}

engine::Routine HumanMovement::MoveTowardsDoor(bool entrain) {
    engine::Ref<HumanMovement> self(this);
    if (!entrain)
        engine::log::debug("Deeeeeeeeeeettttttttttttrrrrrrrrraaaaaaaaaaaaaaaaiiiiiiiiiiiiiinnnnnnnnnnnnnn");
    isloaded = true;

    const auto& candidates = entrain ? possibleTargets : possibleTargets2;
    const auto& stored = entrain ? possibleTargetspos : possibleTargetspos2;
    const glm::vec3 here = transform().position();
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    // The search measures to where each candidate is now, and the strict comparison keeps the
    // earlier of two equals. The destination is the position stored when the target was added, or
    // the present one if none was stored.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        engine::Object* c = candidates[i].get();
        if (!c) continue;
        float d = glm::length(c->transform.position() - here);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest < 0) {
        engine::log::debug(object().name + ": nowhere to walk to");
        co_return;
    }
    target = candidates[static_cast<std::size_t>(nearest)];
    targetPos = static_cast<std::size_t>(nearest) < stored.size() ? stored[static_cast<std::size_t>(nearest)]
                                                                  : target->transform.position();

    const glm::vec3 exact = targetPos;
    glm::vec3 aim = targetPos + target->transform.right() * engine::Random::range(0.41f, 0.6f);
    // With a level right vector the point aside is at least 0.41 from the target and counts as
    // reached within 0.1, so more than targetReach is left for the second leg.
    while (!stepTowards(aim, asideReach)) {
        co_await engine::nextFrame();
        if (!self) co_return;
    }
    aim = exact;
    while (!stepTowards(aim, targetReach)) {
        co_await engine::nextFrame();
        if (!self) co_return;
    }
    object().setActive(false);
}
