/*
 * Turns the command line into an Options record in one pass from left to right. Arguments it knows
 * are stored as they are met, so a repeated option keeps its last value, and the first malformed
 * one ends the pass with an error text. Arguments it does not know collect in `rest`, from which
 * later readers take theirs. The check for leftovers has to come after those readers, or it would
 * refuse their options.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {
// The whole text must be the number: for "600s" from_chars stops at the "s", `ptr` is not `end`
// and the result is false, though `out` already holds 600. A leading space or plus sign fails as
// well.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>) {
        // NaN compares false with both ends of a range, so the callers' limit checks alone would
        // let it through.
        if (!std::isfinite(out)) return false;  // "nan", "inf"
    }
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string usage() {
    return "usage: velmora [--headless] [--data-dir DIR] [--seed N] [--frames N] [--minutes M]\n"
           "               [--developer] [--screenshot FILE] [--draw-from N] [--input FILE] [--list]\n"
           "               [--drive [ROUTE:FROM:TO] [--loco ID] [--coach ID] [--weather NAME] [--hour H]\n"
           "                [--objectives FILE]]\n"
           "  --headless     run without a window (the default when there is no display)\n"
           "  --data-dir DIR folder for saved records and settings (default: $XDG_DATA_HOME/velmora)\n"
           "  --seed N       seed of the random generator\n"
           "  --frames N     stop after N frames (headless, without --frames or --minutes: 10 s, an\n"
           "                 --input script to its last event and a drive to its 2 minutes)\n"
           "  --minutes M    stop after M minutes of game time\n"
           "  --developer    enable developer keys and panels (and, in a window, the overview camera:\n"
           "                 F2 free look, right drag to turn, wheel to zoom, F3 to frame the scene)\n"
           "  --screenshot FILE  (in a window) write a PNG of the last frame and exit\n"
           "  --draw-from N  (in a window) draw from frame N on only, so that a long\n"
           "                 screenshot run spends no time drawing frames it does not keep\n"
           "  --input FILE   play an input script, one event a line (\"<frame> press W\",\n"
           "                 \"<frame> release W\", \"<frame> click X Y\", '#' starts a comment)\n"
           "  --list         print the routes with their stations, the locomotives and the coach sets\n"
           "                 with the ids --drive, --loco and --coach take, and exit\n";
}

std::optional<std::string> parseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Stepping `i` here keeps the loop from reading the value again as an option: with
        // "--frames 600" at 1 and 2, the loop goes on at 3.
        auto value = [&](std::string& v) -> bool {
            // A value that looks like an option is the next option, not this one's value: a folder
            // named "--headless" is never what was meant.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--developer") {
            out.developer = true;
        } else if (arg == "--list") {
            out.list = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--data-dir") {
            // An empty name is refused because an empty `dataDir` stands for the option not being
            // given.
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg == "--input") {
            if (!value(out.inputFile) || out.inputFile.empty()) return "--input needs a file";
        } else if (arg == "--seed") {
            // The field's type sets the range: -1 and 4294967296 both fail to parse as a 32-bit
            // unsigned number.
            if (!value(v) || !parseNumber(v, out.seed)) return "--seed needs a whole number";
        } else if (arg == "--frames") {
            // "-1" has a single dash, so it is taken as a value and refused here; a stored -1 can
            // only be the default, no limit.
            if (!value(v) || !parseNumber(v, out.frames) || out.frames < 0 || out.frames > kMaxFrames)
                return "--frames needs a count from 0 to " + std::to_string(kMaxFrames);
        } else if (arg == "--draw-from") {
            if (!value(v) || !parseNumber(v, out.drawFrom) || out.drawFrom < 0 || out.drawFrom > kMaxFrames)
                return "--draw-from needs a frame number";
        } else if (arg == "--minutes") {
            if (!value(v) || !parseNumber(v, out.gameMinutes) || out.gameMinutes < 0 ||
                out.gameMinutes > kMaxMinutes)
                return "--minutes needs a number of minutes from 0 to " +
                       std::to_string(static_cast<int>(kMaxMinutes));
        } else {
            // An unknown option's value follows it here as an entry of its own, and readers such
            // as the one for --screenshot rely on that order.
            out.rest.push_back(arg);
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkNothingLeft(const Options& options) {
    if (options.rest.empty()) return std::nullopt;
    const std::string& first = options.rest.front();
    return (first.starts_with("-") ? "unknown option " : "unexpected argument ") + first;
}

}  // namespace app
