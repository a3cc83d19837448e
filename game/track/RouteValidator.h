#pragma once
// Rejects a route network that breaks what the track network and the trains rely on, naming the
// object and the rule.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"

// The figures the rules are measured against.
// The measures the rules are checked with; each must be a finite number above 0.
struct RouteRules {
    float longestTrain = 180.0f;    // from the locomotive point to the last coach point
    float largestPointGap = 25.0f;  // the longest vehicle: the largest gap between two points of a train
    float topSpeed = 300.0f;        // internal speed units (×0.205 gives track units per second)
    float longestFrame = 0.1f;      // seconds

    bool sound() const;
    // A frame's travel at top speed.
    float frameTravel() const { return topSpeed * 0.205f * longestFrame; }
};

class RouteValidator {
  public:
    // The rules, as they appear in errors.
    static constexpr const char* kUniqueNames = "names must be unique";
    static constexpr const char* kSwitchHierarchy =
        "a switch's only active descendants are its control points";
    static constexpr const char* kSwitchGeometry = "a switch leads from each end in its entry direction";
    static constexpr const char* kPlatformPair =
        "a platform has two stop points facing opposite ways on one track";
    static constexpr const char* kStandingTrain = "no switch end under a standing train at a platform";
    static constexpr const char* kBufferStop = "a buffer-stop board before every track end";
    static constexpr const char* kItemSpacing = "items farther apart than a frame's travel at top speed";
    static constexpr const char* kConnectorLength =
        "connecting tracks longer than the largest gap between two points of a train";
    static constexpr const char* kReachability = "every stop point reaches some other stop point";
    static constexpr const char* kKnownStation = "platforms belong to a listed station";
    static constexpr const char* kUniqueStations = "station ids must be unique";
    static constexpr const char* kReadable = "a readable route description";

    // Builds the description in a scratch world and checks it; empty when the route is sound.
    static std::vector<RouteError> validate(const RouteDescription& route, const RouteRules& rules = {});
    static std::vector<RouteError> validateFile(const std::string& path, const RouteRules& rules = {});
    static std::vector<RouteError> validateJson(const std::string& jsonText, const RouteRules& rules = {});

    // Checks a network already in a scene (built, or loaded from a package). Registers it at once
    // when it is not registered yet (see RouteBuilder::connect), which the scene's own start-up
    // then finds done.
    static std::vector<RouteError> validateScene(const std::vector<engine::Object*>& roots,
                                                 const RouteRules& rules = {});
};
