#pragma once
// The permit card of the permit shop: what the selected permit needs (driver level, gems,
// prerequisite permits) and the one action that fits its state: unlock for gems, unlock by a
// rewarded video, nothing yet (free at its level), download its content packages through the
// install queue, or delete them. While packages download it shows their progress.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Permit.h"
#include "game/menus/PermitButtonData.h"
#include "game/menus/PermitCardInfo.h"
#include "game/menus/SequenceCard.h"

class AssetBundleClass;
class PermitController;
class PermitScreenController;

class PermitSquareController : public engine::Component {
    ENGINE_COMPONENT(PermitSquareController)

    engine::Ref<PermitScreenController> cpsController;
    engine::Ref<engine::Text> permitName;
    engine::Ref<engine::Image> permitImage;
    engine::Ref<PermitCardInfo> driver_Level, gemRequired;
    engine::Ref<PermitButtonData> next;  // the action button
    // [1] gem, [2] download, [3] delete, [5] met, [6] not met, [7] lock, [8] watch a video
    std::vector<std::string> buttonSymbol;
    engine::Ref<engine::Object> freebie;  // "free at driver level"
    engine::Ref<engine::Text> value;      // the level of the free notice
    engine::Ref<SequenceCard> sequenceCard;
    engine::Ref<engine::Object> stateDownloading;
    engine::Ref<engine::Image> downloadProgressBar;
    engine::Ref<engine::Text> downloadPercent, downloadSize, downloadassetCount;
    engine::Ref<PermitButtonData> sample;  // the prerequisite button template
    engine::Ref<engine::Object> contentAreaDependency;
    std::vector<engine::Ref<PermitButtonData>> dependentPermitB;

    template <class V>
    void fields(V& v) {
        v("cpsController", cpsController);
        v("permitName", permitName);
        v("permitImage", permitImage);
        v("driver_Level", driver_Level);
        v("gemRequired", gemRequired);
        v("next", next);
        v("buttonSymbol", buttonSymbol);
        v("freebie", freebie);
        v("value", value);
        v("sequenceCard", sequenceCard);
        v("stateDownloading", stateDownloading);
        v("downloadProgressBar", downloadProgressBar);
        v("downloadPercent", downloadPercent);
        v("downloadSize", downloadSize);
        v("downloadassetCount", downloadassetCount);
        v("sample", sample);
        v("contentAreaDependency", contentAreaDependency);
    }

    void start() override;
    void onDestroy() override;

    void RefreshPermitSquare(bool ispurchase);
    void arrangeDependencyPermits();
    void purchaseFunc(Permit& p);
    void download();
    engine::Routine downloadStatus();
    void DeleteAsset(Permit& p);
    void PurchaseCompleted();
    void Redirect(int _category, int _permit);
    // Hides the whole card (no permit to show).
    void hide();

    void CheckTotalDependency(Permit* p);
    void CheckStatus(const Permit& p);
    void StatusUpdate(Permit& p);
    void initiateSequence();
    std::string downloadAssetsName(const AssetBundleClass& assets) const;
    void destroyDependencyButtons();

    // Whether a content package of the permit is neither built in nor on the device (ids that name
    // no catalogue entry are skipped).
    static bool missingPackages(const Permit& p);
    // A number in plain decimal notation, rounded to 2 decimals (halves to even), without trailing
    // zeros: 30, 42.5, 9.12.
    static std::string plainNumber(double value);
    // The progress texts at a percentage of a package of `sizeMb` megabytes: "45%" and "9.12 MB /20 MB".
    static std::string percentText(float percentage);
    static std::string sizeText(float percentage, float sizeMb);

    // The action button's colours.
    static inline const engine::Color kGreen{0.23f, 0.709f, 0.28f, 1.0f};
    static inline const engine::Color kRed{0.85f, 0.0f, 0.0f, 1.0f};

  private:
    engine::Routine waitForPermits();
    // The stages of a refresh: the requirement rows (picture, name, driver level), the action
    // button cleared, then the action of the permit's state: unlocking it (for gems, free at its
    // level, by a video, or locked) or, once bought, downloading its missing content.
    void showRequirements(const Permit& p);
    void clearAction();
    void offerUnlock(Permit& p, PermitController& permits);
    void offerContent(Permit& p);
    engine::Button* actionButton() const;
    void setAction(int symbol, const std::string& label);
    PermitScreenController* shop() const;
    engine::Subscription purchaseSub_;
};
