// A program killed at any moment of its saves loses no record: a child process saves two records
// in a loop and is killed with SIGKILL at a random moment, over and over; after each kill a new
// start finds every record readable (or set aside, never silently lost), holding at least the last
// save the child finished, and no temporary file of the interrupted write is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SavedRecordFixture.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

namespace {

// The child: saves the profile and the options in turn, telling the parent the number of each
// finished profile save. Never returns.
[[noreturn]] void saveLoop(const std::filesystem::path& folder, int start, int writeEnd) {
    engine::Paths::setPersistentData(folder);
    PlayerData profile;
    profile.playerName = std::string(20000, 'p');  // large enough for a kill to land mid-write
    OptionsData options;
    for (int n = start;; ++n) {
        profile.availableCredits = n;
        options.OptionSubMenuSelection = n % 7;
        // The options go first, so that both records exist once the parent hears of a save: a
        // kill soon after the first message would otherwise find no options file at all.
        if (!SaveTextFile::SaveData("OptionData", options).ok()) ::_exit(3);
        if (!SaveTextFile::SaveData("PlayerData", profile).ok()) ::_exit(3);
        if (::write(writeEnd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
    }
}

// The last whole number the child sent before it died.
int lastFinished(int readEnd, int fallback) {
    int last = fallback;
    int n = 0;
    while (::read(readEnd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
    return last;
}

}  // namespace

using SaveCrashSafetyTest = SavedRecordTest;

TEST_F(SaveCrashSafetyTest, AKillAtAnyMomentOfASaveLosesNoRecord) {
    constexpr int kKills = 120;
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int finished = -1;  // the last profile save known to be complete
    int unreadable = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            saveLoop(folder, finished + 1, ends[1]);
        }
        ::close(ends[1]);
        // Wait for the first finished save, so that every kill lands inside the loop.
        int first = 0;
        ASSERT_EQ(::read(ends[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself: " << status;
        finished = lastFinished(ends[0], first);
        ::close(ends[0]);

        // The next start, which takes the folder as the program does.
        engine::Paths::setPersistentData(folder);
        ASSERT_TRUE(engine::Paths::claimPersistentData());
        const std::vector<std::string> names = engine::Files::listDirectory(folder).value();
        for (const std::string& name : names) EXPECT_FALSE(engine::Files::isTemporaryName(name)) << name;

        LoadOutcome outcome{};
        auto profile = SaveTextFile::LoadData<PlayerData>("PlayerData", &outcome);
        if (outcome == LoadOutcome::unreadable) {
            ++unreadable;
            EXPECT_TRUE(engine::Files::exists(folder / "PlayerData.dat.bad"));
            continue;
        }
        ASSERT_TRUE(profile) << "the profile was lost";
        EXPECT_GE(profile->availableCredits, finished);
        EXPECT_LE(profile->availableCredits, finished + 1);
        finished = profile->availableCredits;
        LoadOutcome optionsOutcome{};
        (void)SaveTextFile::LoadData<OptionsData>("OptionData", &optionsOutcome);
        EXPECT_NE(optionsOutcome, LoadOutcome::missing);
        EXPECT_NE(optionsOutcome, LoadOutcome::unreadable);
    }
    EXPECT_EQ(unreadable, 0) << "atomic saves never leave a damaged record";
}
