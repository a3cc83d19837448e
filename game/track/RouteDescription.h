#pragma once
// The compact description of a route's track network, as authored in JSON:
//
//   { "format": 1, "id": 1, "name": "Valley Line",
//     "stations": [{"id": 1, "name": "Aldenbrück"}, ...],
//     "tracks":   [{"name": "Valley Main", "points": [[x, y, z], ...]},
//                  {"name": "Kirchwald Loop",
//                   "parallel": {"track": "Valley Main", "from": 3850, "to": 4450, "offset": 5}}],
//     "switches": [{"name": "Kirchwald West", "switched": false, "via": [[x, y, z], ...],
//                   "ends": [{"track": "Valley Main", "at": 3900, "enter": "forward", "force": false},
//                            {"track": "Kirchwald Loop", "at": 110, "enter": "backward"}]}],
//     "platforms": [{"station": 2, "platform": 1, "track": "Valley Main", "type": "passenger",
//                    "side": "left", "stops": [{"at": 4050, "direction": "backward"},
//                                              {"at": 4250, "direction": "forward"}]}],
//     "signals":  [{"track": "Valley Main", "at": 4260, "direction": "forward"}],
//     "boards":   [{"track": "Valley Main", "at": 10, "forward": 40, "backward": -10}],
//     "scenery":  [{"station": 2, "name": "Kirchwald station", "track": "Valley Main", "at": 4150,
//                   "layers": [["Scenery/PlatformBuilding"], ["Scenery/PlatformLamps"], [], []]}],
//     "structures": [{"kind": "bridge", "name": "Aue Viaduct", "track": "Valley Main",
//                     "from": 1200, "to": 1420}] }
//
// Positions are distances along the named track: "at" from its start or "fromEnd" from its end.
// A parallel track follows another track between two of its positions at a lateral offset (positive
// to the right of its forward direction), optionally ramping to "offsetEnd" and running "reverse".
// A switch end's "enter" is the travel direction along its track in which a train takes the
// connecting track there; without "via" points the connecting track leaves each end along its track.
// Platform "side" is the side of the track seen in its forward direction; a backward stop point gets
// the other side. Names left out are made up: stop points "<station> P<n> F|B", signals
// "Signal001"..., boards "Board001"....
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/EnumNames.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackItem.h"

// A route description that cannot be read; the text names the place in the description.
class RouteFormatError : public std::runtime_error {
  public:
    explicit RouteFormatError(const std::string& what) : std::runtime_error(what) {}
};

// A broken rule of a route: the object that breaks it, the rule, and what was found.
struct RouteError {
    std::string object;
    std::string rule;
    std::string detail;

    std::string text() const { return object + ": " + rule + (detail.empty() ? "" : " (" + detail + ")"); }
    bool operator==(const RouteError&) const = default;
};

// A description whose content cannot be built (an unknown track, a position off its track).
class RouteBuildError : public RouteFormatError {
  public:
    explicit RouteBuildError(RouteError error) : RouteFormatError(error.text()), error_(std::move(error)) {}
    const RouteError& error() const { return error_; }

  private:
    RouteError error_;
};

struct RoutePosition {
    float value = 0.0f;
    bool fromEnd = false;
    float resolve(float trackLength) const { return fromEnd ? trackLength - value : value; }
};

struct RouteStation {
    int id = 0;
    std::string name;
};

struct RouteParallel {
    std::string track;
    RoutePosition from;
    RoutePosition to;
    float offset = 0.0f;
    std::optional<float> offsetEnd;
    float step = 50.0f;
    bool reverse = false;
};

struct RouteTrack {
    std::string name;
    std::vector<glm::vec3> points;
    std::optional<RouteParallel> parallel;
};

struct RouteSwitchEnd {
    std::string track;
    RoutePosition at;
    Direction enter = Direction::forward;
    bool force = false;
};

struct RouteSwitch {
    std::string name;
    std::array<RouteSwitchEnd, 2> ends;
    std::vector<glm::vec3> via;
    bool switched = false;
};

struct RouteStop {
    std::string name;
    RoutePosition at;
    Direction direction = Direction::forward;
};

struct RoutePlatform {
    int station = 0;
    int platform = 0;
    std::string track;
    PlatformType type = PlatformType::passenger;
    PlatFormPosition side = PlatFormPosition::right;
    std::vector<RouteStop> stops;
};

struct RouteSignal {
    std::string name;
    std::string track;
    RoutePosition at;
    Direction direction = Direction::forward;
};

struct RouteBoard {
    std::string name;
    std::string track;
    RoutePosition at;
    std::array<int, 2> speedlimit{0, 0};  // slot 0 forward, slot 1 backward
};

struct RouteScenery {
    int station = 0;
    std::string name;
    std::string track;
    RoutePosition at;
    std::array<std::vector<std::string>, 4> layers;  // detail layers 0 to 3: prefab paths
};

// A bridge or a tunnel: where the line runs over a valley or through a hill, between two positions
// of one track.
ENGINE_ENUM(RouteStructureKind, bridge, tunnel);

struct RouteStructure {
    RouteStructureKind kind = RouteStructureKind::bridge;
    std::string name;
    std::string track;
    RoutePosition from;
    RoutePosition to;
};

struct RouteDescription {
    int id = 0;
    std::string name;
    std::vector<RouteStation> stations;
    std::vector<RouteTrack> tracks;
    std::vector<RouteSwitch> switches;
    std::vector<RoutePlatform> platforms;
    std::vector<RouteSignal> signals;
    std::vector<RouteBoard> boards;
    std::vector<RouteScenery> scenery;
    std::vector<RouteStructure> structures;

    // The most a description may hold: elements in any one list, and bytes of text.
    static constexpr std::size_t maxListElements = 250'000;
    static constexpr std::size_t maxTextBytes = std::size_t{128} << 20;

    // Reads a description; throws RouteFormatError naming the faulty place.
    static RouteDescription parse(const std::string& jsonText);
    static RouteDescription load(const std::string& path);
    std::string toJson() const;

    const RouteStation* station(int stationId) const;
    const RouteTrack* track(const std::string& trackName) const;

    // The names given where the description leaves them out: "<prefix>001" for the first signal
    // or board of the list, and "<station> P<platform> F|B" for a stop point.
    static std::string numberedName(const char* prefix, std::size_t index);
    std::string stopName(const RoutePlatform& platform, Direction direction) const;
};
