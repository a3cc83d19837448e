#pragma once
// Building blocks for describing a single-track line along one main track: termini with two stub
// platforms, stations with a passing loop, junctions with a stub branch, block signals and the
// line's speed-limit boards. The generated lines of the benchmarks and tests use them.
#include <optional>
#include <string>

#include "game/track/RouteDescription.h"

class RouteLayout {
  public:
    // Line speed and the limits through a station's switches and a terminus throat.
    int lineSpeed = 120;
    int loopSpeed = 60;
    int terminusSpeed = 40;

    RouteLayout(RouteDescription& route, std::string mainTrack)
        : route_(route), main_(std::move(mainTrack)) {}

    // A terminus at the start of the main track: platform 1 on the main track (stop points at 50 and
    // 250), platform 2 on a stub track on `side` (+1 right, -1 left), joined at 350. Station centre 150.
    void terminusAtStart(int station, const std::string& name, float side = -1.0f);
    // A terminus at the end of the main track, the mirror of terminusAtStart (positions from the end).
    void terminusAtEnd(int station, const std::string& name, float side = -1.0f);
    // A station with a passing loop: platform 1 on the main track [at, at + 200], platform 2 on a
    // loop track on `side`; switches at at - 150 and at + 350. Station centre at + 100.
    void loopStation(int station, const std::string& name, float at, float side = 1.0f);
    // A junction: a switch at `at` for trains running forward onto a stub branch of 400 units, with a
    // signal 100 before it in each direction.
    void junction(const std::string& name, float at, float side = 1.0f);
    // One signal for both directions.
    void blockSignal(float at);

  private:
    // The stop points of one platform: the one for trains running backward, then the forward one.
    struct StopPair {
        RoutePosition backward;
        RoutePosition forward;
    };

    // A track alongside the main track between two of its positions.
    void parallelTrack(const std::string& track, RoutePosition from, RoutePosition to, float offset,
                       std::optional<float> offsetEnd = {});
    void connect(const std::string& name, RouteSwitchEnd end0, RouteSwitchEnd end1);
    // Platform 1 on the main track and platform 2 on `other`, each on the side away from the other
    // track (`other` lies on `side` of the main track).
    void platformPair(int station, const std::string& other, float side, StopPair onMain, StopPair onOther);
    void board(const std::string& track, RoutePosition at, int forward, int backward);
    void signal(const std::string& track, RoutePosition at, Direction d);
    void stop(RoutePlatform& p, RoutePosition at, Direction d);
    static RoutePosition at(float v) { return {v, false}; }
    static RoutePosition fromEnd(float v) { return {v, true}; }

    RouteDescription& route_;
    std::string main_;
};

class RouteGenerator {
  public:
    // A straight line of `stations` stations (ids 1..n) `leg` units apart: termini at both ends and a
    // passing loop at every other station, a block signal halfway along every leg of 4,000 or more.
    static RouteDescription loopLine(int stations, float leg = 4000.0f);
    // `lines` such lines side by side, 100 units apart and not joined; line l has the stations
    // l x stations + 1 onwards.
    static RouteDescription parallelLines(int lines, int stations, float leg = 4000.0f);
};
