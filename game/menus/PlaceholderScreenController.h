#pragma once
// A top-level screen that later work fills: its title on the bottom bar, the vertical credit bar,
// and Back (or the back key) to the main menu, so the menu never dead-ends.
#include <string>

#include "game/menus/UIManager.h"

class PlaceholderScreenController : public ScreenType {
    ENGINE_COMPONENT(PlaceholderScreenController)

    ScreenNames screenName = ScreenNames::career;  // the slot the screen fills
    std::string titleKey;                          // a localisation key

    template <class V>
    void fields(V& v) {
        placeholderFields(v);
    }

    void onOpen() override;
    void onBackButtonPressed() override;
    void update() override;

  protected:
    template <class V>
    void placeholderFields(V& v) {
        v("screenName", screenName);
        v("titleKey", titleKey);
    }
};
