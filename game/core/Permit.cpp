/*
 * Runs a permit's life with its controller and answers whether the content behind it can be used.
 * After creation the permit waits a frame, finds a controller, registers and takes its object's
 * name; on destruction it unregisters from that same controller. The content questions share one
 * helper, which looks up each content id in the catalogue and applies a test to the entry.
 */
#include "game/core/Permit.h"

#include "engine/core/Log.h"
#include "game/core/AllAssetManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"

namespace {
// At least one content id, and the catalogue entry of every one passes `fits`.
template <class Fits>
bool everyEntry(const std::vector<int>& ids, const AllAssetManager* catalogue, Fits fits) {
    // Without this line a permit with no content would pass, since the loop would find nothing to
    // object to.
    if (ids.empty()) return false;
    for (int id : ids) {
        // A missing catalogue or an unknown id counts as a failed test, so the answer is false
        // until the catalogue exists.
        const AssetBundleClass* entry = catalogue ? catalogue->GetAssetFromID(id) : nullptr;
        if (!entry || !fits(*entry)) return false;
    }
    return true;
}
}  // namespace

void Permit::awake() {
    startRoutine(registerItself(), "Permit.registerItself");
}

engine::Routine Permit::registerItself() {
    // PermitController::InitializeData() waits two frames to let this step finish; a longer wait
    // here would leave permits out of the load.
    co_await engine::nextFrame();
    // The permits live inside the permit template, whose root carries the controller.
    PermitController* pc = object().getComponentInParent<PermitController>();
    if (!pc) pc = MainController::permitController.get();
    if (!pc) {
        engine::log::error("permit \"" + object().name +
                           "\": there is no permit controller to register with");
        co_return;
    }
    // Remembered so that onDestroy() leaves the controller actually joined, even if the global
    // slot has changed since.
    controller_.reset(pc);
    pc->registerPermit(this);
    // PermitController::PermitDependency() tells permits apart by this name.
    name = object().name;
}

void Permit::onDestroy() {
    // The reference is empty when the permit is destroyed before it registered, and there is then
    // nothing to undo.
    if (PermitController* pc = controller_.get()) pc->unregisterPermit(this);
}

void Permit::setState(const PermitSaveData& entry) {
    // A saved `none` carries no decision, so the state set in the template stays.
    if (entry.state != PermitState::none) state = entry.state;
    novelty = entry.novelty;
}

bool Permit::getAssetsBundleAvailablility() const {
    return getAssetsBundleAvailablility(MainController::allAssetManager.get());
}

bool Permit::getAssetsBundleAvailablility(const AllAssetManager* catalogue) const {
    return everyEntry(assetBundleId, catalogue, [](const AssetBundleClass& e) { return e.isUsableNow(); });
}

bool Permit::getBundleAvailablility() const {
    return getBundleAvailablility(MainController::allAssetManager.get());
}

bool Permit::getBundleAvailablility(const AllAssetManager* catalogue) const {
    return everyEntry(assetBundleId, catalogue,
                      [](const AssetBundleClass& e) { return e.downloadState == DownloadState::built_in; });
}
