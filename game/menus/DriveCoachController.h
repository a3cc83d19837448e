#pragma once
// The coach page of the free-drive screen (mixable locomotives only): one card per coach or wagon
// that a `Loco` permit covers, and for a coach that can be used now a drop-down of the payloads of
// its payload types, "Empty" last and chosen first. The coach goes to GameData::coach_id, the
// payload to GameData::payloadId (0 for none).
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "game/menus/DriveCardPage.h"
#include "game/menus/DriveRoutePairCard.h"

class CoachClass;

class DriveCoachController : public DriveCardPage {
    ENGINE_COMPONENT(DriveCoachController)

    engine::Ref<engine::Dropdown> dropdown;
    DriveRoutePairCard coach;
    DriveRoutePairCard payload;  // shown only while payloads are offered
    engine::Ref<CoachClass> engine;
    std::vector<engine::Dropdown::OptionData> payloadItems;
    std::string emptyPayload;           // the picture of the "Empty" entry
    std::vector<Permit*> tempPayloads;  // the payload permits offered, in drop-down order
    int coachpermitValue = 0;
    int coachButtonValue = 0;
    engine::Ref<AssetBundleClass> _assets;

    template <class V>
    void fields(V& v) {
        v("dropdown", dropdown);
        v("coach", coach);
        v("payload", payload);
        cardPageFields(v);
        v("emptyPayload", emptyPayload);
    }

    void onOpen() override;
    void onNextButtonPressed() override;
    void onBackButtonPressed() override;

    void instantiateTrainCards() override;
    void TrainSelectionCard(int p, AssetBundleClass& entry, int k, bool isClicked) override;
    void CheckLockandDownload(int p, const AssetBundleClass& entry, int k, bool isClicked) override;
    std::vector<Permit*> PayLoadAvailability(const AssetBundleClass& entry) const;
    void SetupPayloadDropdown();
    void DropdownValueChanged(const std::vector<Permit*>& list);
    void SelectPayloadSlip(int selected);
    void PayloadAvailability(int permitValue, const AssetBundleClass* entry);
};
