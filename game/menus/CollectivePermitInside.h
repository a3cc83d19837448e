#pragma once
// The permit panel of the drive's pause menu (PauseMenuManager::permit): the player's gems, level
// and credits and one card per permit of PermitController::dependentList, bought with credits (a
// gem-free permit) or gems. Laid out in code under the pause menu's canvas.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/StoreSampleCard.h"

class PauseMenuManager;

class CollectivePermitInside : public engine::Component {
    ENGINE_COMPONENT(CollectivePermitInside)

    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> parent;  // the cards' container
    engine::Ref<StoreSampleCard> sampleCard;
    engine::Ref<engine::Text> gems, level, credits;
    std::vector<engine::Ref<StoreSampleCard>> cardsList;
    engine::Ref<PauseMenuManager> pauseMenu;
    // Whether the card can be paid with the player's currencies (set by Init).
    bool isAvailable = false;

    template <class V>
    void fields(V&) {}

    // Lays the panel out under the pause menu's canvas and makes it the menu's permit panel (hidden).
    static CollectivePermitInside* build(PauseMenuManager& pause);
    void Init();
    void Purchase(int k);
    // The balance texts from the profile.
    void showBalance();
    // Hides the claim mark of every card whose permit is owned.
    void markOwned();
};
