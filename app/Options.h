#pragma once
// Command-line options of the velmora program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool developer = false;
    std::string dataDir;
    std::string inputFile;  // an input script to play (--input FILE)
    std::uint32_t seed = 0;
    long long frames = -1;    // stop after this many frames (-1: no limit)
    double gameMinutes = -1;  // stop after this much game time (-1: no limit)
    bool help = false;
    std::vector<std::string> rest;  // options later features read (e.g. --drive)
};

// Parses argv; returns an error text for a malformed option.
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);
std::string usage();

}  // namespace app
