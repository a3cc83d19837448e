// The program's command line: a mistyped option, a number that is not one, or a data folder that
// cannot hold the player's records stops the program at once with one clear message.
#include <gtest/gtest.h>

#include <filesystem>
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
        {{"--headless", "--data-dir", aFile, "--frames", "1"}, 1, "cannot be used: it is not a folder"},
        {{"--headless", "--data-dir", aFile + "/below", "--frames", "1"}, 1, "cannot be used"},
        {{"--headless", "--data-dir", data, "--frames", "2"}, 0, ""},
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
}

}  // namespace
