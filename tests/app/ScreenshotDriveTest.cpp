// The screenshot panel in the program: a headless drive whose input script presses F12 and then
// Enter writes one PNG of the screen's size under "screenshots/" in the data folder and names it
// in a toast.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "engine/render/PngImage.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotDrive, F12ThenEnterWritesTheScreenAsAPngAndNamesItInAToast) {
    testsupport::TempFolder data;
    testsupport::markHintsSeen(data.path());
    const std::string script = (data / "shot.input").string();
    // The drive is set up and running well before frame 900.
    std::ofstream(script) << "900 press F12\n901 release F12\n960 press Return\n961 release Return\n";
    const auto run = testsupport::runProgram(
        VELMORA_PROGRAM,
        {"--headless", "--drive", "--input", script, "--frames", "1000", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

    std::vector<fs::path> files;
    if (fs::is_directory(data / "screenshots"))
        for (const auto& e : fs::directory_iterator(data / "screenshots")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    const std::string toast = "Toast: Screenshot saved: screenshots/" + files[0].filename().string();
    EXPECT_NE(run.output.find(toast), std::string::npos) << toast;

    auto bytes = engine::Files::readBytes(files[0]);
    ASSERT_TRUE(bytes);
    auto png = engine::decodePng(*bytes);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 1280);
    EXPECT_EQ(png->height(), 720);
}

}  // namespace
