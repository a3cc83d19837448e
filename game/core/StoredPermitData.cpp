/*
 * Keeps the list of permit states in step with the Permit objects of a controller. After a load,
 * SetAllPermitStateFromSaveData pushes the entries onto the permits and marks them IsSerialized;
 * GetPermitState then appends entries for the unmarked ones. The overloads without a controller
 * forward to the app's one.
 */
#include "game/core/StoredPermitData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/RecordRegistry.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"

PermitSaveData::PermitSaveData(int permitId, PermitState permitState, const PermitController& controller)
    : permit_id(permitId), state(permitState) {
    if (const Permit* p = controller.GetPermit(permitId)) novelty = p->novelty;
}

void StoredPermitData::registerRecords() {
    engine::RecordRegistry::registerRecord<PermitSaveData>("PermitSaveData");
    engine::RecordRegistry::registerRecord<StoredPermitData>("StoredPermitData");
}

namespace {
// Known to the record codec from start-up, so the cloud copy can be read before the first save.
[[maybe_unused]] const bool permitRecordsRegistered = (StoredPermitData::registerRecords(), true);
}  // namespace

bool StoredPermitData::hasEntry(int permitId) const {
    for (const auto& e : allPermitState)
        if (e.permit_id == permitId) return true;
    return false;
}

// The test is the permit's IsSerialized flag, not a search of the list, so a loaded list has to be
// applied before this runs or its permits get second entries.
void StoredPermitData::GetPermitState(PermitController& controller, bool countOwned) {
    for (Permit* p : controller.permits) {
        if (p->IsSerialized) continue;
        if (p->minimumDriverLevel == 0) {
            if (countOwned) controller.countOwnedPermit();
            // Set before the entry is built, so a level-0 permit is saved as purchased whatever
            // its state was.
            p->state = PermitState::purchased;
        }
        allPermitState.emplace_back(p->permitId, p->state, controller);
    }
}

void StoredPermitData::ChangeState(PermitController& controller, int permitId, PermitState permitState) {
    // Changes each entry with this id, so duplicates agree afterwards. With an unknown id no entry
    // changes, yet the list is still applied and a sync requested.
    for (auto& e : allPermitState)
        if (e.permit_id == permitId) e.state = permitState;
    SetAllPermitStateFromSaveData(controller);
    controller.requestCloudSync();
}

void StoredPermitData::SetAllPermitStateFromSaveData(PermitController& controller) {
    // Entries run in list order: with {5, dependent} followed by {5, purchased}, permit 5 receives
    // both and ends with the second. An entry whose permit the controller lacks is passed over and
    // stays in the list.
    for (const auto& e : allPermitState) {
        for (Permit* p : controller.permits) {
            if (p->permitId != e.permit_id) continue;
            p->IsSerialized = true;
            p->setState(e);
        }
    }
}

void StoredPermitData::UpdateNovelty(const PermitController& controller, int permitId) {
    const Permit* p = controller.GetPermit(permitId);
    if (!p) {
        engine::log::error("UpdateNovelty: no permit " + std::to_string(permitId));
        return;
    }
    for (auto& e : allPermitState)
        if (e.permit_id == permitId) e.novelty = p->novelty;
}

namespace {
// Returns null after logging when there is no controller; the forwarding overloads then do
// nothing.
PermitController* appController() {
    PermitController* pc = MainController::permitController.get();
    if (!pc) engine::log::error("permit save list: there is no permit controller");
    return pc;
}
}  // namespace

void StoredPermitData::GetPermitState() {
    if (PermitController* pc = appController()) GetPermitState(*pc);
}
void StoredPermitData::ChangeState(int permitId, PermitState permitState) {
    if (PermitController* pc = appController()) ChangeState(*pc, permitId, permitState);
}
void StoredPermitData::SetAllPermitStateFromSaveData() {
    if (PermitController* pc = appController()) SetAllPermitStateFromSaveData(*pc);
}
void StoredPermitData::UpdateNovelty(int permitId) {
    if (PermitController* pc = appController()) UpdateNovelty(*pc, permitId);
}
