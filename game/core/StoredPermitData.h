#pragma once
// The permit save list, saved as the record "PermitData": per permit its state and novelty.
#include <vector>

#include "game/core/PermitTypes.h"
#include "game/core/SerializationCorvantis.h"

class PermitController;

// One entry of the save list.
struct PermitSaveData {
    int permit_id = 0;
    PermitState state = PermitState::dependent;
    int novelty = 0;

    PermitSaveData() = default;
    // An entry for a permit id and a state; the novelty is the registered permit's at this moment
    // (0 when no permit has the id).
    PermitSaveData(int permitId, PermitState permitState, const PermitController& controller);

    template <class V>
    void fields(V& v) {
        v("permit_id", permit_id);
        v("state", state);
        v("novelty", novelty);
    }
};

class StoredPermitData : public SerializationCorvantis {
  public:
    std::vector<PermitSaveData> allPermitState;  // in the order the entries were appended

    template <class V>
    void fields(V& v) {
        v("allPermitState", allPermitState);
    }

    // The operations work on the permits of a controller, in the order of its list; none of them
    // writes the file.
    // Appends an entry for every permit that has none yet (level-0 permits become purchased and,
    // with `countOwned`, are counted in the profile as given).
    void GetPermitState(PermitController& controller, bool countOwned = true);
    // Sets the state of that permit's entries and applies the list again.
    void ChangeState(PermitController& controller, int permitId, PermitState permitState);
    // Applies every entry to its permit; the later of two entries with the same id wins.
    void SetAllPermitStateFromSaveData(PermitController& controller);
    // Copies that permit's current novelty into its entries.
    void UpdateNovelty(const PermitController& controller, int permitId);

    // The same on the app's permit controller (MainController::permitController).
    void GetPermitState();
    void ChangeState(int permitId, PermitState permitState);
    void SetAllPermitStateFromSaveData();
    void UpdateNovelty(int permitId);

    bool hasEntry(int permitId) const;

    // Registers the record classes with the record codec.
    static void registerRecords();
};
