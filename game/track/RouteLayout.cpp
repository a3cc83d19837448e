/*
 * Appends stations, side tracks, switches, platforms, boards and signals to a RouteDescription
 * held by reference, and lays whole generated lines from these pieces. The station builders turn
 * fixed distances into list entries through a few small helpers. The main track is not added by
 * RouteLayout: layLine puts it into the route before it calls the builders. Board and signal names
 * come from the current list sizes, so the order of the calls decides the numbering.
 */
#include "game/track/RouteLayout.h"

#include <algorithm>
#include <utility>

// The name is taken before the push, so the index is that of the new board. Lines that share one
// route keep counting in the same list and do not start again at 001.
void RouteLayout::board(const std::string& track, RoutePosition p, int forward, int backward) {
    RouteBoard b;
    b.name = RouteDescription::numberedName("Board", route_.boards.size());
    b.track = track;
    b.at = p;
    b.speedlimit = {forward, backward};
    route_.boards.push_back(b);
}

void RouteLayout::signal(const std::string& track, RoutePosition p, Direction d) {
    RouteSignal s;
    s.name = RouteDescription::numberedName("Signal", route_.signals.size());
    s.track = track;
    s.at = p;
    s.direction = d;
    route_.signals.push_back(s);
}

// The name is made from p's station and platform, so both must be set before this call. Both stop
// points must be in p before it goes into the route, because the list takes a copy.
void RouteLayout::stop(RoutePlatform& p, RoutePosition position, Direction d) {
    RouteStop s;
    s.name = route_.stopName(p, d);
    s.at = position;
    s.direction = d;
    p.stops.push_back(s);
}

// The track is not reversed, so positions on it grow the same way as on the main track, counted
// from where it begins. Without offsetEnd no ramp is asked for.
void RouteLayout::parallelTrack(const std::string& track, RoutePosition from, RoutePosition to, float offset,
                                std::optional<float> offsetEnd) {
    RouteTrack t;
    t.name = track;
    t.parallel = RouteParallel{main_, from, to, offset, offsetEnd, 50.0f, false};
    route_.tracks.push_back(t);
}

// No via points are set, so the connecting track leaves each end along its track. The callers here
// pass the main track as end 0 and the side track as end 1.
void RouteLayout::connect(const std::string& name, RouteSwitchEnd end0, RouteSwitchEnd end1) {
    RouteSwitch sw;
    sw.name = name;
    sw.ends[0] = std::move(end0);
    sw.ends[1] = std::move(end1);
    route_.switches.push_back(sw);
}

// With side +1 the other track lies to the right, so the main platform goes on the left and the
// other platform on the right. The tracks then run between the two platforms.
void RouteLayout::platformPair(int station, const std::string& other, float side, StopPair onMain,
                               StopPair onOther) {
    PlatFormPosition away = side > 0 ? PlatFormPosition::left : PlatFormPosition::right;
    PlatFormPosition awayOther = side > 0 ? PlatFormPosition::right : PlatFormPosition::left;
    RoutePlatform p1{station, 1, main_, PlatformType::passenger, away, {}};
    stop(p1, onMain.backward, Direction::backward);
    stop(p1, onMain.forward, Direction::forward);
    RoutePlatform p2{station, 2, other, PlatformType::passenger, awayOther, {}};
    stop(p2, onOther.backward, Direction::backward);
    stop(p2, onOther.forward, Direction::forward);
    route_.platforms.push_back(p1);
    route_.platforms.push_back(p2);
}

// The stub starts level with the main track, so equal positions lie side by side. A train running
// backward leaves the main track at 350 and joins the stub at 290, which gives the switch 60 units
// to cross over. That stays clear of the platforms at 50 to 250 and of the signals at 260.
void RouteLayout::terminusAtStart(int station, const std::string& name, float side) {
    route_.stations.push_back({station, name});
    std::string stub = name + " Stub";
    parallelTrack(stub, at(0), at(330), 5.0f * side);
    connect(name + " Throat", {main_, at(350), Direction::backward, false},
            {stub, at(290), Direction::forward, false});
    platformPair(station, stub, side, {at(50), at(250)}, {at(50), at(250)});

    board(main_, at(10), terminusSpeed, -10);
    board(stub, at(10), terminusSpeed, -10);
    board(stub, fromEnd(10), -10, terminusSpeed);
    board(main_, at(500), lineSpeed, terminusSpeed);
    signal(main_, at(260), Direction::forward);
    signal(stub, at(260), Direction::forward);
    signal(main_, at(450), Direction::backward);
}

// The stub begins 330 before the main track's end, so its position 40 lies 290 before the end.
// From the main switch at 350 before the end this leaves the same 60 units as at the other
// terminus. Forward and backward swap roles: the throat is entered running forward.
void RouteLayout::terminusAtEnd(int station, const std::string& name, float side) {
    route_.stations.push_back({station, name});
    std::string stub = name + " Stub";
    parallelTrack(stub, fromEnd(330), fromEnd(0), 5.0f * side);
    connect(name + " Throat", {main_, fromEnd(350), Direction::forward, false},
            {stub, at(40), Direction::backward, false});
    platformPair(station, stub, side, {fromEnd(250), fromEnd(50)}, {fromEnd(250), fromEnd(50)});

    board(main_, fromEnd(500), terminusSpeed, lineSpeed);
    board(stub, at(10), terminusSpeed, -10);
    board(stub, fromEnd(10), -10, terminusSpeed);
    board(main_, fromEnd(10), -10, terminusSpeed);
    signal(main_, fromEnd(450), Direction::forward);
    signal(main_, fromEnd(260), Direction::backward);
    signal(stub, fromEnd(260), Direction::backward);
}

// The loop begins at p - 200, so loop position 200 lies beside p and 400 beside p + 200, level
// with the main platform. Each switch spans 60 units: main p - 150 to loop 110 (beside p - 90),
// and main p + 350 to loop 490 (beside p + 290). The boards reach from p - 300 to p + 500, so the
// main track must cover that range.
void RouteLayout::loopStation(int station, const std::string& name, float p, float side) {
    route_.stations.push_back({station, name});
    std::string loop = name + " Loop";
    parallelTrack(loop, at(p - 200), at(p + 400), 5.0f * side);
    connect(name + " West", {main_, at(p - 150), Direction::forward, false},
            {loop, at(110), Direction::backward, false});
    connect(name + " East", {main_, at(p + 350), Direction::backward, false},
            {loop, at(490), Direction::forward, false});
    platformPair(station, loop, side, {at(p), at(p + 200)}, {at(200), at(400)});

    board(main_, at(p - 300), loopSpeed, lineSpeed);
    board(main_, at(p + 500), lineSpeed, loopSpeed);
    board(loop, at(10), terminusSpeed, -10);
    board(loop, fromEnd(10), -10, terminusSpeed);
    signal(main_, at(p - 10), Direction::backward);
    signal(main_, at(p + 210), Direction::forward);
    signal(loop, at(190), Direction::backward);
    signal(loop, at(410), Direction::forward);
}

// The branch ramps from 5 to 60 units off the main track over its 400 units. It also gets an entry
// in the stations list, with id -1, outside the ids that layLine hands out from 1 upwards.
void RouteLayout::junction(const std::string& name, float p, float side) {
    route_.stations.push_back({-1, name});
    std::string branch = name + " Branch";
    parallelTrack(branch, at(p), at(p + 400), 5.0f * side, 60.0f * side);
    connect(name, {main_, at(p), Direction::forward, false}, {branch, at(60), Direction::backward, false});
    board(branch, at(10), terminusSpeed, -10);
    board(branch, fromEnd(10), -10, terminusSpeed);
    signal(main_, at(p - 100), Direction::forward);
    signal(main_, at(p + 100), Direction::backward);
}

void RouteLayout::blockSignal(float p) {
    signal(main_, at(p), Direction::forward);
}

namespace {
// One straight line along the z axis at `x`: stations `firstId` onwards, named `prefix` and a number.
void layLine(RouteDescription& route, const std::string& track, float x, int firstId, int stations, float leg,
             const std::string& prefix) {
    // Station centres: 150, then every `leg`; the last terminus centre 150 before the end.
    const float lastCentre = 150.0f + leg * static_cast<float>(stations - 1);
    // With 3 stations and a leg of 4000 the centres are 150, 4150 and 8150, and the track is 8300
    // long.
    const float length = lastCentre + 150.0f;
    RouteTrack main;
    main.name = track;
    main.points = {{x, 0, 0}, {x, 0, length}};
    route.tracks.push_back(main);
    RouteLayout layout(route, track);
    auto name = [&](int i) { return prefix + std::to_string(i); };
    layout.terminusAtStart(firstId, name(1));
    for (int i = 2; i < stations; ++i) {
        float centre = 150.0f + leg * static_cast<float>(i - 1);
        // loopStation puts its centre 100 past the position it is given, hence the 100 taken off.
        // Even stations have their loop on the left, odd ones on the right.
        layout.loopStation(firstId + i - 1, name(i), centre - 100.0f, i % 2 ? 1.0f : -1.0f);
    }
    layout.terminusAtEnd(firstId + stations - 1, name(stations));
    // The signals stand midway between neighbouring centres: at 2150 and 6150 for 3 stations and a
    // leg of 4000.
    if (leg >= 4000.0f)
        for (int i = 1; i < stations; ++i) layout.blockSignal(150.0f + leg * (static_cast<float>(i) - 0.5f));
}
}  // namespace

RouteDescription RouteGenerator::loopLine(int stations, float leg) {
    RouteDescription route;
    route.id = 1000 + stations;
    route.name = "Generated line of " + std::to_string(stations) + " stations";
    layLine(route, "Main", 0.0f, 1, std::max(stations, 2), leg, "Station ");
    return route;
}

RouteDescription RouteGenerator::parallelLines(int lines, int stations, float leg) {
    RouteDescription route;
    route.id = 2000 + lines * 100 + stations;
    route.name = "Generated " + std::to_string(lines) + " lines of " + std::to_string(stations) + " stations";
    // layLine needs a terminus at each end, so two stations are the least. The count is raised
    // before the loop because it is also the step between the lines' station ids: with 3 stations
    // the second line starts at id 4.
    stations = std::max(stations, 2);
    for (int l = 0; l < lines; ++l) {
        const std::string line = "Line " + std::to_string(l + 1);
        layLine(route, line + " Main", 100.0f * static_cast<float>(l), 1 + l * stations, stations, leg,
                line + " Station ");
    }
    return route;
}
