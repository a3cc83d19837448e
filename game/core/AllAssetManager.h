#pragma once
// The content catalogue: the five info objects (one per content kind) with their items, the lookup
// of an entry by id, and the route queries over the station graph of the route info object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/GameData.h"

class Routeinfo;

class AllAssetManager : public engine::Component {
    ENGINE_COMPONENT(AllAssetManager)

    // Raised with a content id and its download count, by the download-count query.
    engine::Event<int, int> DownloadCountEvent;
    // Child i carries the entry of the info package of kind i.
    engine::Ref<engine::Object> gameInfo;
    // The info object of each kind, indexed by AssetBundleType.
    std::vector<engine::Ref<engine::Object>> Infos;
    std::vector<std::string> serverLinks;       // the content mirrors' base links, primary first
    std::vector<RouteInfoMenu> CityList_Route;  // result of the route search between two stations
    int count = 0;

    template <class V>
    void fields(V& v) {
        v("gameInfo", gameInfo);
        v("Infos", Infos);
        v("serverLinks", serverLinks);
        v("count", count);
    }

    // Registers the catalogue's component classes for prefab data (also done at start-up).
    static void registerTypes();

    // --- catalogue
    // The entry with this id: the first in kind order, then child order; null when none has it.
    AssetBundleClass* GetAssetFromID(int id) const;
    // Every entry, in kind order, then child order.
    std::vector<AssetBundleClass*> entries() const;

    // --- download counter
    // Reports one download of an entry: a form post of `id` and `Count` (1) to the web services'
    // counter; waits until the request is done. The reply and any error are ignored.
    engine::Routine SetDownloads(int id);
    // The component of an info object; null while that slot is empty.
    template <class T>
    T* info(AssetBundleType kind) const {
        auto i = static_cast<std::size_t>(kind);
        engine::Object* o = i < Infos.size() ? Infos[i].get() : nullptr;
        return o ? o->getComponent<T>() : nullptr;
    }
    Routeinfo* routeInfo() const;
    // The kind record on the object of the entry with this id; null when either is missing.
    template <class T>
    T* GetRecordFromID(int id) const {
        AssetBundleClass* entry = GetAssetFromID(id);
        return entry ? entry->getComponent<T>() : nullptr;
    }

    // --- stored packages (through the content package store's file rules)
    // Deletes the entry's package file.
    void deleteIndividualAssets(const AssetBundleClass& entry) const;
    // Deletes the stored files of every entry in the game-info object's hierarchy (the info
    // packages), then the stored game-info package itself.
    void deleteAllInfos() const;
    // The same for the hierarchies of the five info objects (every downloadable entry), then for
    // the game-info object's hierarchy and the game-info package.
    void deleteAllAssets() const;

    // --- station graph
    CityClass* GetCityClassFromID(int id) const;
    // The stations one leg away on that side (through a junction: its other branches).
    std::vector<CityClass*> GetNextCities(const CityClass* node) const;
    std::vector<CityClass*> GetPreviousCities(const CityClass* node) const;
    // Fills CityList_Route with the routes from one station to the other (forward first).
    void ToandFrom(int fromId, int toId);
    // The recursive step of ToandFrom: every route from `root` that reaches `dest` is added.
    void TraverseTravelCity(CityClass* root, CityClass* dest, bool forward, RouteInfoMenu route);
    // The stations of the first route between two stations, both ends included; empty when none.
    std::vector<CityClass*> GetInBetweenCityClass(int from, int to);
    std::vector<int> GetInBetweenCityClassId(int from, int to);
    // Adds to `list` every station reachable from `root` through available nodes.
    void Traverse(CityClass* root, std::vector<CityClass*>& list) const;

    // --- stop lists
    std::vector<StationListClass>& UpdateCityStateRouteChange(std::vector<StationListClass>& stops) const;
    std::vector<StationListClass>& UpdateCityStateRotate(std::vector<StationListClass>& stops) const;
    int getLastStationIDinRoute(const std::vector<int>& stationIds, int route) const;
    int getLastStationIDinRoute(const std::vector<CityClass*>& nodes, int route) const;
    int getLastStationIDinRouteNew(const std::vector<StationListClass>& stops, int route) const;

    // --- stations of a route
    std::vector<CityClass*> GetCityClassesFromRouteId(int routeId, bool spawnOnly) const;
    std::vector<engine::Object*> GetCityClassesFromAssetId(int id) const;

    // --- timetable and distance
    // Rebuilds the scenario's timerData from its StationList: one entry per stop, in minutes.
    void TraverseTimeTravelCity() const;
    void TraverseTimeTravelCity(GameData& scenario) const;
    // The distance along a list of stations; a whole number from 970 to 1499 when it comes to 0.
    float TraverseTimeTravelCity(const std::vector<CityClass*>& stations) const;

  private:
    using Seen = std::vector<const CityClass*>;
    void TraverseTravelCity(CityClass* root, CityClass* dest, bool forward, RouteInfoMenu route, Seen seen);
    void Traverse(CityClass* root, std::vector<CityClass*>& list, Seen& passed) const;
};
