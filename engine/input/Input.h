#pragma once
// Per-world input state: keys, pointer, buttons, wheel and touches, as seen by this frame.
//
// The front end (or a test, or a script in a headless run) feeds events between frames; the game reads
// them during the frame. Edge states (a key or button going down or up, a touch beginning or ending)
// last exactly one frame: the world's end-of-frame hook clears them. Events fed while a frame runs are
// held back and seen by the next frame, so every reader of one frame sees the same state.
//
// Positions are in screen pixels with the origin at the bottom-left corner and y up.
#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputScript.h"
#include "engine/input/Key.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int buttonCount = 5;  // 0 primary (left), 1 secondary (right), 2 middle, 3, 4

    // The input of a world, made on first use and hooked into its frame.
    static Input& of(World& world);
    // The input of the current world.
    static Input& instance();

    // --- reading
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKey() const;      // any key or pointer button held
    bool anyKeyDown() const;  // any key or pointer button went down this frame

    glm::vec2 mousePosition() const { return pointer_; }
    glm::vec2 mouseDelta() const { return pointerDelta_; }  // pointer movement this frame
    float mouseScrollDelta() const {
        return scroll_;
    }  // wheel notches this frame, positive away from the user
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order they began; throws std::out_of_range for a bad index.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // "Horizontal" (Left/A -1, Right/D +1), "Vertical" (Down/S -1, Up/W +1), "Mouse X" and "Mouse Y" (pointer
    // movement this frame, pixels), "Mouse ScrollWheel" (wheel notches this frame). Others read 0.
    float getAxis(std::string_view name) const;

    // --- feeding (front end, tests, scripts)
    void pressKey(Key key);
    void releaseKey(Key key);
    void setPointer(glm::vec2 position);
    void pointerDown(int button = 0);
    void pointerUp(int button = 0);
    void scroll(float notches);
    // Beginning a touch whose id is already down is ignored (with a warning); moving or ending an unknown
    // touch is ignored.
    void beginTouch(int id, glm::vec2 position);
    void moveTouch(int id, glm::vec2 position);
    void endTouch(int id);
    void cancelTouch(int id);
    void feed(const InputEvent& event);
    // Releases every key and button and ends every touch (e.g. when the window loses focus).
    void releaseAll();

    // When on, the primary button also drives touch 0 (begin on down, move with the pointer, end on up).
    void setMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    bool mouseAsTouch() const { return mouseAsTouch_; }

    // --- scripts: each event is fed so that the frame numbered `frame` is the first to see it; events
    // for frames already past are fed as soon as possible. Playing again adds to what is still pending.
    void play(const InputScript& script);
    std::size_t pendingScriptEvents() const { return script_.size() - scriptNext_; }

    // --- frame
    // The number of the frame the current state belongs to.
    long long frame() const { return frame_; }
    // Clears this frame's edges, then feeds what was held back and what the script has for the next frame.
    // Runs as the world's end-of-frame hook; call it by hand only for an Input outside a world.
    void endFrame();
    // Hooks this input into a world's frame (done by `of`).
    void attach(World& world);

  private:
    bool deferring() const;
    void apply(const InputEvent& event);
    void feedDueScript();
    Touch* findTouch(int id);
    bool validButton(int button) const { return button >= 0 && button < buttonCount; }

    World* world_ = nullptr;
    long long frame_ = 0;
    bool applying_ = false;

    std::bitset<keyCount> keys_, keysDown_, keysUp_;
    std::bitset<buttonCount> buttons_, buttonsDown_, buttonsUp_;
    glm::vec2 pointer_{0.0f};
    glm::vec2 pointerDelta_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    bool mouseAsTouch_ = false;

    std::vector<InputEvent> heldBack_;
    std::vector<ScriptedInput> script_;
    std::size_t scriptNext_ = 0;
};

}  // namespace engine
