#pragma once
// Control bars that slide off a screen edge when the player has not touched near that edge for 400
// frames and slide back at the next touch there. `AutoHide` lowers a bottom bar (its own object);
// `AutoHideZPX` moves a side bar (its own object, kept in the static `sidebar`) to the left, and only
// while the stored preference "gameplay3" is not 0. Both count frames and move by the fixed physics
// step, not by the scaled frame time, so the bars also hide and show while the game is paused. A UI
// bar moves by its RectTransform's anchored position, any other object by its local position.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace autohide {
// Frames without a touch near the edge before a bar hides.
inline constexpr int kIdleFrames = 400;
// The engine's fixed physics step, which sets the slide speeds.
inline constexpr float kFixedStep = 0.02f;
}  // namespace autohide

class AutoHide : public engine::Component {
    ENGINE_COMPONENT(AutoHide)
  public:
    static constexpr float kSpeed = 200.0f;  // per fixed step, both ways

    int sidebarcount = 0;  // frames since the last touch in the bottom eighth
    bool isSidebarHiding = false;
    float down = -590.0f;  // the bar's height when hidden
    float up = -483.0f;    // and when shown
    bool autoHide = false;

    void Initialize();
    engine::Routine HideSideBar();
    engine::Routine ShowSideBar();
    void update() override;

    // The cab canvas's bottom bar: a strip along the bottom edge with the driving keys, under
    // `canvas`, moved by its AutoHide.
    static AutoHide* buildBottomBar(engine::Object* canvas);

    template <class V>
    void fields(V& v) {
        v("sidebarcount", sidebarcount);
        v("isSidebarHiding", isSidebarHiding);
        v("down", down);
        v("up", up);
        v("autoHide", autoHide);
    }
};

class AutoHideZPX : public engine::Component {
    ENGINE_COMPONENT(AutoHideZPX)
  public:
    static constexpr const char* kPreference = "gameplay3";
    static constexpr float kHideSpeed = 700.0f;   // per fixed step
    static constexpr float kShowSpeed = 1200.0f;  // per fixed step

    // Shared by every side bar: the last one set up and its state.
    static inline engine::Ref<engine::Object> sidebar;
    static inline int sidebarcount = 0;
    static inline bool isSidebarHiding = false;

    float left = -180.0f;  // the bar's x when hidden
    float right = 0.0f;    // and when shown

    engine::Routine HideSideBar();
    engine::Routine ShowSideBar();
    void start() override;
    void update() override;
    static void reset();

    template <class V>
    void fields(V& v) {
        v("left", left);
        v("right", right);
    }
};
