#pragma once
// The career screen's driver-profile page. For now a page with its title only; the profile with its
// statistics and leaderboards takes its place.
#include <string>

#include "game/menus/ScreenType.h"

class CareerProfileScreenController : public ScreenType {
    ENGINE_COMPONENT(CareerProfileScreenController)

    std::string titleKey = "VLM_Profile";

    template <class V>
    void fields(V& v) {
        v("titleKey", titleKey);
    }

    // The bottom bar's title; the Next group hidden.
    void onOpen() override;
};
