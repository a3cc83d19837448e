// The program's command line: a mistyped option, a number that is not one, or a data folder that
// cannot hold the player's records stops the program at once with one clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ProgramOptions, BadOptionsAreUsageErrorsAndAnUnusableDataFolderStopsTheStart) {
    testsupport::TempFolder dir;
    const std::string data = (dir / "data").string();
    const std::string aFile = (dir / "a-file").string();
    ASSERT_TRUE(engine::Files::writeAtomic(aFile, std::string_view("not a folder")).ok());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;  // a fragment of the output
    };
    const std::vector<Case> cases = {
        {{"--headless", "--datadir", data, "--frames", "1"}, 2, "unknown option --datadir"},
        {{"--headless", "--frames", "1", "stray"}, 2, "unexpected argument stray"},
        {{"--headless", "--minutes", "nan"}, 2, "--minutes needs"},
        {{"--headless", "--minutes", "inf"}, 2, "--minutes needs"},
        {{"--headless", "--minutes", "1e308"}, 2, "--minutes needs"},
        {{"--headless", "--minutes", "-1"}, 2, "--minutes needs"},
        {{"--headless", "--frames", "9223372036854775807"}, 2, "--frames needs"},
        // An option where a value belongs is no value: no folder or script named "--headless".
        {{"--data-dir", "--headless", "--frames", "1"}, 2, "--data-dir needs a folder"},
        {{"--headless", "--input", "--frames", "1"}, 2, "--input needs a file"},
        {{"--headless", "--drive", "--hour", "24"}, 2, "--hour needs an hour from 0 up to 24"},
        {{"--headless", "--data-dir", aFile, "--frames", "1"}, 1, "cannot be used: it is not a folder"},
        {{"--headless", "--data-dir", aFile + "/below", "--frames", "1"}, 1, "cannot be used"},
        {{"--headless", "--data-dir", data, "--frames", "2"}, 0, "velmora: running headless (--headless)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const auto run = testsupport::runProgram(VELMORA_PROGRAM, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.exitCode == 2) {
            EXPECT_NE(run.output.find("usage: velmora"), std::string::npos) << run.output;
        }
        if (c.exitCode == 1) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        }
    }
    // Nothing was written anywhere but the one good run's folder.
    EXPECT_EQ(engine::Files::readText(aFile).value(), "not a folder");
    EXPECT_FALSE(std::filesystem::exists("--headless"));
}

TEST(ProgramOptions, EachRunKeepsItsLogInTheDataFolderWithTheRunsBefore) {
    testsupport::TempFolder dir;
    const std::string data = (dir / "data").string();
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        const auto run = testsupport::runProgram(
            VELMORA_PROGRAM, {"--headless", "--data-dir", data, "--frames", "30", "--seed", seed});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const auto log = engine::Files::readText(dir / "data" / "velmora.log");
    ASSERT_TRUE(log.ok());
    EXPECT_EQ(log.value().rfind("velmora: running headless (--headless)\n", 0), 0u) << log.value();
    EXPECT_NE(log.value().find("scene 1 (menus) loaded"), std::string::npos) << log.value();
    for (const char* kept : {"velmora.1.log", "velmora.2.log", "velmora.3.log"})
        EXPECT_TRUE(std::filesystem::exists(dir / "data" / kept)) << kept;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "velmora.4.log"));
}

TEST(ProgramOptions, TheHelpShowsEveryOptionAndListPrintsTheIdsTheDriveTakes) {
    const auto help = testsupport::runProgram(VELMORA_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const std::string synopsis = help.output.substr(0, help.output.find("\n  --"));
    for (const char* option : {"--headless", "--data-dir", "--input", "--list", "--drive", "--loco",
                               "--coach", "--weather", "--hour", "--objectives", "--screenshot"})
        EXPECT_NE(synopsis.find(option), std::string::npos) << option << " missing from\n" << synopsis;

    testsupport::TempFolder dir;
    const auto list =
        testsupport::runProgram(VELMORA_PROGRAM, {"--list", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(list.exitCode, 0) << list.output;
    for (const char* shown :
         {"routes (--drive ROUTE:FROM:TO):\n  1 ", "locomotives (--loco ID):\n", "  1003 ",
          "(a fixed set: no --coach)", "coach sets (--coach ID):\n", "  1402 "})
        EXPECT_NE(list.output.find(shown), std::string::npos) << shown << " missing from\n" << list.output;
}

TEST(ProgramOptions, ADriveThatCannotStartSaysWhyAndAScriptPlaysToItsEnd) {
    testsupport::TempFolder dir;
    const std::string data = (dir / "data").string();
    // A locomotive that runs as a fixed set takes no coaches.
    const auto fixed = testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--data-dir", data, "--drive", "--loco", "1003", "--coach", "1402"});
    EXPECT_EQ(fixed.exitCode, 1) << fixed.output;
    EXPECT_NE(fixed.output.find("drive summary: not started"), std::string::npos) << fixed.output;
    EXPECT_NE(fixed.output.find("locomotive 1003 runs as a fixed set and takes no --coach"),
              std::string::npos)
        << fixed.output;
    EXPECT_EQ(fixed.output.find("coaches -1"), std::string::npos) << fixed.output;
    // Said once, and the run ends there instead of idling through the drive's two minutes.
    std::size_t said = 0;
    for (std::size_t at = 0; (at = fixed.output.find("drive not started:", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_LE(said, 2u) << fixed.output;

    // Without --frames or --minutes the checked-in free drive plays its doors and throttle (its
    // last events, a minute in) and the drive then runs on: the train gets away.
    const auto script =
        testsupport::runProgram(VELMORA_PROGRAM, {"--headless", "--data-dir", (dir / "other").string(),
                                                  "--input", VELMORA_FIXTURES "/menus/free-drive.input"});
    EXPECT_EQ(script.exitCode, 0) << script.output;
    EXPECT_NE(script.output.find("drive summary: started, train built"), std::string::npos) << script.output;
    EXPECT_EQ(script.output.find("top speed 0 "), std::string::npos) << script.output;
    // The log says first which way the program runs, and its speeds and clock read as the
    // settings show them: one unit throughout, the clock as "08:00".
    EXPECT_EQ(script.output.rfind("velmora: running headless (--headless)\n", 0), 0u) << script.output;
    EXPECT_NE(script.output.find("clock at 08:"), std::string::npos) << script.output;
    const bool mph = script.output.find(" mph\n") != std::string::npos;
    const bool kmh = script.output.find(" km/h\n") != std::string::npos;
    EXPECT_TRUE(mph != kmh) << script.output;
    EXPECT_NE(script.output.find(mph ? "mph, " : "km/h, "), std::string::npos) << script.output;

    // The run's log holds the drive summary too, and the services' stand-ins say they are local:
    // nothing in it reads as if it went out.
    const auto log = engine::Files::readText(dir / "other" / "velmora.log");
    ASSERT_TRUE(log.ok());
    EXPECT_NE(log.value().find("\ndrive summary: started, train built"), std::string::npos) << log.value();
    EXPECT_NE(log.value().find("\n  [ "), std::string::npos) << "no drive events in\n" << log.value();
    std::map<std::string, int> standIns = {{"[debug] Analytics", 0},    {"[debug] Ads", 0},
                                           {"[debug] ads", 0},          {"[debug] cloud ", 0},
                                           {"[debug] GameServices", 0}, {"[debug] signed in", 0}};
    std::istringstream lines(log.value());
    for (std::string line; std::getline(lines, line);)
        for (auto& [start, seen] : standIns)
            if (line.rfind(start, 0) == 0) {
                ++seen;
                EXPECT_NE(line.find("local stand-in"), std::string::npos) << line;
            }
    for (const auto& [start, seen] : standIns) EXPECT_GT(seen, 0) << "no line starts " << start;
}

// The checked-in objectives file that the README shows makes a career drive of its three objectives.
TEST(ProgramOptions, TheSampleObjectivesMakeACareerDrive) {
    testsupport::TempFolder dir;
    const auto run = testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--data-dir", (dir / "data").string(), "--drive", "--objectives",
                          VELMORA_FIXTURES "/career/objectives.json", "--frames", "300"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("drive summary: started, train built"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("objectives met 0 of 3"), std::string::npos) << run.output;
}

}  // namespace
