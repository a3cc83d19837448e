#pragma once
// The menu scene's screen registry and shared chrome, reached as MenuController::ui_manager. Only
// the start of the menu scene exists yet: Init opens the main menu (or the career screen after a
// career trip) and ShowScreen switches between the top-level screens, each an object of
// `MenuScreens` (an empty screen until the menus are built). Opening the main menu runs the
// profile's menu timer and the permit check, as the main menu does on every opening.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The top-level menu screens; the values index UIManager::MenuScreens.
enum class ScreenNames { mainmenu = 0, career = 1, drive = 2, permit = 3, setting = 5, community = 6 };

template <>
struct engine::EnumNames<ScreenNames> {
    static constexpr std::pair<std::string_view, ScreenNames> values[] = {
        {"mainmenu", ScreenNames::mainmenu}, {"career", ScreenNames::career},
        {"drive", ScreenNames::drive},       {"permit", ScreenNames::permit},
        {"setting", ScreenNames::setting},   {"community", ScreenNames::community}};
};

class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)

    std::vector<engine::Ref<engine::Object>> MenuScreens;  // indexed by ScreenNames; empty slots allowed
    ScreenNames _currentScreenNames = ScreenNames::mainmenu;
    bool screenShown = false;  // a top-level screen has been opened
    // The colour of unselected items (the next-task banner's caption, unselected angle buttons).
    static inline engine::Color unSel{0.55f, 0.55f, 0.55f, 1.0f};
    std::vector<engine::Ref<engine::Text>> creditText;
    std::vector<engine::Ref<engine::Text>> gemText;
    std::vector<engine::Ref<engine::Text>> driverLevelText;
    // Raised after a top-level screen opened.
    engine::Event<ScreenNames> screenOpened;

    template <class V>
    void fields(V& v) {
        v("MenuScreens", MenuScreens);
        v("_currentScreenNames", _currentScreenNames);
        v("creditText", creditText);
        v("gemText", gemText);
        v("driverLevelText", driverLevelText);
    }

    // Disables every screen, waits two frames, loads the options and the profile, shows the level
    // and the gems, then opens the career screen when a career trip was played last, else the
    // main menu.
    engine::Routine Init();
    // Closes the current top-level screen and opens the given one.
    void ShowScreen(ScreenNames screen);

    // The screen object of a name; null when the slot is empty.
    engine::Object* screen(ScreenNames name) const;

  private:
    void onMainMenuOpened();
};
