#pragma once
// One-button alert dialogs: a title, a message and one button whose press runs a callback.
//
// A world service. Showing a dialog while another is open puts the new one on top; closing the top one
// uncovers the one beneath. A front end draws `currentDialog()` and calls `press()` when its button is
// pressed; tests and headless runs do the same from code. Every dialog shown stays in `shown()`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct Dialog {
    std::uint64_t id = 0;  // 1, 2, ... in the order shown
    std::string title;
    std::string message;
    std::string buttonText;
    std::function<void()> onPressed;
};

class Dialogs {
  public:
    static Dialogs& of(World& world);
    // The dialogs of the current world.
    static Dialogs& instance();

    // Returns the new dialog's id.
    std::uint64_t show(std::string title, std::string message, std::string buttonText,
                       std::function<void()> onPressed = {});

    // The dialog on top, or null when none is open.
    const Dialog* currentDialog() const { return open_.empty() ? nullptr : &open_.back(); }
    bool isShowing() const { return !open_.empty(); }
    const std::vector<Dialog>& openDialogs() const { return open_; }  // bottom to top
    // Every dialog shown so far, in order (callbacks included).
    const std::vector<Dialog>& shown() const { return shown_; }

    // Closes the top dialog, then runs its callback (which may show another dialog); a callback that
    // throws is logged. False when no dialog is open.
    bool press();
    // Closes the top dialog without running its callback. False when none is open.
    bool hide();
    // Closes every open dialog without running callbacks and forgets the history.
    void clear();

  private:
    std::vector<Dialog> open_;
    std::vector<Dialog> shown_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
