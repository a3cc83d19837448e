#pragma once
// The desktop front end of a world: a window that shows the scene and the UI, SDL input into
// engine::Input, SDL audio, and screenshots. The frame loop is the world's own.
#include <functional>
#include <memory>
#include <string>

#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/SdlAudioDevice.h"
#include "engine/render/OverviewCamera.h"

union SDL_Event;

namespace engine {
class World;
struct RenderFrame;
}  // namespace engine

namespace engine::desktop {

class UiRenderer;

struct DesktopOptions {
    WindowOptions window;
    long long frames = -1;    // stop after this many frames (-1: until the window closes)
    double gameMinutes = -1;  // stop after this much game time (-1: no limit)
    std::string screenshot;   // write a PNG of the last frame here, then stop
    bool audio = true;
    // Frames run with the world's fixed frame time instead of the measured one (a screenshot run
    // does, so that frame N shows the same moment every time).
    bool fixedFrameTime = false;
    // Frames are drawn from this one on; those before it are not drawn (a long screenshot run
    // skips the cost of frames it does not keep), but for a kept frame or a capture, which show
    // the UI alone.
    long long sceneFrom = 0;
};

class DesktopFrontEnd {
  public:
    explicit DesktopFrontEnd(World& world);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Opens the window (and the audio device) and hooks the drawing into the world's frame.
    bool open(const DesktopOptions& options);
    void close();

    // Feeds waiting SDL events, runs one world frame (which draws) and moves the sound on; false
    // once the player closed the window or asked to quit.
    bool step();
    // Steps until the window closes or a limit is reached; writes the screenshot if one was asked
    // for. Returns the program's exit code.
    int run();

    bool quitRequested() const { return quit_; }
    // The image of the last frame drawn when `keepFrame` is set (tests), or of the screenshot.
    void setKeepFrame(bool keep) { keepFrame_ = keep; }
    const Image& lastFrame() const { return lastFrame_; }

    DesktopWindow& window() { return window_; }
    UiRenderer& ui() { return *ui_; }
    GlRenderer& renderer() { return renderer_; }
    SdlAudioDevice& audioDevice() { return audio_; }
    OverviewCamera& overview() { return overview_; }
    // Developer free look: the overview replaces the scene's cameras.
    bool freeLook() const { return freeLook_; }
    void setFreeLook(bool on) { freeLook_ = on; }

  private:
    void draw();
    void handleEvent(const SDL_Event& e);
    void developerControls();
    void developerOverlay(const RenderFrame& frame);

    World& world_;
    DesktopOptions options_;
    DesktopWindow window_;
    GlRenderer renderer_;
    SdlAudioDevice audio_;
    std::unique_ptr<UiRenderer> ui_;
    OverviewCamera overview_;
    bool overviewAuto_ = true;
    bool freeLook_ = false;
    bool quit_ = false;
    bool keepFrame_ = false;
    bool open_ = false;
    Image lastFrame_;
    unsigned long long lastCounter_ = 0;
    float lastDelta_ = 1.0f / 60.0f;
};

}  // namespace engine::desktop
