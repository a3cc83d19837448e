#pragma once
// Permits: everything the player can unlock stands behind one. A permit is a component inside the
// permit template; it registers itself with the permit controller one frame after it is created.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/PermitTypes.h"

class AllAssetManager;
class PermitController;
struct PermitSaveData;

class Permit : public engine::Component {
    ENGINE_COMPONENT(Permit)

    std::string name;  // replaced by the object's name when the permit registers
    int permitId = 0;
    int minimumDriverLevel = 0;  // 0: owned from the start
    PermitCategory permitCategory = PermitCategory::Feature;
    std::string description;
    int baseCreditValue = 0;  // credit price factor
    int gems = 0;             // above 0: a gem permit
    int creditRewarded = 0;
    std::string icon;                             // picture: a resource path
    std::vector<engine::Ref<Permit>> dependency;  // prerequisites, in template order
    std::vector<int> assetBundleId;               // the catalogue entries this permit unlocks
    std::string assetBundleDescription;
    bool IsSerialized = false;  // a saved entry has been applied
    int novelty = 0;
    int novaltyLimit = 10;
    PermitState state = PermitState::dependent;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("permitId", permitId);
        v("minimumDriverLevel", minimumDriverLevel);
        v("permitCategory", permitCategory);
        v("description", description);
        v("baseCreditValue", baseCreditValue);
        v("gems", gems);
        v("creditRewarded", creditRewarded);
        v("icon", icon);
        v("dependency", dependency);
        v("assetBundleId", assetBundleId);
        v("assetBundleDescription", assetBundleDescription);
        v("IsSerialized", IsSerialized);
        v("novelty", novelty);
        v("novaltyLimit", novaltyLimit);
        v("state", state);
    }

    void awake() override;
    void onDestroy() override;

    PermitState getState() const { return state; }
    // Applies a saved entry: its state unless that is `none`, and always its novelty.
    void setState(const PermitSaveData& entry);
    bool getAssetsPossibility() const { return !assetBundleId.empty(); }
    // At least one content id, and every one usable now (built in or its package on the device).
    bool getAssetsBundleAvailablility() const;
    bool getAssetsBundleAvailablility(const AllAssetManager* catalogue) const;
    // At least one content id, and every entry built in.
    bool getBundleAvailablility() const;
    bool getBundleAvailablility(const AllAssetManager* catalogue) const;

    // The controller this permit registered with; null before.
    PermitController* controller() const { return controller_.get(); }

  private:
    engine::Routine registerItself();
    engine::Ref<PermitController> controller_;
};
