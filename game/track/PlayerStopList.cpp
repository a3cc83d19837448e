/*
 * Derives two station ids from the global scenario record and the asset catalogue, leaving `out`
 * untouched when either is absent.
 */
#include "game/track/PlayerStopList.h"

#include <cstddef>

#include "game/core/AllAssetManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"

bool PlayerStopList::read(PlayerStopList& out) {
    GameData* data = Game::gameData.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!data || !catalogue) return false;
    out.last_station_in_route = catalogue->getLastStationIDinRouteNew(data->StationList, data->route_id);
    const auto& stops = data->StationList;
    // An empty list also gives k = 0, which fails the bounds check below, so next_station keeps
    // its previous value.
    const std::size_t k = (stops.size() >= 2 && stops[0].stopState != StopState::change) ? 1 : 0;
    if (k < stops.size() && stops[k].city) out.next_station = stops[k].city->stationid;
    return true;
}
