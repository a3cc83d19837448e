/*
 * Checks where engine::Paths puts the data folder and finds the asset folders. An explicit setting
 * comes first; without one, the data folder follows the environment and the asset folders follow a
 * path fixed at build time. Settings made while a World is alive belong to that World. The fixture
 * resets Paths around each test, and ScopedEnv undoes changes to the environment, which the whole
 * process shares.
 */
#include "engine/data/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

using engine::Paths;
using testsupport::TempFolder;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the variable changes, since setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was set but empty is set to empty again; only one that was absent is
        // unset.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive this object. The tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct PathsTest : ::testing::Test {
    TempFolder dir;
    void SetUp() override { Paths::reset(); }
    void TearDown() override { Paths::reset(); }
};

}  // namespace

TEST_F(PathsTest, PersistentDataFollowsOptionThenXdgThenHome) {
    ScopedEnv home("HOME", (dir / "home").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        EXPECT_EQ(Paths::persistentData(), dir / "xdg/velmora");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/velmora"));  // made on demand
    }
    // Unset, empty and relative values all fall back to HOME. The cast gives the list one element
    // type, which nullptr beside string literals would not.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        ScopedEnv unset("XDG_DATA_HOME", xdg);
        Paths::reset();
        EXPECT_EQ(Paths::persistentData(), dir / "home/.local/share/velmora") << (xdg ? xdg : "unset");
    }
    // An explicit folder takes effect even after the environment has already supplied one.
    Paths::setPersistentData(dir / "chosen");
    EXPECT_EQ(Paths::persistentData(), dir / "chosen");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "chosen"));
}

TEST_F(PathsTest, AssetFoldersDefaultToTheSourceTreeAndCanBeSet) {
    // The macro must expand to a string literal, as it is joined to the suffix at compile time.
    EXPECT_EQ(Paths::streamingAssets(), std::filesystem::path(VELMORA_SOURCE_ASSETS "/streaming"));
    EXPECT_EQ(Paths::resources(), std::filesystem::path(VELMORA_SOURCE_ASSETS "/resources"));
    EXPECT_EQ(Paths::packages(), std::filesystem::path(VELMORA_SOURCE_ASSETS "/packages"));
    Paths::setStreamingAssets(dir / "s");
    Paths::setResources(dir / "r");
    Paths::setPackages(dir / "p");
    EXPECT_EQ(Paths::streamingAssets(), dir / "s");
    EXPECT_EQ(Paths::resources(), dir / "r");
    EXPECT_EQ(Paths::packages(), dir / "p");
    Paths::reset();
    EXPECT_EQ(Paths::streamingAssets(), std::filesystem::path(VELMORA_SOURCE_ASSETS "/streaming"));
}

TEST_F(PathsTest, AWorldStartsFromTheProcessSettingsAndKeepsItsOwn) {
    Paths::setPersistentData(dir / "process");
    {
        engine::World world;
        EXPECT_EQ(Paths::persistentData(), dir / "process");
        Paths::setPersistentData(dir / "world");
        EXPECT_EQ(Paths::persistentData(), dir / "world");
    }
    EXPECT_EQ(Paths::persistentData(), dir / "process");
    // A new World starts from the process setting again, not from the folder that the previous
    // World chose.
    engine::World next;
    EXPECT_EQ(Paths::persistentData(), dir / "process");
}
