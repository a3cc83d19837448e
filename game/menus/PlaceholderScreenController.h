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

// The permit shop's slot. Its statics are the shop's cross-screen state: where Back returns
// (0 main menu, 1 or 3 career, 2 free drive; any other value stays) and whether the shop is showing.
class PermitScreenController : public PlaceholderScreenController {
    ENGINE_COMPONENT(PermitScreenController)

    static int previousScreenValue;
    static bool ispermit;

    template <class V>
    void fields(V& v) {
        placeholderFields(v);
    }

    void onOpen() override;
    void onClose() override;
    void onBackButtonPressed() override;

    static void reset() {
        previousScreenValue = 0;
        ispermit = false;
    }
};
