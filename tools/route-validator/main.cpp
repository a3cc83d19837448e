// route-validator: checks route descriptions and prints what their stop points reach.
//
//   route-validator [--table] [--rules LONGEST_TRAIN,LARGEST_GAP,TOP_SPEED,LONGEST_FRAME] FILE...
//
// Exit status 0 when every file is sound, 1 when any breaks a rule, 2 on wrong usage.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteValidator.h"

namespace {

// Builds the route in a world of its own, so nothing carries over from one file to the next. The
// world is declared first because locals are destroyed in reverse order: it outlives the network
// and the finder. The stop points' targets are read only after connect has run on the network.
void printTable(const RouteDescription& route) {
    engine::World world;
    RouteBuildOptions options;
    options.signalModels = false;
    BuiltRoute built = RouteBuilder::build(route, nullptr, options);
    PathFinder finder;
    RouteBuilder::connect(built.network, nullptr, finder);
    std::printf("  %zu main tracks, %zu switches, %zu items, %zu stop points\n", built.network.tracks.size(),
                built.network.switches.size(), built.network.items.size(), built.network.stopPoints.size());
    for (TrackType* t : built.network.tracks)
        std::printf("  track %-28s length %9.1f  items %zu\n", t->object().name.c_str(), t->track->length(),
                    t->track_items.size());
    for (PlatformController* p : built.network.stopPoints) {
        std::string targets;
        // The separator goes before each name except the first, so A and B give "A, B" and no
        // targets give "[]".
        for (const auto& t : p->possible_targets) targets += (targets.empty() ? "" : ", ") + t->object().name;
        std::string ids;
        for (int id : p->possible_targets_ids) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        std::printf("  %-22s at %8.1f  -> [%s]  ids [%s]\n", p->object().name.c_str(),
                    p->trackItem()->track_position, targets.c_str(), ids.c_str());
    }
}

// Four finite numbers above 0, separated by commas, and nothing else.
bool parseRules(const char* text, RouteRules& rules) {
    float v[4];
    int used = 0;
    // %n stores how many characters were read and is not counted in the result, so a full match is
    // 4. "400,20,80,0.1" sets used to 13, where the string ends; "1,2,3,4x" stops at 7, on the x,
    // and is refused. The count is looked at only after all four numbers matched.
    if (std::sscanf(text, "%f,%f,%f,%f%n", &v[0], &v[1], &v[2], &v[3], &used) != 4 || text[used] != '\0')
        return false;
    // Filled separately so that the caller's rules stay untouched on failure. %f also accepts
    // "inf" and "nan", which leaves the range check to sound().
    RouteRules parsed;
    parsed.longestTrain = v[0];
    parsed.largestPointGap = v[1];
    parsed.topSpeed = v[2];
    parsed.longestFrame = v[3];
    if (!parsed.sound()) return false;
    rules = parsed;
    return true;
}

const char* kUsage =
    "usage: route-validator [--table] [--rules LONGEST_TRAIN,LARGEST_GAP,TOP_SPEED,LONGEST_FRAME] FILE...\n"
    "  --table   also print the tracks, the stop points and what each reaches\n"
    "  --rules   the measures the route is checked against (metres, metres, km/h, seconds)\n";

int misuse(const std::string& problem) {
    std::fprintf(stderr, "route-validator: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

}  // namespace

// All arguments are read before the first file is checked, so --rules applies even to files named
// before it, and the last --rules wins.
int main(int argc, char** argv) {
    bool table = false;
    RouteRules rules;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--table") == 0) {
            table = true;
        } else if (std::strcmp(argv[i], "--rules") == 0 && i + 1 < argc) {
            // The increment consumes the value, so it is not taken for a file name on the next
            // turn.
            if (!parseRules(argv[++i], rules)) {
                std::fprintf(stderr,
                             "route-validator: --rules wants four numbers above 0 separated by commas\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--rules") == 0) {
            return misuse("--rules wants a value");
        } else if (argv[i][0] == '-') {
            return misuse(std::string("unknown option ") + argv[i]);
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) return misuse("no route file to check");
    engine::log::setEcho(false);
    int broken = 0;
    for (const std::string& file : files) {
        std::vector<RouteError> errors = RouteValidator::validateFile(file, rules);
        if (errors.empty()) {
            std::printf("%s: sound\n", file.c_str());
        } else {
            // Counts files, not errors: three errors in one file print three lines but add 1.
            ++broken;
            for (const RouteError& e : errors) std::printf("%s: %s\n", file.c_str(), e.text().c_str());
        }
        if (table) {
            // The table is attempted for broken files too. A format error here replaces it with a
            // note, leaves the exit status alone and lets the next file run.
            try {
                printTable(RouteDescription::load(file));
            } catch (const RouteFormatError& e) {
                std::printf("  (no table: %s)\n", e.what());
            }
        }
    }
    // The count is reduced to 0 or 1, since two broken files would otherwise return 2, the status
    // for wrong usage.
    return broken ? 1 : 0;
}
