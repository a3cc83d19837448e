/*
 * Keeps the list of live permits, loads and saves their states, answers queries about them and
 * handles buying and granting. Permits add themselves first; InitializeData() then sorts them,
 * applies the saved states and sets `loaded`, before which nothing is saved. State changes go
 * through the stored list and act on the permit named by the static currentPermitID, so callers
 * set that id first. CheckDependency() collects unowned permits in the shared dependentList, which
 * callers clear before each use. Prices and balances come from the profile, which may be absent.
 */
#include "game/core/PermitController.h"
#include "game/core/CameraPermit.h"
#include "game/core/DrivingPermit.h"
#include "game/core/FeaturePermit.h"
#include "game/core/LocationPermit.h"
#include "game/core/LocoPermit.h"
#include "game/core/PayloadPermit.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CoachInfo.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/SaveTextFile.h"

int PermitController::currentPermitID = 0;

void PermitController::reset() {
    currentPermitID = 0;
}

void PermitController::registerTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::registerComponent<PermitController>("PermitController");
    ComponentRegistry::registerComponent<Permit>("Permit");
    ComponentRegistry::registerComponent<DrivingPermit>("DrivingPermit");
    ComponentRegistry::registerComponent<FeaturePermit>("FeaturePermit");
    ComponentRegistry::registerComponent<LocoPermit>("LocoPermit");
    ComponentRegistry::registerComponent<PayloadPermit>("PayloadPermit");
    ComponentRegistry::registerComponent<LocationPermit>("LocationPermit");
    ComponentRegistry::registerComponent<CameraPermit>("CameraPermit");
    ComponentRegistry::registerComponent<PermitData>("PermitData");
}

namespace {
// The comma expression runs registerTypes() during static initialisation and then yields true, so
// the component registry must be usable that early.
[[maybe_unused]] const bool permitTypesRegistered = (PermitController::registerTypes(), true);

bool contains(const std::vector<Permit*>& list, const Permit* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}
}  // namespace

void PermitController::awake() {
    // Only a root object is marked to survive scene loads; a controller below another object
    // shares the fate of its parent.
    if (!object().parent()) object().dontDestroyOnLoad();
}

void PermitController::registerPermit(Permit* permit) {
    // A null or an already listed permit is ignored, so registering twice is harmless and the list
    // holds no duplicates.
    if (permit && !contains(permits, permit)) permits.push_back(permit);
}

// Both lists hold raw pointers, so a destroyed permit has to leave each of them or later loops
// would read freed memory.
void PermitController::unregisterPermit(Permit* permit) {
    permits.erase(std::remove(permits.begin(), permits.end(), permit), permits.end());
    dependentList.erase(std::remove(dependentList.begin(), dependentList.end(), permit), dependentList.end());
}

AllAssetManager* PermitController::catalogue() const {
    return MainController::allAssetManager.get();
}
PlayerData* PermitController::profile() const {
    return MainController::playerdata.get();
}
int PermitController::driverLevel() const {
    PlayerData* d = profile();
    // Without a profile the level counts as 0, which is enough only for permits with no level
    // requirement.
    return d ? d->driverLevel : 0;
}

void PermitController::countOwnedPermit() {
    PlayerData* d = profile();
    if (!d) {
        engine::log::error("permits: there is no profile to count an owned permit in");
        return;
    }
    // The count is saved at once, so each call costs one write of the profile.
    d->permitCompleted += 1;
    (void)d->SerializedPlayerData();
}

void PermitController::requestCloudSync() {
    // With no screen test installed the sync counts as wanted; it still needs a syncCloudCopy
    // callback to do anything.
    const bool wanted = isCloudSyncScreen ? isCloudSyncScreen() : true;
    if (wanted && syncCloudCopy) syncCloudCopy();
}

// --- load

void PermitController::sortPermitsById() {
    // Exchange of neighbours: permits with equal ids keep their registration order.
    for (std::size_t pass = 0; pass + 1 < permits.size(); ++pass)
        for (std::size_t i = 0; i + 1 < permits.size() - pass; ++i)
            if (permits[i]->permitId > permits[i + 1]->permitId) std::swap(permits[i], permits[i + 1]);
}

// The order matters: registration must be finished before the sort, and the saved list must be
// read and applied before `loaded` allows any saving. Later steps are spread over further frames,
// so other code can run between them and may already see `loaded` set.
engine::Routine PermitController::InitializeData(int isVersionChanged) {
    co_await engine::nextFrame();
    co_await engine::nextFrame();  // every permit has registered by now

    sortPermitsById();
    PermitDeserialize();
    storedPermitData.SetAllPermitStateFromSaveData(*this);
    loaded = true;
    co_await engine::nextFrame();

    // Fewer saved entries than permits means that some permits have no entry, for example 40
    // entries for 42 permits. An unreadable save takes the other branch, because its level-0
    // permits were already counted in the profile.
    if (storedPermitData.allPermitState.size() < permits.size()) {
        if (savedListLost_)
            rebuildLostList();
        else
            storedPermitData.GetPermitState(*this);
        PermitSerialize();
    }
    co_await engine::nextFrame();

    // Runs after the list has been filled up, so it works on a list that had its chance to gain
    // the new permits. The save that follows happens with or without a version change.
    if (isVersionChanged != 0) versionChangeStep();
    PermitSerialize();
}

void PermitController::rebuildLostList() {
    // The profile counted the level-0 permits when they were first given: giving them again must
    // not count them a second time. The count is only raised to the permits now owned.
    storedPermitData.GetPermitState(*this, false);
    PlayerData* d = profile();
    if (!d) return;
    // Counts from the permits themselves, since the saved list that would have told is the thing
    // that was lost.
    const auto owned = static_cast<int>(std::count_if(
        permits.begin(), permits.end(), [](const Permit* p) { return p->state == PermitState::purchased; }));
    // With 5 permits owned, a count of 3 rises to 5, while a count of 8 stays, so the profile
    // never loses progress here.
    if (d->permitCompleted >= owned) return;
    d->permitCompleted = owned;
    (void)d->SerializedPlayerData();
}

// Brings saved states into line with the current template after a version change. Permits with a
// saved entry applied are corrected; those without one in the stored list get an entry.
void PermitController::versionChangeStep() {
    for (std::size_t i = 0; i < permits.size(); ++i) {
        Permit* p = permits[i];
        if (p->IsSerialized) {
            // A permit that now needs no driver level is owned from the start, even if the save
            // still held it in another state.
            if (p->minimumDriverLevel == 0 && p->state != PermitState::purchased) {
                currentPermitID = p->permitId;
                ChangeState(PermitState::purchased);
            }
            dependentList.clear();
            CheckDependency(*p);
            // The list includes the permit itself when it is not owned, so a size above 1 means at
            // least one unowned prerequisite. An unlocked permit with one such prerequisite gives
            // size 2 and goes back to dependent.
            if (dependentList.size() > 1 && p->state == PermitState::unlocked) {
                currentPermitID = p->permitId;
                ChangeState(PermitState::dependent);
            }
        } else if (!storedPermitData.hasEntry(p->permitId)) {
            // A new level-0 permit is counted in the profile here, before its state is set and its
            // entry is added with that state.
            if (p->minimumDriverLevel == 0) {
                countOwnedPermit();
                p->state = PermitState::purchased;
            }
            storedPermitData.allPermitState.emplace_back(p->permitId, p->state, *this);
        }
    }
}

// --- states and saving

void PermitController::ChangeState(PermitState state) {
    ChangeStateThroughStore(state);
    PermitSerialize();
}

// Changes the state without saving, so that purchaseAll() can change many permits and write the
// list once.
void PermitController::ChangeStateThroughStore(PermitState state) {
    storedPermitData.ChangeState(*this, currentPermitID, state);
}

void PermitController::PermitSerialize() {
    // Before the load the list in memory does not yet reflect the saved one, and writing it would
    // overwrite the player's states.
    if (!loaded) {
        engine::log::debug("permits: the save list is not loaded yet; nothing saved");
        return;
    }
    // Also called before loading, so the record types are registered whichever of the two runs
    // first.
    StoredPermitData::registerRecords();
    (void)SaveTextFile::SaveData(SaveGameEnum::PermitData, storedPermitData);
}

bool PermitController::PermitDeserialize() {
    StoredPermitData::registerRecords();
    LoadOutcome outcome = LoadOutcome::missing;
    std::shared_ptr<StoredPermitData> record =
        SaveTextFile::LoadData<StoredPermitData>(SaveGameEnum::PermitData, &outcome);
    // Keeps apart a save that was never written and one that could not be read; InitializeData()
    // uses this to choose how to fill the list.
    savedListLost_ = outcome == LoadOutcome::unreadable;
    if (record) {
        storedPermitData = *record;
        return true;
    }
    if (outcome == LoadOutcome::unreadable)
        engine::log::error(
            "permits: the saved permit states could not be read; the permits start from the template");
    return false;
}

// --- queries

std::vector<Permit*> PermitController::getPermitsByCategory(PermitCategory category) const {
    std::vector<Permit*> out;
    for (Permit* p : permits)
        if (p->permitCategory == category) out.push_back(p);
    return out;
}

Permit* PermitController::GetPayloadPermit(PayloadPermitType type) const {
    for (Permit* p : permits) {
        // Both the category and the actual class have to match: a permit marked Payload that is
        // not a PayloadPermit is passed over.
        if (p->permitCategory != PermitCategory::Payload) continue;
        if (auto* payload = dynamic_cast<PayloadPermit*>(p); payload && payload->type == type) return p;
    }
    return nullptr;
}

// Lists owned permits whose content can be used now. A permit without content ids is left out,
// unlike in GetPurchased_DownloadPermitsByPermit().
std::vector<Permit*> PermitController::GetAvailablePermitsByCategory(PermitCategory category) const {
    std::vector<Permit*> out;
    for (Permit* p : permits)
        if (p->permitCategory == category && p->state == PermitState::purchased &&
            p->getAssetsPossibility() && p->getAssetsBundleAvailablility(catalogue()))
            out.push_back(p);
    return out;
}

bool PermitController::isAvailableCoach() const {
    CoachInfo* info = MainController::coachinfo.get();
    // The registry slot may still be empty, in which case the coach info is looked up through the
    // catalogue.
    if (!info && catalogue()) info = catalogue()->info<CoachInfo>(AssetBundleType::coach);
    if (!info) return false;
    for (const auto& coach : info->coachClass) {
        const AssetBundleClass* entry = coach ? coach->getComponent<AssetBundleClass>() : nullptr;
        if (entry && entry->isUsableNow()) return true;
    }
    return false;
}

// Edits the caller's list in place and returns the same list. Only a permit's first content id
// decides, and a permit whose engine record cannot be found stays in.
std::vector<Permit*>& PermitController::ReturnAvailableEngineOnly(std::vector<Permit*>& locoPermits) const {
    AllAssetManager* c = catalogue();
    auto mixable = [c](const Permit* p) {
        if (!c || p->assetBundleId.empty()) return false;
        const EngineClass* engine = c->GetRecordFromID<EngineClass>(p->assetBundleId.front());
        return engine && engine->formationType == FormationType::mixable;
    };
    locoPermits.erase(std::remove_if(locoPermits.begin(), locoPermits.end(), mixable), locoPermits.end());
    return locoPermits;
}

std::vector<Permit*> PermitController::GetNotAvailablePermitsByCategory(PermitCategory category) const {
    std::vector<Permit*> out;
    // The list reaches one level ahead: at driver level 4 it holds unowned permits that need up to
    // level 5, but not those that need 6.
    const int level = driverLevel();
    for (Permit* p : permits)
        if (p->permitCategory == category && p->state != PermitState::purchased &&
            p->minimumDriverLevel <= level + 1)
            out.push_back(p);
    return out;
}

std::vector<Permit*> PermitController::GetNotDownloadPermitsByCategory(PermitCategory category) const {
    return GetPurchase_NotDownloadPermitsByPermit(getPermitsByCategory(category));
}

Permit* PermitController::GetPermit(int permitId) const {
    for (Permit* p : permits)
        if (p->permitId == permitId) return p;
    return nullptr;
}

PermitCategory PermitController::GetPermitCategory(int permitId) const {
    const Permit* p = GetPermit(permitId);
    // An unknown id also gives Camera, so a caller that has to tell the two apart should ask
    // GetPermit() first.
    return p ? p->permitCategory : PermitCategory::Camera;
}

void PermitController::OpenPermitController(PermitCategory category, int permitId) {
    if (openShop)
        openShop(category, permitId);
    else
        engine::log::debug("permits: no permit shop to open for permit " + std::to_string(permitId));
}

std::vector<Permit*>& PermitController::GetPermitOrderLowtoHigh(std::vector<Permit*>& list) const {
    const std::size_t n = list.size();
    // Both loops cover the whole list, yet the result is ascending. Levels 3, 1, 2 stay as they
    // are in the first round, become 1, 3, 2 in the second and 1, 2, 3 in the third. Permits of
    // equal level may change places.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (list[i]->minimumDriverLevel < list[j]->minimumDriverLevel) std::swap(list[i], list[j]);
    return list;
}

// Picks owned permits that have content of which at least one entry is not usable now.
std::vector<Permit*> PermitController::GetPurchase_NotDownloadPermitsByPermit(
    const std::vector<Permit*>& list) const {
    std::vector<Permit*> out;
    for (Permit* p : list)
        if (p->state == PermitState::purchased && p->getAssetsPossibility() &&
            !p->getAssetsBundleAvailablility(catalogue()))
            out.push_back(p);
    return out;
}

std::vector<Permit*> PermitController::GetPermitUnlockData(const std::vector<Permit*>& list) const {
    std::vector<Permit*> out;
    for (Permit* p : list)
        if (p->state == PermitState::unlocked) out.push_back(p);
    return out;
}

// Takes only the dependent state; a permit that is unlocked but not bought is left to
// GetPermitUnlockData().
std::vector<Permit*> PermitController::GetNotPurchasePermit(const std::vector<Permit*>& list) const {
    std::vector<Permit*> out;
    for (Permit* p : list)
        if (p->state == PermitState::dependent) out.push_back(p);
    return out;
}

std::vector<Permit*> PermitController::GetPurchased_DownloadPermitsByPermit(
    const std::vector<Permit*>& list) const {
    std::vector<Permit*> out;
    for (Permit* p : list)
        if (p->state == PermitState::purchased &&
            (!p->getAssetsPossibility() || p->getAssetsBundleAvailablility(catalogue())))
            out.push_back(p);
    return out;
}

// Makes each permit owned without looking at level, balance or prerequisites here; the stored list
// is written once, after the loop.
void PermitController::purchaseAll(const std::vector<Permit*>& list) {
    for (Permit* p : list) {
        if (p->state == PermitState::purchased) continue;
        currentPermitID = p->permitId;
        ChangeStateThroughStore(PermitState::purchased);
    }
    PermitSerialize();
}

// --- debriefing suggestions

void PermitController::DebrefyingPermitBuydata() {
    GameData* scenario = Game::gameData.get();
    if (!scenario) {
        engine::log::error("permits: there is no scenario record for the debriefing suggestions");
        return;
    }
    // The scenario's list is indexed by category, so an entry is added for each one, even when it
    // holds no permits.
    scenario->NotPurchasedPermit.clear();
    for (int c = 0; c < kPermitCategoryCount; ++c) {
        CareerPermitData data;
        for (Permit* p : GetNotAvailablePermitsByCategory(static_cast<PermitCategory>(c))) {
            dependentList.clear();
            CheckDependency(*p);
            // Only permits whose prerequisites are all owned are suggested: the list then holds at
            // most the permit itself.
            if (dependentList.size() <= 1) data.NotPurchasedPermit.emplace_back(p);
        }
        scenario->NotPurchasedPermit.push_back(std::move(data));
    }
}

// Fills the same scenario list without the prerequisite test and returns the id of a random permit
// from the longest category list, or 0 when all lists are empty. A missing scenario skips only the
// filling.
int PermitController::PermitBuydata() {
    GameData* scenario = Game::gameData.get();
    std::vector<std::vector<Permit*>> lists;
    for (int c = 0; c < kPermitCategoryCount; ++c)
        lists.push_back(GetNotAvailablePermitsByCategory(static_cast<PermitCategory>(c)));
    if (scenario) {
        scenario->NotPurchasedPermit.clear();
        for (const auto& list : lists) {
            CareerPermitData data;
            for (Permit* p : list) data.NotPurchasedPermit.emplace_back(p);
            scenario->NotPurchasedPermit.push_back(std::move(data));
        }
    }
    std::size_t longest = 0;
    int drawn = 0;
    for (const auto& list : lists) {
        // Equal lengths keep the earlier category. With lists of 2, 5, 5 and 3 permits a draw is
        // made from the first and again from the second, and the second draw is returned.
        if (list.size() <= longest) continue;
        drawn =
            list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))]->permitId;
        longest = list.size();
    }
    return drawn;
}

// --- prices and buying

int PermitController::BaseCreditsDataCredits(float factor) const {
    const float base = static_cast<float>(kBaseCreditValue);
    const PlayerData* d = profile();
    float price = base * factor;
    if (d && d->creditsData.size() >= 6) {
        const auto& e = d->creditsData;
        // Four values divided by three.
        price = (base + e[0] + e[1] + e[2]) / 3.0f * factor;
    }
    return static_cast<int>(price);
}

// Compares the balance alone; level and prerequisites are not looked at. A permit with a gem price
// can be paid only in gems, however many credits there are.
bool PermitController::PurchasePossibility(const Permit& permit) const {
    const PlayerData* d = profile();
    if (!d) return false;
    if (d->availableCredits >= BaseCreditsDataCredits(static_cast<float>(permit.baseCreditValue)) &&
        permit.gems <= 0)
        return true;
    return permit.gems > 0 && d->availableGems >= permit.gems;
}

void PermitController::PurchasePermit(Permit& permit) {
    // Returning for an owned permit keeps a repeated call from charging twice.
    if (permit.state == PermitState::purchased) return;
    PlayerData* d = profile();
    if (!d) {
        engine::log::error("permits: there is no profile to pay with");
        return;
    }
    const bool withGems = permit.gems > 0;
    const int price =
        withGems ? permit.gems : BaseCreditsDataCredits(static_cast<float>(permit.baseCreditValue));
    const int balance = withGems ? d->availableGems : d->availableCredits;
    // A balance equal to the price is enough. A refusal is silent: nothing is saved and no event
    // is raised.
    if (balance < price || d->driverLevel < permit.minimumDriverLevel) return;

    currentPermitID = permit.permitId;
    // The permit is saved as owned before the price is taken: a purchase cut off between its two
    // saves leaves the permit without the charge, never the price paid for a permit not owned. The
    // charge and the owned-permit count then reach the profile in one save, through the profile's
    // one balance change, so the menu's balance texts show the new amount.
    ChangeState(PermitState::purchased);
    if (Permit* p = GetPermit(currentPermitID)) p->state = PermitState::purchased;
    d->permitCompleted += 1;
    // The price is passed as a negative change, and the second argument is true for credits and
    // false for gems.
    PlayerDetails::CreditCountChanged(-price, !withGems);
    if (analyticsEvent) analyticsEvent("Gems    ", permit.name);
    if (purchaseCompleted.hasSubscribers()) purchaseCompleted.raise();
}

// Collects the permit and its unowned prerequisites, however deep. The test for permits already
// listed also ends the recursion when prerequisites form a circle. If A needs B and B needs C,
// with only C owned, the list becomes A, B. An owned permit adds nothing, and its own
// prerequisites are not visited.
void PermitController::CheckDependency(Permit& permit) {
    if (permit.state == PermitState::purchased || contains(dependentList, &permit)) return;
    dependentList.push_back(&permit);
    for (const auto& prerequisite : permit.dependency)
        if (Permit* p = prerequisite.get()) CheckDependency(*p);
}

// Reads the list that CheckDependency() has just filled, in which the permit itself stands too; it
// is skipped by name, so another unowned name makes the answer false.
bool PermitController::PermitDependency(const Permit& permit) const {
    for (const Permit* p : dependentList)
        if (p->state != PermitState::purchased && p->name != permit.name) return false;
    return true;
}

// Grants permits without a gem price once the driver level and the prerequisites allow it, with no
// charge made here. Before the load it does nothing, since the states are not yet the player's.
void PermitController::PermitCheckStatus() {
    if (!loaded) return;
    for (std::size_t i = 0; i < permits.size(); ++i) {
        Permit* p = permits[i];
        if (p->gems != 0 || p->state == PermitState::purchased) continue;
        // The list is shared between methods, and leftovers from an earlier check would count as
        // unowned prerequisites of this permit.
        dependentList.clear();
        CheckDependency(*p);
        if (PermitDependency(*p) && driverLevel() >= p->minimumDriverLevel) {
            currentPermitID = p->permitId;
            ChangeState(PermitState::purchased);
        }
    }
}
