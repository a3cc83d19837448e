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

class DrivingPermit : public Permit {
    ENGINE_COMPONENT(DrivingPermit)

    DrivingPermitType type = DrivingPermitType::Clear;
    ConditionType condition = ConditionType::None;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;  // e.g. the stop limit of a StopLimit permit

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("condition", condition);
        v("rangeMin", rangeMin);
        v("rangeMax", rangeMax);
    }
};

class FeaturePermit : public Permit {
    ENGINE_COMPONENT(FeaturePermit)

    FeaturePermitType type = FeaturePermitType::AdvancedBraking;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
    }
};

class LocoPermit : public Permit {
    ENGINE_COMPONENT(LocoPermit)

    LocoPermitType type = LocoPermitType::Electric;
    std::vector<PayloadPermitType> payloadType;  // the payloads a wagon can carry
    int weight = 0;                              // shown on the selection cards
    Engine_type enginetype = Engine_type::engine;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("payloadType", payloadType);
        v("weight", weight);
        v("enginetype", enginetype);
    }
};

class PayloadPermit : public Permit {
    ENGINE_COMPONENT(PayloadPermit)

    PayloadPermitType type = PayloadPermitType::Passenger;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
    }
};

class LocationPermit : public Permit {
    ENGINE_COMPONENT(LocationPermit)

    int cityId = 0;                             // the station it unlocks
    engine::Ref<engine::Component> mapPostion;  // the station's marker on the career map

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("cityId", cityId);
        v("mapPostion", mapPostion);
    }
};

class CameraPermit : public Permit {
    ENGINE_COMPONENT(CameraPermit)

    CameraPermitType type = CameraPermitType::BirdEye;
    std::string HUDIcon;  // picture: a resource path

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("HUDIcon", HUDIcon);
    }
};

// Lets an object point at a permit.
class PermitData : public engine::Component {
    ENGINE_COMPONENT(PermitData)

    engine::Ref<Permit> permit;

    template <class V>
    void fields(V& v) {
        v("permit", permit);
    }
};
