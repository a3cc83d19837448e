#pragma once
// An animator: named parameters (floats, integers, booleans, triggers) and the state it plays.
// The parameters are what game code talks to; states are names the content gives.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

namespace engine {

ENGINE_ENUM(AnimatorParameterType, Float = 1, Int = 3, Bool = 4, Trigger = 9);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0.0f;  // booleans and triggers as 0 or 1
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("type", type);
        v("value", value);
    }
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<std::string> stateNames;  // the first is the entry state
    float speed = 1.0f;

    void addParameter(std::string name, AnimatorParameterType type, float value = 0.0f);
    bool hasParameter(std::string_view name) const;
    // Setting or reading a parameter the animator does not have logs a warning and does nothing (reads 0).
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Switches to a state at a normalised time (an unknown state logs a warning).
    void play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return stateTime_; }  // seconds in the current state, at `speed`

    void start() override;
    void update() override;
    // Triggers are cleared at the end of every frame.
    void lateUpdate() override;

    template <class V>
    void fields(V& v) {
        v("parameters", parameters);
        v("states", stateNames);
        v("speed", speed);
    }

  private:
    AnimatorParameter* find(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* find(std::string_view name, AnimatorParameterType type) const;

    std::string current_;
    float stateTime_ = 0.0f;
};

}  // namespace engine
