#pragma once
// A timed list of input events that a headless run or a test plays into Input.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

// One thing the player does; the same record feeds Input from the front end, scripts and tests.
struct InputEvent {
    enum class Kind {
        PressKey,
        ReleaseKey,
        SetPointer,
        PointerDown,
        PointerUp,
        Scroll,
        BeginTouch,
        MoveTouch,
        EndTouch,
        CancelTouch
    };
    Kind kind = Kind::PressKey;
    Key key = Key::None;       // PressKey, ReleaseKey
    int button = 0;            // PointerDown, PointerUp
    int touchId = 0;           // the touch events
    glm::vec2 position{0.0f};  // SetPointer, BeginTouch, MoveTouch
    float amount = 0.0f;       // Scroll

    bool operator==(const InputEvent&) const = default;
};

struct ScriptedInput {
    long long frame = 0;  // the world frame (Time::frameCount) that first sees the event
    InputEvent event;
    bool operator==(const ScriptedInput&) const = default;
};

class InputScript {
  public:
    // Keeps the events of one frame in the order added.
    InputScript& at(long long frame, InputEvent event);
    InputScript& press(long long frame, Key key);
    InputScript& release(long long frame, Key key);
    // Pressed in `frame`, released in the next one.
    InputScript& tapKey(long long frame, Key key);
    InputScript& pointer(long long frame, glm::vec2 position);
    InputScript& pointerDown(long long frame, int button = 0);
    InputScript& pointerUp(long long frame, int button = 0);
    // Pointer moved there and button 0 down in `frame`, up in the next one.
    InputScript& click(long long frame, glm::vec2 position);
    InputScript& scroll(long long frame, float amount);
    InputScript& beginTouch(long long frame, int id, glm::vec2 position);
    InputScript& moveTouch(long long frame, int id, glm::vec2 position);
    InputScript& endTouch(long long frame, int id);
    InputScript& cancelTouch(long long frame, int id);

    // Sorted by frame; events of the same frame in the order they were added.
    const std::vector<ScriptedInput>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

    // Text form, one event per line, '#' starts a comment:
    //   <frame> press <key> | release <key> | tapKey <key>
    //   <frame> pointer <x> <y> | pointerDown [button] | pointerUp [button] | click <x> <y> | scroll <amount>
    //   <frame> beginTouch <id> <x> <y> | moveTouch <id> <x> <y> | endTouch <id> | cancelTouch <id>
    // On a malformed line: no script, and `error` (when given) names the line and the fault.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);

  private:
    std::vector<ScriptedInput> events_;
};

}  // namespace engine
