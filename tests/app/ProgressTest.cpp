// What a player earns and pays stays across restarts of the program on one data folder, signed in
// to the game services so that every start and every trip end runs the cloud pass: trips driven
// by the program itself from an input script, then a start of the menus on the same folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/InputFile.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"
#include "game/core/StoredPermitData.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/RunProgram.h"

namespace {

// The trip of the input script, Aldenbrück towards Hohenfeld, run on past Kirchwald; the debriefing
// is gone through and the run ends in the main menu.
testsupport::ProgramRun tripPastTheStation(const testsupport::TempFolder& data) {
    return testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--drive", "1:1:3", "--input",
                          std::string(VELMORA_FIXTURES) + "/progress/past-the-station.input", "--frames",
                          "40000", "--data-dir", data.path().string()});
}

// The line of the debriefing's second stage: "level A -> B (XP N, ...".
struct Reward {
    int levelBefore = -1, levelAfter = -1, xp = -1;
};
Reward rewardOf(const std::string& output) {
    Reward r;
    const auto at = output.find("debriefing: XP +");
    if (at == std::string::npos) return r;
    const auto level = output.find("level ", at);
    if (level == std::string::npos || std::sscanf(output.c_str() + level, "level %d -> %d (XP %d",
                                                  &r.levelBefore, &r.levelAfter, &r.xp) != 3)
        return Reward{};
    return r;
}

struct Progress : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program;

    // A new start of the program's menus on the folder, to the end of the boot's cloud pass.
    void restart(engine::LogCapture& log) {
        program.reset();
        program = std::make_unique<MenuProgram>(data);
        ASSERT_TRUE(program->bootToMainMenu());
        ASSERT_TRUE(program->world->runUntil([&] { return log.contains("cloud CareerData: "); }, 120))
            << "no cloud pass at the start";
        program->frames(4);
    }
};

// Drives the trip of the input script in the program's own world, through the debriefing back to
// the main menu.
void driveTripInProcess(MenuProgram& program) {
    ASSERT_TRUE(app::playInputFile(*program.world,
                                   std::string(VELMORA_FIXTURES) + "/progress/past-the-station.input"));
    bool drove = false;
    ASSERT_TRUE(program.world->runUntil(
        [&] {
            drove = drove || program.world->activeScene() == 3;
            UIManager* ui = MenuController::ui_manager.get();
            return drove && program.world->activeScene() == 1 && ui && ui->screenShown() &&
                   ui->_currentScreenNames == ScreenNames::mainmenu;
        },
        40000))
        << "the trip did not end in the main menu";
}

app::DriveOptions tripToHohenfeld() {
    app::DriveOptions drive;
    drive.enabled = true;
    drive.from = 1;
    drive.to = 3;
    return drive;
}

// The balance texts the screen shows (those under an active credit bar), each as it reads.
std::vector<std::string> shownBalances(const std::vector<engine::Ref<engine::Text>>& texts) {
    std::vector<std::string> shown;
    for (const auto& t : texts)
        if (const engine::Text* text = t.get(); text && text->object().activeInHierarchy())
            shown.push_back(text->text);
    return shown;
}

// Experience counts within the level: the second trip's level-up leaves less of it than the first
// trip uploaded, and the start after it keeps the level-up.
TEST_F(Progress, ALevelUpStaysAfterTheNextStart) {
    const auto first = tripPastTheStation(data);
    ASSERT_EQ(first.exitCode, 0) << first.output.substr(first.output.size() -
                                                        std::min<std::size_t>(3000, first.output.size()));
    const auto second = tripPastTheStation(data);
    ASSERT_EQ(second.exitCode, 0);
    const Reward reward = rewardOf(second.output);
    ASSERT_EQ(reward.levelBefore, 1) << second.output;
    ASSERT_EQ(reward.levelAfter, 2) << "the second trip levels up";
    ASSERT_LT(reward.xp, rewardOf(first.output).xp) << "less experience left than the first trip uploaded";

    engine::LogCapture log;
    restart(log);
    EXPECT_TRUE(log.contains("cloud PlayerData: the local copy wins")) << log.text();
    const PlayerData& p = *MainController::playerdata;
    EXPECT_EQ(p.driverLevel, reward.levelAfter);
    EXPECT_EQ(p.playerXp, reward.xp);
    for (const auto& text : program->ui().driverLevelText)
        if (text) {
            EXPECT_EQ(text->text, std::to_string(reward.levelAfter));
        }

    // At level 2 the gems buy Advanced Braking; the start after it keeps the purchase and its price.
    program->click({"PermitButton"});
    program->click({"Permit", "Grid", "Advanced Braking"});
    ASSERT_EQ(MenuProgram::label({"Permit", "Card", "Action", "Label"}), "Unlock");
    const int gems = MainController::playerdata->availableGems;
    program->click({"Permit", "Card", "Action"});
    ASSERT_EQ(MainController::playerdata->availableGems, gems - 2);
    const int credits = MainController::playerdata->availableCredits;
    program->escape();
    engine::LogCapture again;
    restart(again);
    EXPECT_EQ(MainController::playerdata->availableGems, gems - 2);
    EXPECT_EQ(MainController::playerdata->availableCredits, credits);
    EXPECT_EQ(MainController::playerdata->driverLevel, reward.levelAfter);
    EXPECT_EQ(MainController::permitController->GetPermit(210)->state, PermitState::purchased);
}

// After a drive the menus' credit bars show the profile's credits, gems and level on every screen
// that has one.
TEST_F(Progress, TheMenusShowTheProfilesBalancesAfterADrive) {
    program = std::make_unique<MenuProgram>(data, tripToHohenfeld());
    ASSERT_TRUE(program->bootToMainMenu());
    driveTripInProcess(*program);
    program->frames(3);
    ASSERT_GT(MainController::playerdata->availableCredits, 0);
    auto expectBalances = [&](const char* screen) {
        SCOPED_TRACE(screen);
        const PlayerData& p = *MainController::playerdata;
        UIManager& ui = program->ui();
        const auto credits = shownBalances(ui.creditText);
        ASSERT_FALSE(credits.empty()) << "no credit bar shows";
        for (const auto& text : credits) EXPECT_EQ(text, std::to_string(p.availableCredits));
        for (const auto& text : shownBalances(ui.gemText)) EXPECT_EQ(text, std::to_string(p.availableGems));
        for (const auto& text : shownBalances(ui.driverLevelText))
            EXPECT_EQ(text, std::to_string(p.driverLevel));
    };
    expectBalances("main menu");
    for (const char* button : {"SettingsButton", "PermitButton", "CareerButton"}) {
        program->click({button});
        program->frames(3);
        expectBalances(button);
        program->escape();
        if (program->ui()._currentScreenNames != ScreenNames::mainmenu) {
            // The career map asks before it leaves.
            program->escape();
            program->click({"ExitContainer", "Panel", "Yes"});
        }
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    }
}

// The program run with the rename counter loaded (its environment set for this run only).
testsupport::ProgramRun runCounted(const std::vector<std::string>& args, const std::string& env) {
    ::setenv("LD_PRELOAD", VELMORA_KILL_AT_RENAME, 1);
    // Under the address sanitizer its run-time must come first: told the counter comes before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const bool hadAsan = asan != nullptr;
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS",
             (asanBefore.empty() ? "" : asanBefore + ":").append("verify_asan_link_order=0").c_str(), 1);
    const auto equals = env.find('=');
    ::setenv(env.substr(0, equals).c_str(), env.substr(equals + 1).c_str(), 1);
    auto run = testsupport::runProgram(VELMORA_PROGRAM, args);
    ::unsetenv(env.substr(0, equals).c_str());
    ::unsetenv("LD_PRELOAD");
    if (hadAsan) {
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    return run;
}

// A gem purchase in the permit shop (Advanced Braking, 2 gems at driver level 2) killed right after
// each save the purchase makes: the next start finds the permit and the charge both or neither, or
// at worst the permit without its charge, never the gems spent on a permit not owned.
TEST_F(Progress, APurchaseKilledAtAnySaveNeverLeavesThePricePaidWithoutThePermit) {
    constexpr int kPermit = 210;
    // The profile, and the clicks of the purchase where the shop lays its buttons out.
    std::vector<std::pair<int, engine::Rect>> clicks;
    {
        MenuProgram setUp(data);
        ASSERT_TRUE(setUp.bootToMainMenu());
        setUp.frames(10);
        MainController::playerdata->driverLevel = 2;
        MainController::playerdata->availableGems = 4;
        ASSERT_TRUE(MainController::playerdata->SerializedPlayerData());
        // The shop's first opening moves the new permits out of the front of its grid.
        setUp.click({"PermitButton"});
        setUp.escape();
        const engine::Rect screen{0, 0, 1280, 720};
        clicks.emplace_back(60,
                            engine::RectTransform::screenRectOf(MenuProgram::at({"PermitButton"}), screen));
        setUp.click({"PermitButton"});
        clicks.emplace_back(150, engine::RectTransform::screenRectOf(
                                     MenuProgram::at({"Permit", "Grid", "Advanced Braking"}), screen));
        setUp.click({"Permit", "Grid", "Advanced Braking"});
        ASSERT_EQ(MenuProgram::label({"Permit", "Card", "Action", "Label"}), "Unlock");
        clicks.emplace_back(
            240, engine::RectTransform::screenRectOf(MenuProgram::at({"Permit", "Card", "Action"}), screen));
        setUp.escape();
    }
    std::ostringstream script;
    for (const auto& [frame, r] : clicks)
        script << frame << " click " << r.center().x << " " << r.center().y << "\n";
    testsupport::TempFolder scriptFolder;
    const auto scriptFile = scriptFolder.path() / "purchase.input";
    ASSERT_TRUE(engine::Files::writeAtomic(scriptFile, script.str()));
    const std::vector<std::string> args{"--headless", "--input", scriptFile.string(), "--frames", "300",
                                        "--data-dir", ""};

    // A copy of the prepared folder for each run: the traced one, then one per kill point.
    testsupport::TempFolder runs;
    auto copyOf = [&](const std::string& name) {
        const auto folder = runs.path() / name;
        std::filesystem::copy(data.path(), folder, std::filesystem::copy_options::recursive);
        return folder;
    };
    auto withFolder = [&](const std::filesystem::path& folder) {
        auto a = args;
        a.back() = folder.string();
        return a;
    };
    const auto traced = runCounted(withFolder(copyOf("traced")), "VELMORA_RENAME_TRACE=1");
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    ASSERT_NE(traced.output.find("Advanced Braking bought for 2 gems"), std::string::npos) << traced.output;
    // The saves from the shop's opening to the end of the run: the purchase's and the cloud pass's
    // after it; the first kill point is the last save before the purchase.
    int before = 0, last = 0;
    std::istringstream lines(traced.output);
    for (std::string line; std::getline(lines, line);) {
        int n = 0;
        if (std::sscanf(line.c_str(), "rename %d:", &n) == 1) last = n;
        if (line.find("menu screen permit open") != std::string::npos) before = last;
    }
    ASSERT_GT(last, before + 1) << "no saves in the purchase";

    for (int killAfter = before; killAfter <= last; ++killAfter) {
        SCOPED_TRACE("killed after save " + std::to_string(killAfter));
        const auto folder = copyOf("killed" + std::to_string(killAfter));
        const auto killed =
            runCounted(withFolder(folder), "VELMORA_KILL_AFTER_RENAME=" + std::to_string(killAfter));
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL)
            << "the program was not killed (the shell reports the signal)";
        // The next start on what the killed program left.
        MenuProgram next(folder);
        ASSERT_TRUE(next.bootToMainMenu());
        next.frames(10);
        const bool owned =
            MainController::permitController->GetPermit(kPermit)->state == PermitState::purchased;
        const int gems = MainController::playerdata->availableGems;
        EXPECT_TRUE(gems == 4 || (owned && gems == 2))
            << (owned ? "owned" : "not owned") << ", gems " << gems;
    }
}

// A drive's start on a new data folder saves each record once a frame at most: the permits given
// at the first start count themselves in the profile one by one within a frame, and the profile is
// written at once and then once more at the end of that frame with the whole count, so the file
// the next start reads holds every permit the permit list holds as owned.
TEST_F(Progress, ADriveStartWritesTheProfileOnceAFrameWithItsLastContent) {
    const auto run =
        runCounted({"--headless", "--drive", "--frames", "300", "--data-dir", data.path().string()},
                   "VELMORA_RENAME_TRACE=1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, int> renames;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        char name[256] = {};
        if (std::sscanf(line.c_str(), "rename %*d: %255s", name) == 1) ++renames[name];
    }
    EXPECT_LE(renames["PlayerData.dat"], 4) << run.output;
    EXPECT_LE(renames["PermitData.dat"], 4) << run.output;

    engine::Paths::setPersistentData(data.path());
    auto profile = SaveTextFile::LoadData<PlayerData>(SaveGameEnum::PlayerData);
    auto permits = SaveTextFile::LoadData<StoredPermitData>(SaveGameEnum::PermitData);
    ASSERT_TRUE(profile && permits);
    const auto owned =
        std::count_if(permits->allPermitState.begin(), permits->allPermitState.end(),
                      [](const PermitSaveData& p) { return p.state == PermitState::purchased; });
    EXPECT_GT(owned, 1);
    EXPECT_EQ(profile->permitCompleted, owned);
}

// Every file under the folder with its size, time of change and a hash of its bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] =
                std::to_string(entry.file_size()) + " bytes, changed " +
                std::to_string(entry.last_write_time().time_since_epoch().count()) + ", hash " +
                std::to_string(std::hash<std::string>{}(engine::Files::readText(entry.path()).value()));
    return files;
}

// Whether another process holds the folder's lock.
bool lockHeldElsewhere(const std::filesystem::path& folder) {
    const int fd = ::open((folder / engine::Paths::lockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// A second copy of the program on a data folder in use says so and stops with status 1 before it
// writes anything; the copy that holds the folder saves undisturbed.
TEST_F(Progress, ASecondCopyOnTheSameDataFolderExitsAndWritesNothing) {
    const std::string busy = "another copy of Velmora is using " + data.path().string();
    const std::vector<std::string> second{"--headless", "--frames", "30", "--data-dir", data.path().string()};
    {
        // The folder held as a running program holds it, with a profile in it and a temporary file
        // of a save in flight.
        engine::Paths::setPersistentData(data.path());
        ASSERT_TRUE(engine::Paths::claimPersistentData());
        ASSERT_TRUE(SaveTextFile::SaveData(SaveGameEnum::PlayerData, PlayerData()));
        ASSERT_TRUE(engine::Files::writeAtomic(data.path() / "PermitData.dat.0123456789abcdef.tmp",
                                               std::string_view("in flight")));
        const auto before = filesOf(data.path());
        const auto run = testsupport::runProgram(VELMORA_PROGRAM, second);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(busy), std::string::npos) << run.output;
        EXPECT_EQ(filesOf(data.path()), before) << "the second copy changed the folder";
        engine::Paths::reset();
    }

    // A trip of the program, with second copies started while it runs.
    testsupport::ProgramRun first;
    std::thread trip([&] { first = tripPastTheStation(data); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool held = false;
    while (!(held = lockHeldElsewhere(data.path())) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(held) << "the trip's program did not take the folder";
    for (int i = 0; held && i < 5; ++i) {
        const auto run = testsupport::runProgram(VELMORA_PROGRAM, second);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(busy), std::string::npos) << run.output;
    }
    trip.join();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_NE(first.output.find("debriefing: XP +"), std::string::npos) << "the trip did not end";
    for (const char* failed : {"cannot replace", "cannot write", "cannot create"})
        EXPECT_EQ(first.output.find(failed), std::string::npos) << failed;
    EXPECT_NE(first.output.find("removed 1 temporary file(s) of an interrupted save"), std::string::npos)
        << "the holder removes what an interrupted save left";
}

}  // namespace
