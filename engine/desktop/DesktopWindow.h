#pragma once
// An SDL2 window with an OpenGL 3.3 core context and a Dear ImGui context for the UI.
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::desktop {

struct WindowOptions {
    std::string title = "Velmora";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // tests draw into a window that is never shown
    bool vsync = true;
};

class DesktopWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether a window can be opened here: a display is named and SDL's video starts on it.
    static bool displayAvailable();

    // False (with the reason in the log) when the window or the GL context cannot be made.
    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    // The size in pixels of what GL draws into.
    glm::ivec2 drawableSize() const;
    // Dots per inch of the display the window is on (diagonal); 0 when SDL cannot tell.
    float dpi() const;
    void setVsync(bool on);
    void swap();

    // Dear ImGui frame around the UI drawing (display size and time are set here; input is fed by the
    // caller between the two).
    void beginUiFrame(float deltaTime);
    void endUiFrame();

  private:
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool imgui_ = false;
    bool ownsVideo_ = false;
};

}  // namespace engine::desktop
