/*
 * Checks typed preferences that live in memory and are kept in prefs.json in the data folder.
 * Changes are written at the end of a World's frame, when the World ends, or by save() where there
 * is no World; after Prefs::reset() the next access loads the file again. The tests arm write
 * failures both to see how a failed save is handled and to detect whether a write was attempted at
 * all. The last ones give the loader files it must set aside.
 */
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using testsupport::TempFolder;

namespace {

struct PrefsTest : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        Paths::reset();
        Prefs::reset();
        // Comes after the resets, because Paths::reset() would drop the folder again and Prefs
        // would use the real one.
        Paths::setPersistentData(dir.path());
    }
    void TearDown() override {
        Prefs::reset();
        Paths::reset();
        Files::reset();
    }
    std::filesystem::path file() const { return dir / "prefs.json"; }
    // Reads the file anew, so it shows what was saved and not what Prefs holds. A missing or
    // malformed file throws and fails the test.
    nlohmann::json onDisk() const { return nlohmann::json::parse(Files::readText(file()).value()); }
};

}  // namespace

TEST_F(PrefsTest, SetsGetsAndDeletesValuesByType) {
    World world;
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(Prefs::getInt("a", 7), 7);
    EXPECT_EQ(Prefs::getFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::getString("a", "none"), "none");

    Prefs::setInt("int", -3);
    Prefs::setFloat("float", 0.1f);
    Prefs::setString("text", "");
    EXPECT_TRUE(Prefs::hasKey("int"));
    EXPECT_TRUE(Prefs::hasKey("text"));
    EXPECT_EQ(Prefs::getInt("int"), -3);
    EXPECT_EQ(Prefs::getFloat("float"), 0.1f);
    // An empty string is a stored value, so the default is not used.
    EXPECT_EQ(Prefs::getString("text", "x"), "");

    // A getter of another type gives its default; a setter replaces the type.
    EXPECT_EQ(Prefs::getFloat("int", 9.f), 9.f);
    EXPECT_EQ(Prefs::getString("float", "d"), "d");
    EXPECT_EQ(Prefs::getInt("text", 4), 4);
    Prefs::setString("int", "now text");
    EXPECT_EQ(Prefs::getString("int"), "now text");
    EXPECT_EQ(Prefs::getInt("int", 1), 1);

    Prefs::deleteKey("int");
    // Deleting a key that does not exist does nothing.
    Prefs::deleteKey("missing");
    EXPECT_FALSE(Prefs::hasKey("int"));
    EXPECT_TRUE(Prefs::hasKey("float"));
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("float"));
    EXPECT_FALSE(Prefs::hasKey("text"));
}

TEST_F(PrefsTest, WritesAtTheEndOfFramesThatChangedSomething) {
    World world;
    Prefs::setInt("volume", 5);
    EXPECT_FALSE(Files::exists(file()));  // not before the frame ends
    world.runFrame();
    EXPECT_EQ(onDisk(), nlohmann::json::parse(R"({"volume": 5})"));

    // From now on every write attempt fails: frames that change nothing must not try.
    Files::failNextWrites(1);
    world.runFrame();
    Prefs::setInt("volume", 5);  // the same value is no change
    Prefs::deleteKey("other");
    world.runFrame();
    // The armed failure is still there. Any attempt to write in the two frames above would have
    // used it up.
    EXPECT_EQ(Files::pendingWriteFailures(), 1);

    Prefs::setInt("volume", 6);
    world.runFrame();  // tries, fails, keeps the old file
    EXPECT_EQ(Files::pendingWriteFailures(), 0);
    // A failed write leaves the values marked as changed, and that is what makes the next frame
    // try again.
    EXPECT_TRUE(Prefs::dirty());
    EXPECT_EQ(onDisk()["volume"], 5);
    world.runFrame();  // tries again
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(onDisk()["volume"], 6);
}

TEST_F(PrefsTest, ReloadsWhatWasSaved) {
    {
        World world;
        // The smallest int, written as a subtraction because the literal 2147483648 does not fit
        // in an int.
        Prefs::setInt("int", -2147483647 - 1);
        Prefs::setFloat("float", 0.1f);
        // Written as a bare 3, this would come back as an integer, and the float getter would then
        // return its default.
        Prefs::setFloat("whole", 3.0f);
        // The quotes need escaping in JSON, and the last two bytes are one UTF-8 character that
        // must come back unchanged.
        Prefs::setString("text", "quote \" and \xC3\xA9");
        world.runFrame();
        Prefs::setInt("last", 1);  // changed in no finished frame: written when the world ends
    }
    // Drops the values in memory, so the checks below can only be met from the file.
    Prefs::reset();
    World world;
    EXPECT_EQ(Prefs::getInt("int"), -2147483647 - 1);
    EXPECT_EQ(Prefs::getFloat("float"), 0.1f);
    EXPECT_EQ(Prefs::getFloat("whole"), 3.0f);
    EXPECT_EQ(Prefs::getInt("whole", -1), -1);  // stays a float
    EXPECT_EQ(Prefs::getString("text"), "quote \" and \xC3\xA9");
    EXPECT_EQ(Prefs::getInt("last"), 1);
    EXPECT_EQ(Prefs::filePath(), file());
}

TEST_F(PrefsTest, WithoutAWorldSaveWrites) {
    Prefs::setString("k", "v");
    // No World means no end of a frame, so nothing is written until save() is called.
    EXPECT_FALSE(Files::exists(file()));
    Files::failNextWrites(1);
    EXPECT_FALSE(Prefs::save().ok());
    EXPECT_FALSE(Files::exists(file()));
    // The failed save kept the value, so trying again is enough; the key need not be set anew.
    EXPECT_TRUE(Prefs::save().ok());
    EXPECT_EQ(onDisk()["k"], "v");
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndPrefsStartEmpty) {
    // In turn: broken syntax, an array instead of an object, a value of an unsupported type, an
    // integer too large for an int, and an empty file.
    for (const char* bad : {"{not json", "[1, 2]", R"({"a": true})", R"({"a": 99999999999})", ""}) {
        Prefs::reset();
        // Clears the copy from the pass before. With the plain name taken, the next file would be
        // set aside under a numbered one.
        ASSERT_TRUE(Files::remove(dir / "prefs.json.bad").ok());
        ASSERT_TRUE(Files::writeAtomic(file(), std::string_view(bad)).ok());
        World world;
        // Must exist before the first access to Prefs, since the file is loaded, and the warning
        // logged, at that point and not when the World is made.
        LogCapture log;
        EXPECT_FALSE(Prefs::hasKey("a")) << bad;
        EXPECT_TRUE(log.contains(LogLevel::Warning, "prefs.json.bad")) << bad;
        EXPECT_EQ(Files::readText(dir / "prefs.json.bad").value(), bad);
        EXPECT_FALSE(Files::exists(file()));

        Prefs::setInt("a", 1);
        world.runFrame();
        EXPECT_EQ(onDisk(), nlohmann::json::parse(R"({"a": 1})"));
        // Saving the new values must not touch the copy set aside, which holds the only record of
        // the old ones.
        EXPECT_EQ(Files::readText(dir / "prefs.json.bad").value(), bad);
    }
}

TEST_F(PrefsTest, AnOversizedFileIsSetAsideUnread) {
    {
        // The inner block closes the stream, so the text is on disk before the file is resized.
        std::ofstream out(file());
        out << R"({"a": 1})";
    }
    std::filesystem::resize_file(file(), std::uintmax_t{1} << 30);  // sparse
    World world;
    LogCapture log;
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "too large"));
    // Only the size is compared, as reading the text back would mean loading 1 GiB. The full size
    // shows that the file was moved whole and not cut to the limit.
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.json.bad"), std::uintmax_t{1} << 30);
    Prefs::setInt("a", 2);
    world.runFrame();
    EXPECT_EQ(onDisk(), nlohmann::json::parse(R"({"a": 2})"));
}
