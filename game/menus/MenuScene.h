#pragma once
// The menu scene's make-up, in one place: the chrome prefab and one prefab per top-level screen.
// A screen is a prefab under "Menus/" whose root carries its ScreenType controller; adding one means
// a row in `kMenuScreens` (and its controller type in registerTypes). The prefabs under
// assets/resources/Menus/ are written by tools/menus/make_menu_prefabs.py; the pictures the screens
// name (the stock's side views, thumbnails, station, permit and status pictures) are drawn by
// scripts/menu-pictures.
#include "game/menus/UIManager.h"

namespace engine {
class World;
}

struct MenuScreenEntry {
    ScreenNames name;
    const char* prefab;
};

inline constexpr const char* kMenuChromePrefab = "Menus/UIManager";
inline constexpr MenuScreenEntry kMenuScreens[] = {
    {ScreenNames::mainmenu, "Menus/MainMenu"}, {ScreenNames::career, "Menus/Career"},
    {ScreenNames::drive, "Menus/Drive"},       {ScreenNames::permit, "Menus/Permit"},
    {ScreenNames::setting, "Menus/Settings"},  {ScreenNames::community, "Menus/Community"},
};

namespace MenuScene {
// Registers the menus' component types for prefabs.
void registerTypes();
// Builds the scene: the chrome (the UIManager object with MenuController, the bottom bar, the
// credit bars and the yes/no box) and every screen under its "Screens" child, each registered at its
// ScreenNames slot. A screen whose prefab is missing leaves its slot empty (logged). Null when the
// chrome itself cannot be loaded.
UIManager* build(engine::World& world);
}  // namespace MenuScene
