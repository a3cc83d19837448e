/*
 * Builds the objects a permit test works on and hands them to the code under test through the
 * static fields of `MainController`. A test adds permits with `add`, links them with `needs`, and
 * then lets frames run with `registerPermits` or `load`, since the controller lists no permit
 * before that. Catalogue entries need `makeCatalogue` first. The save helpers look at two separate
 * places: the list the controller holds in memory and the record in the file.
 */
#pragma once
// A permit manager built in code, with a profile and a small catalogue, in a world with its own
// persistent folder.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SavedRecordFixture.h"
#include "engine/data/Files.h"
#include "game/core/AllAssetManager.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/PermitData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

struct PermitTest : SavedRecordTest {
    std::shared_ptr<PlayerData> profile = std::make_shared<PlayerData>();
    engine::Object* root = nullptr;
    PermitController* controller = nullptr;
    AllAssetManager* catalogue = nullptr;

    PermitTest() {
        MainController::playerdata = profile;
        root = world.createObject("PermitManager");
        controller = root->addComponent<PermitController>();
        MainController::permitController.reset(controller);
    }

    // The fields are filled after the component is attached but before a frame runs, so
    // registration sees them complete. `T` lets a test put another permit class in the same tree.
    template <class T = Permit>
    T* add(std::string name, int id, int level, PermitState state = PermitState::dependent, int gems = 0,
           int credit = 1, std::vector<int> assets = {}) {
        auto* p = world.createObject(std::move(name), root)->addComponent<T>();
        p->permitId = id;
        p->minimumDriverLevel = level;
        p->state = state;
        p->gems = gems;
        p->baseCreditValue = credit;
        p->assetBundleId = std::move(assets);
        return p;
    }
    // Appends to the prerequisites already there, so two calls add up.
    static void needs(Permit* p, std::initializer_list<Permit*> prerequisites) {
        for (Permit* q : prerequisites) p->dependency.emplace_back(q);
    }
    // The permits register one frame after they are made.
    void registerPermits() { world.runFrame(); }
    // Registers the permits and runs the whole load routine.
    void load(int isVersionChanged = 0) {
        // Starting the routine does not finish it: the frames below carry it on. A load that takes
        // more than five frames needs a larger number here.
        controller->startRoutine(controller->InitializeData(isVersionChanged), "InitializeData");
        world.runFrames(5);
    }

    // A catalogue with one info object per kind; entries are added with `entry`.
    void makeCatalogue() {
        engine::Object* o = world.createObject("AllAssetManager");
        catalogue = o->addComponent<AllAssetManager>();
        // `entry` uses the number of a kind as the index into `Infos`, so there must be one object
        // per kind, in the order of the enum.
        for (int i = 0; i < kInfoKindCount; ++i)
            catalogue->Infos.emplace_back(world.createObject("info" + std::to_string(i), o));
        MainController::allAssetManager.reset(catalogue);
    }
    // An entry; `onDevice` writes its package file.
    AssetBundleClass* entry(int id, AssetBundleType kind, DownloadState state, bool onDevice = false) {
        auto* e =
            world.createObject("entry" + std::to_string(id), catalogue->Infos[static_cast<int>(kind)].get())
                ->addComponent<AssetBundleClass>();
        e->id = id;
        e->assetType = kind;
        e->downloadState = state;
        // Both are set before `packagePath` is asked for, so that the file lands where this entry
        // looks for it.
        e->local_link = "test/";
        e->asset_name = "pkg" + std::to_string(id);
        if (onDevice) (void)engine::Files::writeAtomic(e->packagePath(), std::string_view("package"));
        return e;
    }

    static std::vector<int> ids(const std::vector<Permit*>& list) {
        std::vector<int> out;
        for (const Permit* p : list) out.push_back(p->permitId);
        return out;
    }
    std::vector<int> savedIds() const {
        std::vector<int> out;
        for (const auto& e : controller->storedPermitData.allPermitState) out.push_back(e.permit_id);
        return out;
    }
    // The save list in the file, or null.
    std::shared_ptr<StoredPermitData> savedFile() const {
        StoredPermitData::registerRecords();
        return SaveTextFile::LoadData<StoredPermitData>(SaveGameEnum::PermitData);
    }
    void writeSaved(const std::vector<PermitSaveData>& entries) const {
        // Registration comes before the file is touched, here and in `savedFile`, so a test may
        // call either of them first.
        StoredPermitData::registerRecords();
        StoredPermitData data;
        data.allPermitState = entries;
        // A fatal assertion returns only from the function it stands in, which must be void; the
        // calling test goes on after a failed write.
        ASSERT_TRUE(SaveTextFile::SaveData(SaveGameEnum::PermitData, data).ok());
    }
    static PermitSaveData saved(int id, PermitState state, int novelty = 0) {
        PermitSaveData e;
        e.permit_id = id;
        e.state = state;
        e.novelty = novelty;
        return e;
    }
};
