#pragma once
// The immediate-mode interface for debug panels: a pass function adds its controls anew every
// frame, and a button says whether it was clicked in this frame.
//
//   auto id = engine::ImmediateGui::of(world).add([](engine::ImmediateGui& gui) {
//       gui.box({20, 20, 400, 300}, "Scores");
//       if (gui.button({40, 260, 120, 40}, "Close")) ...;
//   });
//   ... engine::ImmediateGui::of(world).remove(id);
//
// Rectangles are in screen pixels from the top-left corner, y downwards. The passes run once per
// frame before drawing (headless too), a click being a press and a release of the primary pointer
// button inside the same enabled button; the front end draws the controls of the last pass over the
// widget trees. A press on a control of the panels is theirs: the UI's pointer pass ignores it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class World;

class ImmediateGui {
  public:
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;  // from the top-left, y downwards
        bool contains(glm::vec2 p) const {
            return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        }
    };
    struct Control {
        enum class Kind { box, button, label } kind = Kind::label;
        Area area;
        std::string text;
        bool enabled = true;
    };
    using Pass = std::function<void(ImmediateGui&)>;

    // The interface of a world, made on first use and hooked into its frame.
    static ImmediateGui& of(World& world);

    // Adds a pass (run every frame in the order added); returns its id for remove().
    std::uint64_t add(Pass pass);
    void remove(std::uint64_t id);
    bool empty() const { return passes_.empty(); }

    // --- inside a pass
    // Whether the controls that follow can be worked (drawn dimmed when not).
    bool enabled = true;
    glm::vec2 screen() const { return screen_; }
    void box(Area area, std::string title);
    void label(Area area, std::string text);
    // True in the frame in which the button was clicked.
    bool button(Area area, std::string text);

    // The controls of the last pass, in drawing order.
    const std::vector<Control>& controls() const { return controls_; }
    // Whether a point (UI units from the bottom-left, as the pointer reads) lies on a control of the
    // last pass.
    bool covers(glm::vec2 pointer) const;

    // The frame's pass (the hook runs it) for a screen of this size in pixels.
    void run(World& world, glm::vec2 screen);

  private:
    struct Entry {
        std::uint64_t id;
        Pass pass;
    };
    void attach(World& world);
    glm::vec2 fromTop(glm::vec2 pointer) const { return {pointer.x, screen_.y - pointer.y}; }

    World* world_ = nullptr;
    std::vector<Entry> passes_;
    std::uint64_t nextId_ = 1;
    std::vector<Control> controls_;
    glm::vec2 screen_{1280, 720};
    glm::vec2 pointer_{0, 0};  // from the top-left
    bool released_ = false;
    bool pressedInside_ = false;  // the press of the running click began on a control
    glm::vec2 pressAt_{-1, -1};
};

}  // namespace engine
