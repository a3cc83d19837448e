#pragma once
// The free-drive confirmation page (the last page of the free-drive screen). For now it holds the
// trip's stations, which the route page stores, and leads back to the start-time page.
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/CityClass.h"
#include "game/menus/ScreenType.h"

class DriveConfirmationController : public ScreenType {
    ENGINE_COMPONENT(DriveConfirmationController)

    std::vector<engine::Ref<CityClass>> cities;  // the trip's stations in driving order

    template <class V>
    void fields(V&) {}

    void onOpen() override;
    void onBackButtonPressed() override;
};
