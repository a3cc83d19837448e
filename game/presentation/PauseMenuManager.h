#pragma once
// The pause menu of the driving scene: the pause button during the drive (and Esc), the menu with
// resume and exit, and the driving scene's pause notification on which the other panels hide and
// show. While paused the time scale is 0 and the sound is muted. When the scene brings no menu of
// its own, Init lays one out in code.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

class PauseMenuManager : public engine::Component {
    ENGINE_COMPONENT(PauseMenuManager)
  public:
    using PauseDelegate = engine::Event<bool>;

    PauseDelegate pauseEvent;
    bool is_pause = false;
    engine::Ref<engine::Object> ButtonContainer;
    engine::Ref<engine::Canvas> pauseMenu;
    engine::Ref<engine::Button> pause_btn;
    engine::Ref<engine::Button> resume_btn;
    engine::Ref<engine::Button> exit_btn;
    engine::Ref<engine::Object> permit;  // the in-drive permit panel, once it exists

    void Init();
    void PauseBtn(bool check);
    void ExitBtn();
    void ClimaxEventFired(bool isClimax);
    // Esc pauses, and resumes while paused; not once the pause button is gone (the trip's climax).
    void update() override;
    // The pause menu of the current drive (set by Init), or none.
    static PauseMenuManager* current();
    static void reset();

    template <class V>
    void fields(V& v) {
        v("is_pause", is_pause);
        v("ButtonContainer", ButtonContainer);
        v("pauseMenu", pauseMenu);
        v("pause_btn", pause_btn);
        v("resume_btn", resume_btn);
        v("exit_btn", exit_btn);
        v("permit", permit);
    }

  private:
    void buildMenu();
    static inline engine::Ref<PauseMenuManager> active_;
};
