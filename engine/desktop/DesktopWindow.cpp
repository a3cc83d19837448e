/*
 * Opens an SDL window with an OpenGL 3.3 core context and a Dear ImGui context on top, and takes
 * them down again in reverse. The handles and the two flags record how far opening got, so close()
 * undoes just that much and open() can call it on a failure. While open, a frame puts the UI
 * between beginUiFrame and endUiFrame, and swap shows the result. ImGui gets its display size and
 * time here and is drawn through its OpenGL backend, with no SDL backend for input.
 */
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"
#include "engine/render/FontMetrics.h"

namespace engine::desktop {

DesktopWindow::~DesktopWindow() {
    close();
}

namespace {
// With only an X display named, SDL need not try Wayland first (whose library complains aloud when
// it finds no session); SDL_VIDEODRIVER still wins.
void preferX11WithoutWayland() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}
}  // namespace

// With neither variable set it answers without touching SDL. Otherwise it tries a real start of
// the video subsystem.
bool DesktopWindow::displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(wayland && *wayland)) return false;
    preferX11WithoutWayland();
    // Video that already runs proves the point and is left running for whoever started it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The trial start is undone, so a later open() starts video itself and records that it owns
    // it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool DesktopWindow::open(const WindowOptions& o) {
    // Opening an open window replaces it; nothing of the old one is left to leak.
    close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        preferX11WithoutWayland();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::error(std::string("window: no video: ") + SDL_GetError());
            return false;
        }
        // Only video started here is stopped in close(); video started elsewhere stays up.
        ownsVideo_ = true;
    }
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        log::error(std::string("window: cannot open: ") + SDL_GetError());
        close();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        log::error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    setVsync(o.vsync);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the program
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Font 0 is the built-in one (developer text); 1 and 2, when the system has them, are the UI's
    // regular and bold faces, made large so that big texts stay sharp.
    // They hold the glyphs of FontMetrics::glyphRanges, the letters of every language file.
    io.Fonts->AddFontDefault();
    // ImGui keeps the pointer to the ranges until the atlas is built, after open() has returned,
    // hence the static. The list is low and high pairs ended by a zero.
    static ImVector<ImWchar> ranges = [] {
        ImVector<ImWchar> out;
        for (const auto& [lo, hi] : FontMetrics::glyphRanges()) {
            out.push_back(static_cast<ImWchar>(lo));
            out.push_back(static_cast<ImWchar>(hi));
        }
        out.push_back(0);
        return out;
    }();
    for (bool bold : {false, true}) {
        const std::string path = FontMetrics::facePath(bold);
        if (std::filesystem::exists(path))
            io.Fonts->AddFontFromFileTTF(path.c_str(), 32.0f, nullptr, ranges.Data);
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::error("window: the UI drawing cannot start");
        // imgui_ is still false here, so close() would skip the ImGui context; it is destroyed by
        // hand.
        ImGui::DestroyContext();
        close();
        return false;
    }
    imgui_ = true;
    return true;
}

// The order matters: the ImGui backend deletes GL objects and needs the context, and the context
// goes before its window. Each part is reset, so a second call does nothing.
void DesktopWindow::close() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    if (gl_) {
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
}

float DesktopWindow::dpi() const {
    if (!window_) return 0.0f;
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

glm::ivec2 DesktopWindow::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void DesktopWindow::setVsync(bool on) {
    if (gl_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void DesktopWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void DesktopWindow::beginUiFrame(float deltaTime) {
    if (!imgui_) return;
    ImGuiIO& io = ImGui::GetIO();
    glm::ivec2 size = drawableSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    // DisplaySize is already in pixels, so the scale stays 1 and UI coordinates are drawable
    // pixels, also on a high-DPI display.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui demands a time step above zero; a zero or negative one becomes a sixtieth of a second.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void DesktopWindow::endUiFrame() {
    if (!imgui_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::desktop
