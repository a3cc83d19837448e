// spline-placement: lays one track of a route description beside another, and ramps its heights.
//
//   spline-placement ROUTE.json SOURCE RESULT [--offset D] [--ramp MIN MAX START END] [--output FILE]
//
// Control point i of the track RESULT moves to control point i of the track SOURCE (as the route
// builds it, so SOURCE may be a parallel track) plus D (default 5) to SOURCE's right there. With
// --ramp, RESULT's point heights then rise from MIN to MAX between point indices START and END (END
// is the first point at MAX). RESULT keeps its number of points and becomes a track of its own points.
// The route description goes to FILE (written atomically) or to standard output.
//
// The placed route is checked as route-validator checks it; a placement it would refuse is
// reported and nothing is written. Exit status 0 when the track was placed, 1 when the route or the
// tracks do not allow it, 2 on wrong usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"
#include "game/track/SplineItemPlacement.h"

namespace {

struct Options {
    std::string route;
    std::string source;
    std::string result;
    float offset = 5.0f;
    bool ramp = false;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    int startPoint = 0;
    int endPoint = 0;
    std::string output;
};

const char* kUsage =
    "usage: spline-placement ROUTE.json SOURCE RESULT [--offset D] [--ramp MIN MAX START END] [--output "
    "FILE]\n"
    "  --offset D                  metres to SOURCE's right (default 5)\n"
    "  --ramp MIN MAX START END    heights rising from MIN to MAX between point indices START and END\n"
    "  --output FILE               write the route there (default: standard output)\n";

// What was wrong with the command line, or nothing for --help.
struct Misuse {
    std::string problem;
};

bool number(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && *end == '\0' && end != text;
}

bool integer(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || end == text || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

std::variant<Options, Misuse> parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Misuse{};
        if (arg == "--offset") {
            if (i + 1 >= argc || !number(argv[++i], o.offset))
                return Misuse{"--offset wants a number of metres"};
        } else if (arg == "--ramp") {
            o.ramp = true;
            if (i + 4 >= argc || !number(argv[i + 1], o.minHeight) || !number(argv[i + 2], o.maxHeight) ||
                !integer(argv[i + 3], o.startPoint) || !integer(argv[i + 4], o.endPoint))
                return Misuse{"--ramp wants two heights and two point indices"};
            i += 4;
        } else if (arg == "--output") {
            if (i + 1 >= argc) return Misuse{"--output wants a file"};
            o.output = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Misuse{"unknown option " + arg};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3)
        return Misuse{"wants a route file and two track names, not " + std::to_string(positional.size()) +
                      " names"};
    o.route = positional[0];
    o.source = positional[1];
    o.result = positional[2];
    return o;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "spline-placement: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::variant<Options, Misuse> parsed = parse(argc, argv);
    if (const Misuse* misuse = std::get_if<Misuse>(&parsed)) {
        if (misuse->problem.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "spline-placement: %s\n%s", misuse->problem.c_str(), kUsage);
        return 2;
    }
    const Options& o = std::get<Options>(parsed);

    RouteDescription route;
    try {
        route = RouteDescription::load(o.route);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    RouteTrack* resultTrack = nullptr;
    for (RouteTrack& t : route.tracks)
        if (t.name == o.result) resultTrack = &t;
    if (!resultTrack) return fail("the route has no track '" + o.result + "'");
    if (resultTrack->points.empty())
        return fail("the track '" + o.result + "' has no points of its own to move (a parallel track)");
    if (!route.track(o.source)) return fail("the route has no track '" + o.source + "'");
    if (o.source == o.result) return fail("the source and the result must be two tracks");

    engine::World world;
    engine::LogCapture log;
    engine::log::setEcho(false);
    BuiltRoute built;
    try {
        RouteBuildOptions buildOptions;
        buildOptions.signalModels = false;
        built = RouteBuilder::build(route, nullptr, buildOptions);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    TrackType* source = built.network.track(o.source);
    if (!source || !source->track) return fail("the track '" + o.source + "' was not built");

    // The result as the tool sees it: a spline whose control points are its children.
    engine::Object* resultObject = engine::createObject(o.result + " (placed)");
    for (std::size_t i = 0; i < resultTrack->points.size(); ++i)
        engine::createObject("P" + std::to_string(i), resultObject)
            ->transform.setPosition(resultTrack->points[i]);
    auto* resultSpline = resultObject->addComponent<engine::Spline>();
    resultSpline->setPointsFromChildren(true);

    auto* tool = engine::createObject("SplineItemPlacement")->addComponent<SplineItemPlacement>();
    tool->sourceSpline.reset(source->track.get());
    tool->resultSpline.reset(resultSpline);
    tool->temp.reset(engine::createObject("Follower")->addComponent<engine::SplineController>());
    tool->ofset = o.offset;
    tool->setObjects();
    world.runFrames(2);
    if (o.ramp) {
        tool->minHeight = o.minHeight;
        tool->maxHeight = o.maxHeight;
        tool->startPoint = o.startPoint;
        tool->endPoint = o.endPoint;
        tool->setHeight();
        world.runFrames(2);
    }
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) return fail(line.text);

    resultTrack->points.clear();
    for (engine::Object* p : resultObject->children()) resultTrack->points.push_back(p->transform.position());
    resultTrack->parallel.reset();

    // A placement the route validator would refuse is no placement: nothing is written.
    std::vector<RouteError> errors = RouteValidator::validate(route);
    if (!errors.empty()) {
        std::string problems;
        for (const RouteError& e : errors) problems += "\n  " + e.text();
        return fail("the placed track breaks the route's rules, nothing written:" + problems);
    }

    const std::string text = route.toJson();
    if (o.output.empty()) {
        std::fputs(text.c_str(), stdout);
        if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
        return 0;
    }
    engine::Status written = engine::Files::writeAtomic(o.output, text);
    if (!written) return fail("cannot write " + o.output + ": " + written.error());
    std::fprintf(stderr, "spline-placement: placed %zu points of '%s' beside '%s' into %s\n",
                 resultTrack->points.size(), o.result.c_str(), o.source.c_str(), o.output.c_str());
    return 0;
}
