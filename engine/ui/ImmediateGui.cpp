/*
 * Runs the panel passes once per frame and turns the pointer's press and release into button
 * clicks. The first call of of() for a world hooks run() in before drawing; run() updates the
 * pointer state, empties the control list and calls the passes, which fill it again. That list
 * stays until the next run, so covers() and the next press are judged by what was last laid out.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

ImmediateGui& ImmediateGui::of(World& world) {
    ImmediateGui& gui = world.service<ImmediateGui>();
    // world_ also marks that the hook is in place; without this test each call would add another
    // and the passes would run repeatedly per frame.
    if (!gui.world_) gui.attach(world);
    return gui;
}

void ImmediateGui::attach(World& world) {
    world_ = &world;
    world.addPreDrawHook([this, &world] {
        const ScreenState& s = Screen::stateOf(world);
        run(world, glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
    });
}

std::uint64_t ImmediateGui::add(Pass pass) {
    const std::uint64_t id = nextId_++;
    passes_.push_back(Entry{id, std::move(pass)});
    return id;
}

void ImmediateGui::remove(std::uint64_t id) {
    std::erase_if(passes_, [id](const Entry& e) { return e.id == id; });
}

void ImmediateGui::box(Area area, std::string title) {
    controls_.push_back(Control{Control::Kind::box, area, std::move(title), enabled});
}

void ImmediateGui::label(Area area, std::string text) {
    controls_.push_back(Control{Control::Kind::label, area, std::move(text), enabled});
}

bool ImmediateGui::button(Area area, std::string text) {
    controls_.push_back(Control{Control::Kind::button, area, std::move(text), enabled});
    // Press and release must both lie in this area, so pressing one button and releasing over
    // another clicks neither.
    return enabled && released_ && area.contains(pointer_) && area.contains(pressAt_);
}

bool ImmediateGui::covers(glm::vec2 pointer) const {
    const glm::vec2 p = fromTop(pointer);
    return std::any_of(controls_.begin(), controls_.end(), [&](const Control& c) {
        return c.kind != Control::Kind::label && c.area.contains(p);
    });
}

void ImmediateGui::run(World& world, glm::vec2 screen) {
    Input& input = Input::of(world);
    const glm::vec2 pointer = input.mousePosition();
    // This must come before screen_ and controls_ are replaced: the press is tested against the
    // controls of the last run, with the screen height they were placed for.
    if (input.getMouseButtonDown(0)) {
        pressedInside_ = covers(pointer);
        pressAt_ = pressedInside_ ? glm::vec2(pointer.x, screen_.y - pointer.y) : glm::vec2(-1, -1);
    }
    screen_ = screen;
    pointer_ = fromTop(pointer);
    released_ = input.getMouseButtonUp(0) && pressedInside_;
    controls_.clear();
    // A pass may add or remove passes: run over a copy.
    auto passes = passes_;
    // A pass removed by an earlier one therefore still runs this frame, and an added one first
    // runs in the next.
    for (auto& entry : passes) {
        enabled = true;
        try {
            entry.pass(*this);
        } catch (const std::exception& e) {
            // Controls the pass added before it threw stay in the list, and the remaining passes
            // still run.
            log::error(std::string("immediate-mode panel failed: ") + e.what());
        }
    }
    enabled = true;
    // The press is forgotten only now because button() reads it during the passes.
    if (released_) pressedInside_ = false, pressAt_ = {-1, -1};
}

}  // namespace engine
