/*
 * Exercises Files on real temporary folders: atomic writes, reads, moves, listings and deletion,
 * with failures coming back as results instead of exceptions. FilesTest works in a lone folder,
 * while DataFolderFilesTest also registers one with engine::Paths and keeps a second folder beside
 * it to show up writes that escape through links. Files and Paths hold their settings for the
 * whole process, so both fixtures reset what they use; a write failure armed by one test could
 * otherwise hit the next.
 */
#include "engine/data/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Paths.h"
#include "tests/support/TempFolder.h"

using engine::Files;
using engine::Status;
using testsupport::TempFolder;

namespace {
struct FilesTest : ::testing::Test {
    TempFolder dir;
    // Runs before the members are destroyed, so the folder still exists at this point.
    void TearDown() override { Files::reset(); }
};
}  // namespace

TEST_F(FilesTest, WritesAndReadsBackBytesAndText) {
    const auto file = dir / "a/b/data.bin";  // missing folders are made
    // Zeros at the start and in the middle would show up a reader that stops at a terminator, and
    // the final 10 one that alters line ends.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(Files::writeAtomic(file, bytes).ok());
    auto back = Files::readBytes(file);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, bytes);

    ASSERT_TRUE(Files::writeAtomic(file, std::string_view("replaced\n")).ok());
    EXPECT_EQ(Files::readText(file).value(), "replaced\n");
    // A default string_view has a null data pointer and length 0; writing it must still succeed
    // and leave an empty file in place of the nine bytes before.
    ASSERT_TRUE(Files::writeAtomic(file, std::string_view()).ok());
    EXPECT_EQ(Files::readText(file).value(), "");
    // After three writes to the same name the folder lists the target alone, so no temporary file
    // stays beside it.
    EXPECT_EQ(Files::listDirectory(dir / "a/b").value(), std::vector<std::string>{"data.bin"});
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
    const auto file = dir / "record.dat";
    ASSERT_TRUE(Files::writeAtomic(file, std::string_view("old contents")).ok());

    // Arms one failure for each pass of the loop. An attempt that used up both would let the
    // second write succeed, and one that used up none would leave the count above 0 at the end.
    Files::failNextWrites(2);
    for (int i = 0; i < 2; ++i) {
        engine::Status status =
            Files::writeAtomic(file, std::string_view("new contents, much longer than before"));
        EXPECT_FALSE(status.ok());
        // The message has to name the target, not just the cause, so that a failed save can be
        // traced to its file.
        EXPECT_NE(status.error().find("record.dat"), std::string::npos) << status.error();
        EXPECT_EQ(Files::readText(file).value(), "old contents");
        EXPECT_EQ(Files::listDirectory(dir.path()).value(), std::vector<std::string>{"record.dat"});
    }
    EXPECT_EQ(Files::pendingWriteFailures(), 0);
    // A failure must leave nothing behind that blocks the next attempt on the same target.
    EXPECT_TRUE(Files::writeAtomic(file, std::string_view("new")).ok());
    EXPECT_EQ(Files::readText(file).value(), "new");
}

TEST_F(FilesTest, ErrorsAreReturnedNotThrown) {
    auto missing = Files::readBytes(dir / "missing.dat");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.dat"), std::string::npos) << missing.error();
    // Asking a failed result for its value is a programming error and does throw, unlike the
    // failed read itself.
    EXPECT_THROW(missing.value(), std::logic_error);

    EXPECT_FALSE(Files::readText(dir.path()).ok());  // a folder
    EXPECT_FALSE(Files::move(dir / "missing.dat", dir / "x").ok());
    EXPECT_FALSE(Files::listDirectory(dir / "missing").ok());

    // A regular file in the place of a parent folder blocks both writing a file and creating a
    // folder below it.
    ASSERT_TRUE(Files::writeAtomic(dir / "plain", std::string_view("x")).ok());
    EXPECT_FALSE(
        Files::writeAtomic(dir / "plain/inside.txt", std::string_view("y")).ok());  // parent is a file
    EXPECT_FALSE(Files::createDirectories(dir / "plain/sub").ok());
    // Appending an empty name gives a path that ends in a separator and has no file name, so there
    // is nothing to write to.
    EXPECT_FALSE(Files::writeAtomic(dir.path() / "", std::string_view("y")).ok());
}

TEST_F(FilesTest, ManagesFilesAndFolders) {
    ASSERT_TRUE(Files::createDirectories(dir / "sub/deeper").ok());
    for (const char* name : {"c.txt", "a.txt", "b.txt"})
        ASSERT_TRUE(Files::writeAtomic(dir / name, std::string_view(name)).ok());
    // The files are made in the order c, a, b, and directory iteration has no set order, so this
    // result depends on listDirectory sorting the names. Folders are sorted in among the files.
    EXPECT_EQ(Files::listDirectory(dir.path()).value(),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "sub"}));
    EXPECT_TRUE(Files::isDirectory(dir / "sub"));
    EXPECT_FALSE(Files::isDirectory(dir / "a.txt"));

    // Moving replaces the target.
    ASSERT_TRUE(Files::move(dir / "a.txt", dir / "b.txt").ok());
    EXPECT_FALSE(Files::exists(dir / "a.txt"));
    // Each file holds its own name as text, which tells the moved file from the one it replaced.
    EXPECT_EQ(Files::readText(dir / "b.txt").value(), "a.txt");

    // moveAside picks the new name and returns it. The plain ".bad" is free here; when it is taken
    // the name gets a number, so callers need the returned path.
    auto aside = Files::moveAside(dir / "b.txt");
    ASSERT_TRUE(aside.ok()) << aside.error();
    EXPECT_EQ(*aside, dir / "b.txt.bad");
    EXPECT_EQ(Files::readText(*aside).value(), "a.txt");

    EXPECT_TRUE(Files::remove(dir / "c.txt").ok());
    EXPECT_TRUE(Files::remove(dir / "c.txt").ok());  // already gone
    EXPECT_FALSE(Files::remove(dir / "sub").ok());   // not empty
    EXPECT_TRUE(Files::removeAll(dir / "sub").ok());
    // What is left is the copy set aside: a.txt was moved over b.txt, c.txt was removed and sub
    // went with its whole tree.
    EXPECT_EQ(Files::listDirectory(dir.path()).value(), std::vector<std::string>{"b.txt.bad"});
}

namespace {
// A data folder, as the program uses it, and a folder outside it that nothing may write into.
struct DataFolderFilesTest : ::testing::Test {
    TempFolder data;
    TempFolder outside;
    DataFolderFilesTest() {
        engine::Paths::reset();
        engine::Paths::setPersistentData(data.path());
    }
    // The body of a destructor runs before the members are destroyed, so Paths lets go of the
    // folder while it still exists.
    ~DataFolderFilesTest() override {
        engine::Paths::reset();
        Files::reset();
    }
    // value() throws if the folder cannot be listed, which fails the test as well.
    std::vector<std::string> outsideNames() const { return Files::listDirectory(outside.path()).value(); }
};
}  // namespace

// Damages and sets aside the same file three times, and checks the copies only at the end, so that
// a later copy overwriting an earlier one would be noticed.
TEST_F(DataFolderFilesTest, MovingAsideKeepsEveryEarlierCopy) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> occupy;  // what already sits at "<file>.bad"
        const char* firstCopy;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::filesystem::path&) {}, "record.dat.bad"},
        {"an older copy",
         [](const std::filesystem::path& p) {
             // ASSERT_TRUE needs a function that returns void. On failure it leaves this lambda
             // only, not the test.
             ASSERT_TRUE(Files::writeAtomic(p, std::string_view("old")).ok());
         },
         "record.dat.bad.1"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "x"); },
         "record.dat.bad.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the copies of one from shifting the numbers in the
        // next.
        TempFolder dir;
        c.occupy(dir / "record.dat.bad");
        std::vector<std::filesystem::path> kept;
        for (const char* damage : {"first", "second", "third"}) {
            ASSERT_TRUE(Files::writeAtomic(dir / "record.dat", std::string_view(damage)).ok());
            auto aside = Files::moveAside(dir / "record.dat");
            ASSERT_TRUE(aside.ok()) << aside.error();
            kept.push_back(*aside);
        }
        // The first copy gets the plain name if it is free and ".1" if a file or folder already
        // has it. Later names are not fixed here, only that each text survives.
        EXPECT_EQ(kept.front(), dir / c.firstCopy);
        EXPECT_EQ(Files::readText(kept[0]).value(), "first");
        EXPECT_EQ(Files::readText(kept[1]).value(), "second");
        EXPECT_EQ(Files::readText(kept[2]).value(), "third");
        if (std::string(c.name) == "an older copy") {
            EXPECT_EQ(Files::readText(dir / "record.dat.bad").value(), "old");
        }
        EXPECT_FALSE(Files::exists(dir / "record.dat"));
    }
}

TEST_F(DataFolderFilesTest, WritesNeverFollowALinkPlantedInTheDataFolder) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string target;  // below the data folder
        bool written;        // false: refused with a clear error
    };
    // The file that a followed link would overwrite. Its text and the listing of its folder are
    // checked after each case.
    const std::filesystem::path victim = outside / "victim";
    ASSERT_TRUE(Files::writeAtomic(victim, std::string_view("precious")).ok());
    // The cases share one data folder and links from earlier ones may remain, so each case uses a
    // path of its own.
    const std::vector<Case> cases = {
        {"a link at the old temporary name",
         [&] {
             // This name follows from the target and the process id. A write that opened it as its
             // temporary file would go through the link into victim.
             std::filesystem::create_symlink(
                 victim, data / ("PlayerData.dat." + std::to_string(::getpid()) + ".tmp"));
         },
         "PlayerData.dat", true},
        {"a link as the target itself", [&] { std::filesystem::create_symlink(victim, data / "prefs.json"); },
         "prefs.json", true},
        {"a linked assets folder",
         [&] { std::filesystem::create_directory_symlink(outside.path(), data / "assets"); },
         "assets/route/pkg.assetBundles", false},
        {"a linked folder deeper down",
         [&] {
             // The link is the second folder of the path, so a check of just the first one below
             // the data folder would miss it.
             std::filesystem::create_directories(data / "cloud");
             std::filesystem::create_directory_symlink(outside.path(), data / "cloud" / "snapshots");
         },
         "cloud/snapshots/PlayerData", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        const Status written = Files::writeAtomic(data / c.target, std::string_view("record"));
        EXPECT_EQ(written.ok(), c.written) << written.error();
        if (c.written) {
            // For prefs.json this means that the link itself gave way to a regular file: the new
            // text is read here while victim keeps its own.
            EXPECT_EQ(Files::readText(data / c.target).value(), "record");
        } else {
            EXPECT_NE(written.error().find("is a link"), std::string::npos) << written.error();
        }
        EXPECT_EQ(Files::readText(victim).value(), "precious");
        // A refused write must not create folders either. Had the missing ones been made first,
        // "route" from the assets case would turn up here.
        EXPECT_EQ(outsideNames(), std::vector<std::string>{"victim"});
    }
}

TEST_F(DataFolderFilesTest, ADataFolderThatIsItselfALinkIsUsedAsChosen) {
    std::filesystem::create_directory_symlink(outside.path(), data / "elsewhere");
    // Links are refused below the data folder, not in the choice of the folder itself, so a user
    // may keep it elsewhere through a link.
    engine::Paths::setPersistentData(data / "elsewhere");
    ASSERT_TRUE(
        Files::writeAtomic(engine::Paths::persistentData() / "assets/a.bin", std::string_view("x")).ok());
    EXPECT_EQ(Files::readText(outside / "assets/a.bin").value(), "x");
}

// Only the process that holds the data folder's lock removes temporary files: another copy's may
// be in flight.
TEST_F(DataFolderFilesTest, TemporariesOfAnInterruptedWriteAreRemovedByTheHolderOfTheDataFolder) {
    // Each name is a target, then sixteen lowercase hex digits or a plain number, then ".tmp". The
    // third lies in a subfolder, so the cleanup has to descend.
    const std::vector<std::string> stale = {"PlayerData.dat.0123456789abcdef.tmp", "prefs.json.4711.tmp",
                                            "assets/route/pkg.assetBundles.fedcba9876543210.tmp"};
    // Near misses that must stay: notes.tmp has no middle part, a.b.tmpx has another ending and
    // the last has uppercase hex digits.
    const std::vector<std::string> kept = {"notes.tmp", "PlayerData.dat", "a.b.tmpx",
                                           "x.0123456789ABCDEF.tmp"};
    for (const auto& name : stale)
        ASSERT_TRUE(Files::writeAtomic(data / name, std::string_view("part")).ok());
    for (const auto& name : kept) ASSERT_TRUE(Files::writeAtomic(data / name, std::string_view("mine")).ok());
    engine::Paths::setPersistentData(data.path());  // as a new process would
    (void)engine::Paths::persistentData();
    {
        // Held elsewhere (a lock of its own on the lock file, as another process's).
        const int other =
            ::open((data / engine::Paths::lockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(other, 0);
        // flock ties a lock to the open file description, not to the process, so this one can
        // stand in the way of a claim made by the same process. LOCK_NB fails at once instead of
        // waiting.
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        // The result is stored and the descriptor closed before it is checked, because a failing
        // ASSERT leaves the function and would leave the lock held.
        const Status claimed = engine::Paths::claimPersistentData();
        ::close(other);
        ASSERT_FALSE(claimed.ok());
        EXPECT_EQ(claimed.error(), "another copy of Velmora is using " + data.path().string());
        for (const auto& name : stale) EXPECT_TRUE(Files::exists(data / name)) << name;
        EXPECT_FALSE(Files::exists(data / ".velmora-write-check"));
    }
    // Closing the descriptor gave up the lock, so this claim succeeds, and with it the stale files
    // go.
    ASSERT_TRUE(engine::Paths::claimPersistentData().ok());
    for (const auto& name : stale) EXPECT_FALSE(Files::exists(data / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Files::exists(data / name)) << name;
    // Every write leaves only its target behind.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Files::writeAtomic(data / "x.dat", std::string_view("v")).ok());
    Files::failNextWrites(1);
    EXPECT_FALSE(Files::writeAtomic(data / "x.dat", std::string_view("w")).ok());
    const std::vector<std::string> left = Files::listDirectory(data.path()).value();
    // The kept names are in this listing too, so isTemporaryName has to tell notes.tmp and the
    // uppercase name from real temporaries.
    for (const auto& name : left) EXPECT_FALSE(Files::isTemporaryName(name)) << name;
}

TEST_F(FilesTest, ReadsRefuseAFileOverTheLimitWithoutReadingIt) {
    { std::ofstream out(dir / "huge"); }
    std::filesystem::resize_file(dir / "huge", std::uintmax_t{1} << 30);  // sparse: no disk used
    // No limit is passed, so the default one has to lie below 1 GiB.
    auto huge = Files::readBytes(dir / "huge");
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().find("too large"), std::string::npos) << huge.error();
    ASSERT_TRUE(Files::writeAtomic(dir / "small", std::string_view("12345")).ok());
    // The limit is inclusive: five bytes pass with a limit of 5 and fail with 4.
    EXPECT_EQ(Files::readText(dir / "small", 5).value(), "12345");
    EXPECT_FALSE(Files::readText(dir / "small", 4).ok());
    // /dev/zero reports a size of 0, so comparing the reported size with the limit would not stop
    // this read.
    EXPECT_FALSE(Files::readText("/dev/zero", 1024).ok());  // a device that never ends
}
