/*
 * Stores named, typed parameters as floats and tracks which state plays and for how long. Setters
 * and getters share find, which matches name and type together. start picks the entry state,
 * update advances the clock, and lateUpdate clears triggers, so a trigger has to be read between
 * being set and the next lateUpdate.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
void missing(std::string_view name) {
    log::warning("Parameter '" + std::string(name) + "' does not exist.");
}
}  // namespace

void Animator::addParameter(std::string name, AnimatorParameterType type, float value) {
    // An existing name is overwritten, type included, so adding twice leaves one entry and later
    // lookups use the new type.
    for (AnimatorParameter& p : parameters)
        if (p.name == name) {
            p.type = type;
            p.value = value;
            return;
        }
    parameters.push_back(AnimatorParameter{std::move(name), type, value});
}

bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

AnimatorParameter* Animator::find(std::string_view name, AnimatorParameterType type) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name && p.type == type) return &p;
    // A name held under another type also ends here: getFloat on an Int parameter warns and reads
    // 0.
    missing(name);
    return nullptr;
}

const AnimatorParameter* Animator::find(std::string_view name, AnimatorParameterType type) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name && p.type == type) return &p;
    missing(name);
    return nullptr;
}

void Animator::setFloat(std::string_view n, float v) {
    if (auto* p = find(n, AnimatorParameterType::Float)) p->value = v;
}
float Animator::getFloat(std::string_view n) const {
    auto* p = find(n, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}
void Animator::setInteger(std::string_view n, int v) {
    if (auto* p = find(n, AnimatorParameterType::Int)) p->value = static_cast<float>(v);
}
int Animator::getInteger(std::string_view n) const {
    auto* p = find(n, AnimatorParameterType::Int);
    // Rounds to the nearest integer instead of truncating, so an Int parameter added with the
    // value 2.7 reads 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::setBool(std::string_view n, bool v) {
    if (auto* p = find(n, AnimatorParameterType::Bool)) p->value = v ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view n) const {
    auto* p = find(n, AnimatorParameterType::Bool);
    return p && p->value != 0.0f;
}
void Animator::setTrigger(std::string_view n) {
    if (auto* p = find(n, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::resetTrigger(std::string_view n) {
    if (auto* p = find(n, AnimatorParameterType::Trigger)) p->value = 0.0f;
}

void Animator::play(std::string_view state, float normalizedTime) {
    // With no state names listed, any state is accepted. Otherwise an unknown one returns early
    // and leaves the current state and its time as they were.
    if (!stateNames.empty() && std::find(stateNames.begin(), stateNames.end(), state) == stateNames.end()) {
        log::warning("Animator: state '" + std::string(state) + "' not found");
        return;
    }
    current_ = std::string(state);
    stateTime_ = std::max(0.0f, normalizedTime);
}

void Animator::start() {
    // A state chosen by play before start is kept.
    if (current_.empty() && !stateNames.empty()) current_ = stateNames.front();
}

void Animator::update() {
    stateTime_ += Time::deltaTime() * speed;
}

void Animator::lateUpdate() {
    for (AnimatorParameter& p : parameters)
        if (p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
}

}  // namespace engine
