#pragma once
// A free-drive page that later work fills: a caption, no Next, and Back to the page before it.
#include "game/menus/ScreenType.h"

class DrivePlaceholderPage : public ScreenType {
    ENGINE_COMPONENT(DrivePlaceholderPage)

    int backPage = 0;  // the page Back asks for

    template <class V>
    void fields(V& v) {
        v("backPage", backPage);
    }

    void onOpen() override;
    void onClose() override;
    void onBackButtonPressed() override;
};
