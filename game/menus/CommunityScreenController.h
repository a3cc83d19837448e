#pragma once
// The community screen: the issue-report mail, the app's store page, the test-programme sign-up and
// the list of all leaderboards (only when signed in; else the toast "Please Login In Your Account").
// Back (the bar or the back key) shows the main menu; there is no Next.
#include <vector>

#include "engine/ui/Button.h"
#include "game/menus/ScreenType.h"

class CommunityScreenController : public ScreenType {
    ENGINE_COMPONENT(CommunityScreenController)

    // The buttons, by position: "Report", "Review", "Became a Tester", "LeaderBoard".
    std::vector<engine::Ref<engine::Button>> SupportButtonButtons;

    static constexpr const char* kStorePage = "https://store.velmora.example/apps/details?id=com.velmora.two";
    static constexpr const char* kTesterPage = "https://store.velmora.example/apps/testing/com.velmora.two";
    static constexpr const char* kLabels[] = {"Report", "Review", "Became a Tester", "LeaderBoard"};

    template <class V>
    void fields(V& v) {
        v("SupportButtonButtons", SupportButtonButtons);
    }

    void onOpen() override;
    void onClose() override {}
    void onBackButtonPressed() override;
    void update() override;
    void ButtonClicked(int k);
};
