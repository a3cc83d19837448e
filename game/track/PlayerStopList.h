#pragma once
// The player's stop list as the path planner reads it from the scenario record (Game::gameData):
// the last station of the planned route and the next station to stop at. Kept apart from the
// planner so that the planner's path records and the saved records stay in separate units.
struct PlayerStopList {
    int last_station_in_route = 0;  // AllAssetManager::getLastStationIDinRouteNew of the stop list
    int next_station = 0;  // StationList[k]: k = 1 with two or more stops unless stop 0 changes route

    // False (and nothing read) without a scenario record or a catalogue.
    static bool read(PlayerStopList& out);
};
