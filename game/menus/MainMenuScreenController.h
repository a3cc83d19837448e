#pragma once
// The main menu (ScreenNames mainmenu): one button for each other top-level screen, a looping card
// animation, and the quit box on the back key. Each opening also loads the chosen language, closes
// the loading screen, starts the play-time ticker, buys the free permits now within reach and, once
// per process, starts the sign-in to the game services.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/ScreenType.h"

// The view of one card (its contents come from the scene).
struct MainMenuCardClass {
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;

    template <class V>
    void fields(V& v) {
        v("bg", bg);
        v("icon", icon);
        v("text", text);
    }
};

class MainMenuScreenController : public ScreenType {
    ENGINE_COMPONENT(MainMenuScreenController)

    static constexpr float kFirstWait = 2.0f;       // before the first card moves
    static constexpr float kCardWait = 0.3f;        // before each card
    static constexpr float kHold = 3.0f;            // a card stays out this long
    static constexpr float kSpeed = 40.0f * 60.0f;  // units per second (frame time x 40 x 60 a frame)
    static constexpr const char* kQuitQuestion = "ARE YOU SURE YOU WANT TO QUIT?";

    std::vector<engine::Ref<engine::RectTransform>> VerticalScrollContent;
    std::vector<engine::Ref<engine::RectTransform>> HorizontalScrollContent;
    // Position k opens ScreenNames k + 1 (0 career, 1 drive, 2 permit, 4 setting, 5 community).
    std::vector<engine::Ref<engine::Button>> menuButtons;
    std::vector<MainMenuCardClass> cards;
    // The automatic sign-in has not been started yet in this process.
    static bool isgoogle;
    engine::RoutineHandle swiping;
    bool active = false;  // a card is moving

    template <class V>
    void fields(V& v) {
        v("VerticalScrollContent", VerticalScrollContent);
        v("HorizontalScrollContent", HorizontalScrollContent);
        v("menuButtons", menuButtons);
        v("cards", cards);
    }

    void onOpen() override;
    void onClose() override;
    void update() override;

    void ButtonClicked(int i);
    void buttonReset();
    void ExitGame();
    void Exit_YesGame();
    void Exit_NoGame();

    engine::Routine swipe();
    engine::Routine VerticalRoulette(engine::Ref<engine::RectTransform> content);
    engine::Routine HorizontalRoulette(engine::Ref<engine::RectTransform> content);

    static void reset() { isgoogle = true; }

  private:
    // Slides one coordinate of the content out by `distance` (signed) and back.
    engine::Routine roulette(engine::Ref<engine::RectTransform> content, int axis, float distance);
};
