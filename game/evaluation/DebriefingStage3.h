#pragma once
// The debriefing's third page: up to six permits to take next, each on a card that buys it with gems
// or credits. The suggestions are worked out when the second page opens, against the profile as it
// stood before the trip's rewards: a station to unlock, a stop-limit permit that fits the stations
// owned and the driver level, then the first candidates of each permit category in turn.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/Permit.h"
#include "game/core/ScreenType.h"
#include "game/core/StoreSampleCard.h"

class DebriefingStage3 : public ScreenType {
    ENGINE_COMPONENT(DebriefingStage3)
  public:
    static constexpr std::size_t kMostSuggestions = 6;

    engine::Ref<StoreSampleCard> upcomingPermitSample;
    engine::Ref<engine::Object> upsContentArea;
    std::vector<std::string> currencyIcon;  // 0 credits, 1 gems
    std::vector<engine::Ref<StoreSampleCard>> debriefingButton;
    std::vector<int> unusedPermit;
    std::vector<engine::Ref<Permit>> location;
    std::vector<engine::Ref<Permit>> driving;
    bool newUnlocks = false;
    int k = 0;  // cards the player cannot afford

    void PermitTakenDebrefying();
    void CheckForPermitUnlocks();
    void onOpen() override;
    void PermitBuy(Permit& p);
    void PurchaseCompleted();

    template <class V>
    void fields(V& v) {
        v("upcomingPermitSample", upcomingPermitSample);
        v("upsContentArea", upsContentArea);
        v("currencyIcon", currencyIcon);
        v("debriefingButton", debriefingButton);
        v("unusedPermit", unusedPermit);
        v("newUnlocks", newUnlocks);
        v("k", k);
    }
};
