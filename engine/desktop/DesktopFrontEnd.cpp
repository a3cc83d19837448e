#include "engine/desktop/DesktopFrontEnd.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/SdlInput.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiPointer.h"

namespace engine::desktop {

DesktopFrontEnd::DesktopFrontEnd(World& world) : world_(world), ui_(std::make_unique<UiRenderer>()) {}

DesktopFrontEnd::~DesktopFrontEnd() {
    close();
}

bool DesktopFrontEnd::open(const DesktopOptions& options) {
    close();
    options_ = options;
    WindowOptions w = options.window;
    if (!options.screenshot.empty()) w.vsync = false;  // a screenshot run goes as fast as it can
    if (!window_.open(w)) return false;
    if (!renderer_.init()) {
        window_.close();
        return false;
    }
    if (options.audio) audio_.open(AudioSystem::of(world_));
    Input::of(world_).setMouseAsTouch(true);
    UiPointer::of(world_);
    ScreenCapture::of(world_).setFrontEndAttached(true);
    world_.setDrawHook([this] { draw(); });
    lastCounter_ = SDL_GetPerformanceCounter();
    quit_ = false;
    open_ = true;
    return true;
}

void DesktopFrontEnd::close() {
    if (!open_) return;
    open_ = false;
    world_.setDrawHook({});
    ScreenCapture::of(world_).setFrontEndAttached(false);
    audio_.close();
    ui_->releaseTextures();
    renderer_.shutdown();
    window_.close();
}

void DesktopFrontEnd::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        quit_ = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        return;
    }
    // While an input script plays, the script is the player. The window's own pointer and focus
    // would otherwise cut into it: a pointer entering the window (another window closing above it)
    // moves the pointer between a scripted press and its release, and the click misses.
    Input& input = Input::of(world_);
    if (input.pendingScriptEvents() > 0) return;
    SdlInput::feed(input, e, window_.drawableSize().y);
}

bool DesktopFrontEnd::step() {
    if (!open_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_ || world_.quitRequested()) return false;

    unsigned long long now = SDL_GetPerformanceCounter();
    double measured =
        static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // A stall (a breakpoint, a dragged window) must not throw the game forward by seconds.
    measured = std::clamp(measured, 1e-4, 0.1);
    double dt = options_.fixedFrameTime ? world_.fixedDeltaTime() : measured;
    lastDelta_ = static_cast<float>(dt);

    glm::ivec2 size = window_.drawableSize();
    ScreenState& screen = Screen::stateOf(world_);
    screen.width = std::max(1, size.x);
    screen.height = std::max(1, size.y);
    screen.dpi = window_.dpi();

    world_.runFrame(dt);
    audio_.pump(AudioSystem::of(world_));
    return !quit_ && !world_.quitRequested();
}

int DesktopFrontEnd::run() {
    const double limitSeconds = options_.gameMinutes >= 0 ? options_.gameMinutes * 60.0 : -1.0;
    const bool capture = !options_.screenshot.empty();
    const bool keep = keepFrame_;
    while (true) {
        if (options_.frames >= 0 && world_.time().frameCount >= options_.frames) break;
        if (limitSeconds >= 0 && world_.time().time >= limitSeconds) break;
        // The last frame before a limit is the one the screenshot shows.
        bool last = options_.frames >= 0 && world_.time().frameCount + 1 >= options_.frames;
        keepFrame_ = keep || (capture && (last || options_.frames < 0));
        if (!step()) break;
    }
    keepFrame_ = keep;
    if (capture) {
        if (lastFrame_.rgba.empty()) {
            log::error("screenshot: no frame was drawn");
            return 1;
        }
        if (!writePng(lastFrame_, options_.screenshot)) return 1;
        log::debug("screenshot written to " + options_.screenshot);
    }
    return world_.exitCode();
}

void DesktopFrontEnd::developerControls() {
    if (!world_.developer()) return;
    Input& in = Input::of(world_);
    if (in.getKeyDown(Key::F2)) {
        freeLook_ = !freeLook_;
        if (freeLook_) overviewAuto_ = true;
    }
    if (in.getKeyDown(Key::F3)) overviewAuto_ = true;  // frame the whole scene again
    if (UiPointer::of(world_).pointerOverUi(world_, glm::vec2(window_.drawableSize()))) return;
    glm::vec2 d = in.mouseDelta();
    if (in.getMouseButton(1) || in.getMouseButton(2) || (in.getMouseButton(0) && freeLook_)) {
        if (d != glm::vec2(0.0f)) overviewAuto_ = false;
        overview_.orbit(d.x, -d.y);
    }
    if (in.mouseScrollDelta() != 0) {
        overviewAuto_ = false;
        overview_.zoom(in.mouseScrollDelta());
    }
}

void DesktopFrontEnd::developerOverlay(const RenderFrame& frame) {
    bool overview = !frame.views.empty() && frame.views.front().overview;
    std::string line = std::to_string(static_cast<int>(1.0f / std::max(lastDelta_, 1e-4f) + 0.5f)) + " fps";
    line += overview ? (freeLook_ ? "  |  free look (F2 back to the scene's camera)"
                                  : "  |  overview (no camera in the scene)")
                     : "  |  F2 free look";
    if (overview) line += "  |  right drag: turn, wheel: zoom, F3: frame the scene";
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImVec2 extent = ImGui::CalcTextSize(line.c_str());
    list->AddRectFilled(ImVec2(4, 4), ImVec2(extent.x + 14, extent.y + 12), IM_COL32(0, 0, 0, 140), 4.0f);
    list->AddText(ImVec2(9, 8), IM_COL32(255, 255, 255, 230), line.c_str());
}

void DesktopFrontEnd::draw() {
    // The frames before the one the drawing starts from are not drawn at all (a long screenshot run
    // keeps none of them), unless one is kept or a capture waits for its pixels.
    if (world_.time().frameCount < options_.sceneFrom && !keepFrame_ && !ScreenCapture::of(world_).pending())
        return;
    glm::ivec2 size = window_.drawableSize();
    developerControls();
    OverviewCamera* overview = world_.developer() ? &overview_ : nullptr;
    // Until the developer turns or zooms it, the overview keeps the whole scene in view as it grows.
    RenderFrame frame;
    if (world_.time().frameCount >= options_.sceneFrom)
        frame = RenderFrame::gather(world_, glm::vec2(size), overview, freeLook_ && overview, overviewAuto_);
    glViewport(0, 0, size.x, size.y);
    if (frame.views.empty()) {
        // Nothing looks at the scene: the sky colour only.
        glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    renderer_.draw(frame, size.x, size.y);

    window_.beginUiFrame(lastDelta_);
    ui_->draw(world_, size);
    if (world_.developer()) developerOverlay(frame);
    window_.endUiFrame();

    ScreenCapture& capture = ScreenCapture::of(world_);
    if (capture.pending()) {
        capture.fulfil([&](int x, int y, int w, int h, std::vector<std::uint8_t>& rgba) {
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
            // Only the part inside the window is read; the rest stays transparent.
            int x0 = std::max(x, 0), y0 = std::max(y, 0);
            int x1 = std::min(x + w, size.x), y1 = std::min(y + h, size.y);
            if (x1 <= x0 || y1 <= y0) return;
            std::vector<std::uint8_t> part(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
            for (int row = 0; row < y1 - y0; ++row)
                std::copy_n(&part[static_cast<std::size_t>(row) * (x1 - x0) * 4],
                            static_cast<std::size_t>(x1 - x0) * 4,
                            &rgba[(static_cast<std::size_t>(row + y0 - y) * w + (x0 - x)) * 4]);
        });
    }

    if (keepFrame_) lastFrame_ = readFramebuffer(size.x, size.y);
    window_.swap();
}

}  // namespace engine::desktop
