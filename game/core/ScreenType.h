#pragma once
// The base of every menu screen and page (and of the debriefing stages): four operations, all empty
// here, in this order: the screen is being left, it is being shown, the bottom bar's Back (or the
// device back key) was pressed, the bottom bar's Next was pressed.
#include "engine/core/Component.h"

class ScreenType : public engine::Component {
  public:
    virtual void onClose() {}
    virtual void onOpen() {}
    virtual void onBackButtonPressed() {}
    virtual void onNextButtonPressed() {}
};
