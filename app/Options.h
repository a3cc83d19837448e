#pragma once
// Command-line options of the velmora program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Beyond these a run would, for every purpose, never end.
constexpr long long kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second
constexpr double kMaxMinutes = 100'000;        // about 69 days of game time

struct Options {
    bool headless = false;
    bool developer = false;
    std::string dataDir;
    std::string inputFile;  // an input script to play (--input FILE)
    std::uint32_t seed = 0;
    long long frames = -1;    // stop after this many frames (-1: no limit)
    double gameMinutes = -1;  // stop after this much game time (-1: no limit)
    long long drawFrom = 0;   // in a window, the scene is drawn from this frame on (--draw-from N)
    bool help = false;
    bool list = false;              // print the catalogue's ids and exit (--list)
    std::vector<std::string> rest;  // options later features take out (e.g. --drive)
};

// Parses argv; returns an error text for a malformed option (a missing value, a number that is not
// finite or beyond its limit).
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);
// Once every feature has taken its options out of `rest`: an error text naming what is left, so a
// mistyped option stops the program instead of being ignored.
std::optional<std::string> checkNothingLeft(const Options& options);
std::string usage();

}  // namespace app
