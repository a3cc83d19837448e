#pragma once
// The permit manager: owns every permit and the permit save list; loads and normalises the states
// at start-up, changes and saves them, prices permits, buys them and answers the permit queries.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Permit.h"
#include "game/core/PermitData.h"
#include "game/core/StoredPermitData.h"

class AllAssetManager;
class PlayerData;

class PermitController : public engine::Component {
    ENGINE_COMPONENT(PermitController)

    // The permit that ChangeState and ChangeStateThroughStore act on; callers store the id first.
    static int currentPermitID;
    // Clears the static state (tests).
    static void reset();

    std::vector<Permit*> permits;  // every registered permit; sorted by id during the load
    engine::Event<> purchaseCompleted;
    StoredPermitData storedPermitData;
    std::vector<Permit*> dependentList;  // scratch list of CheckDependency
    // Set once the load has applied the saved list: before that, PermitCheckStatus and every save
    // of the list do nothing, so a save can never replace the player's permits with an empty list.
    bool loaded = false;

    // --- links to other services (set by the app; each has a harmless default)
    // Whether a state change asks for a cloud synchronisation: true when no menu exists (during a
    // drive) or the permit shop is the current screen. Default: true.
    std::function<bool()> isCloudSyncScreen;
    // Synchronises the cloud copy of the record "PermitData". Default: nothing.
    std::function<void()> syncCloudCopy;
    // Opens the permit shop on a category with a permit selected. Default: a log line.
    std::function<void(PermitCategory, int)> openShop;
    // Sends an analytics event with one parameter name. Default: nothing.
    std::function<void(const std::string& eventName, const std::string& parameterName)> analyticsEvent;

    // The base credit value of the profile rules.
    static constexpr int kBaseCreditValue = 50;

    template <class V>
    void fields(V&) {}

    void awake() override;

    static void registerTypes();

    // --- load
    // The load routine; `isVersionChanged` is the boot's content-version result (non-zero: changed).
    engine::Routine InitializeData(int isVersionChanged);

    // --- states and saving
    void ChangeState(PermitState state);
    void ChangeStateThroughStore(PermitState state);
    void PermitSerialize();
    // Replaces the save list with the saved record "PermitData" when there is one. An unreadable
    // record, or one of another class, is moved aside as "PermitData.dat.bad", logged, and the
    // list stays as it is. Returns whether a record was loaded.
    bool PermitDeserialize();

    // --- queries
    std::vector<Permit*> getPermitsByCategory(PermitCategory category) const;
    Permit* GetPayloadPermit(PayloadPermitType type) const;
    std::vector<Permit*> GetAvailablePermitsByCategory(PermitCategory category) const;
    bool isAvailableCoach() const;
    std::vector<Permit*>& ReturnAvailableEngineOnly(std::vector<Permit*>& locoPermits) const;
    std::vector<Permit*> GetNotAvailablePermitsByCategory(PermitCategory category) const;
    std::vector<Permit*> GetNotDownloadPermitsByCategory(PermitCategory category) const;
    Permit* GetPermit(int permitId) const;
    PermitCategory GetPermitCategory(int permitId) const;
    void OpenPermitController(PermitCategory category, int permitId);
    int PermitBuydata();
    void DebrefyingPermitBuydata();
    std::vector<Permit*>& GetPermitOrderLowtoHigh(std::vector<Permit*>& list) const;
    std::vector<Permit*> GetPurchase_NotDownloadPermitsByPermit(const std::vector<Permit*>& list) const;
    std::vector<Permit*> GetPermitUnlockData(const std::vector<Permit*>& list) const;
    std::vector<Permit*> GetNotPurchasePermit(const std::vector<Permit*>& list) const;
    std::vector<Permit*> GetPurchased_DownloadPermitsByPermit(const std::vector<Permit*>& list) const;
    void purchaseAll(const std::vector<Permit*>& list);
    PermitState GetPermitState(const Permit& permit) const { return permit.state; }

    // --- prices and buying
    // The credit price for a credit factor (a permit's baseCreditValue).
    int BaseCreditsDataCredits(float factor) const;
    void PurchasePermit(Permit& permit);
    void CheckDependency(Permit& permit);
    bool PurchasePossibility(const Permit& permit) const;
    void PermitCheckStatus();
    bool PermitDependency(const Permit& permit) const;

    // Called by a permit when it registers or is destroyed.
    void registerPermit(Permit* permit);
    void unregisterPermit(Permit* permit);
    // One more owned permit in the player's statistics (the profile is saved).
    void countOwnedPermit();
    // Asks for a cloud synchronisation of the permit record when the current screen wants one.
    void requestCloudSync();

  private:
    AllAssetManager* catalogue() const;
    PlayerData* profile() const;
    int driverLevel() const;
    void sortPermitsById();
    void versionChangeStep();
    // A fresh save list after the saved one was unreadable and set aside.
    void rebuildLostList();

    bool savedListLost_ = false;  // the last load found the saved list unreadable
};
