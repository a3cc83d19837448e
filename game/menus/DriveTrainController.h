#pragma once
// The locomotive page of the free-drive screen: one card per locomotive that a `Loco` permit
// covers; the chosen one goes to GameData::engine_id and its card position to the saved choices.
// Next leads to the coach page for a mixable locomotive, to the start-station page for an
// integral set, and to the permit shop for a locomotive that is not ready.
#include "engine/core/Ref.h"
#include "game/menus/DriveCardPage.h"
#include "game/menus/DriveRoutePairCard.h"

class EngineClass;

class DriveTrainController : public DriveCardPage {
    ENGINE_COMPONENT(DriveTrainController)

    DriveRoutePairCard engineCard;    // the summary card of the chosen locomotive
    engine::Ref<EngineClass> engine;  // the locomotive last handled

    template <class V>
    void fields(V& v) {
        v("engineCard", engineCard);
        cardPageFields(v);
    }

    void onOpen() override;
    void onNextButtonPressed() override;
    void onBackButtonPressed() override;

    void instantiateTrainCards() override;
    void TrainSelectionCard(int p, AssetBundleClass& entry, int k, bool isClicked) override;
};
