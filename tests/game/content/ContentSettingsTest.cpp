/*
 * Checks how content settings turn into usable places, and how messages reach the player. The
 * table test runs package entries through the device path and the download address, which accept
 * or refuse an entry independently. The mirror tests write a settings file into the fixture's data
 * folder, load it and compare the result with the defaults. The last tests drive the dialogs frame
 * by frame, first through the service itself and then through FeatureManager, which needs the
 * service to be registered first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Dialogs.h"
#include "game/core/PackageLocation.h"
#include "tests/support/ContentTestSupport.h"

using contenttest::GameWorldTest;

TEST(PackageLocation, OnlySafeRelativeNamesBecomePaths) {
    // The last two fields are the expected outcomes: whether the entry yields a device file, and
    // whether it yields a download address.
    struct Case {
        const char* localLink;
        const char* assetName;
        const char* serverLink;
        bool file;
        bool url;
    };
    // Rows refused for the device vary the local link or the asset name, and rows refused for
    // download vary the server link, so each refusal is tied to one field. "a/../../" shows that a
    // climb out of the folder is caught even when it starts with an ordinary name.
    const std::vector<Case> cases = {
        {"engines/", "freight_diesel", "engines/freight_diesel.assetBundles", true, true},
        {"", "loco", "loco.assetBundles", true, true},
        {"info", "x", "a/b/c.assetBundles", true, true},  // no separator added: "infox"
        {"../", "x", "x", false, true},
        {"a/../../", "x", "x", false, true},
        {"/etc/", "x", "x", false, true},
        {"a//b/", "x", "x", false, true},
        {"a\\b/", "x", "x", false, true},
        {"engines/", "../x", "x", false, true},
        {"engines/", "a/b", "x", false, true},
        {"engines/", "", "x", false, true},
        {"engines/", "x y", "x", false, true},
        {"engines/", "x", "http://elsewhere.example/x", true, false},
        {"engines/", "x", "//elsewhere.example/x", true, false},
        {"engines/", "x", "../x.assetBundles", true, false},
        {"engines/", "x", "", true, false},
        {"engines/", "x", "a?b=c", true, false},
    };
    for (const auto& c : cases) {
        AssetBundleClass e;
        e.local_link = c.localLink;
        e.asset_name = c.assetName;
        e.server_link = c.serverLink;
        std::string error;
        auto file = PackageLocation::deviceFile(e, &error);
        EXPECT_EQ(file.has_value(), c.file) << c.localLink << " + " << c.assetName << ": " << error;
        if (file) {
            // Taking the path relative to the assets folder shows where the file lands: "engines/"
            // and "freight_diesel" must give exactly "engines/freight_diesel.assetBundles". A file
            // outside the folder would give a path starting with "..".
            auto rel = file->lexically_relative(PackageLocation::assetsFolder().lexically_normal());
            EXPECT_EQ(rel.string(), std::string(c.localLink) + c.assetName + ".assetBundles");
        }
        auto url = PackageLocation::downloadUrl("http://127.0.0.1:1/m/", e, &error);
        EXPECT_EQ(url.has_value(), c.url) << c.serverLink;
        if (url) {
            EXPECT_EQ(*url, std::string("http://127.0.0.1:1/m/") + c.serverLink);
        }
    }
}

namespace {
struct MirrorTest : GameWorldTest {
    std::filesystem::path file() const { return data.path() / ContentMirrors::fileName; }
};
}  // namespace

TEST_F(MirrorTest, TheSettingsFileGivesTheMirrorsAndBrokenOnesFallBackToTheDefaults) {
    const auto defaults = ContentMirrors::defaults();
    ASSERT_EQ(defaults.size(), 2u);
    for (const auto& d : defaults) {
        EXPECT_TRUE(d.starts_with("http://127.0.0.1:")) << d;
        EXPECT_TRUE(d.ends_with("AssetBundles/VelmoraPro/Android/version_4_1/")) << d;
    }
    // absent: the defaults, written for the player to edit
    EXPECT_EQ(ContentMirrors::load(), defaults);
    EXPECT_TRUE(engine::Files::exists(file()));
    // The second load finds the file the first one wrote, so the written defaults must themselves
    // pass the loader's checks.
    EXPECT_EQ(ContentMirrors::load(), defaults);

    const std::string mine = "https://content.example/velmora/AssetBundles/VelmoraPro/Android/version_4_1/";
    ASSERT_TRUE(engine::Files::writeAtomic(file(), R"({"mirrors": [")" + mine + R"("]})"));
    EXPECT_EQ(ContentMirrors::load(), std::vector<std::string>{mine});

    // One fault per text: unparsable JSON, an empty list, a scheme other than http or https, a
    // wrong folder path, and a missing "mirrors" key.
    for (const char* broken : {"{nope", R"({"mirrors": []})",
                               R"({"mirrors": ["ftp://x/AssetBundles/VelmoraPro/Android/version_4_1/"]})",
                               R"({"mirrors": ["http://x/elsewhere/"]})", R"({"other": 1})"}) {
        ASSERT_TRUE(engine::Files::writeAtomic(file(), std::string(broken)));
        // A fresh capture on each pass, so an error logged for an earlier text cannot satisfy the
        // check for this one.
        engine::LogCapture log;
        EXPECT_EQ(ContentMirrors::load(), defaults) << broken;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "using the defaults")) << broken;
    }
}

TEST_F(MirrorTest, AnOversizedSettingsFileIsSetAsideUnread) {
    const std::string mine = "https://content.example/velmora/AssetBundles/VelmoraPro/Android/version_4_1/";
    ASSERT_TRUE(engine::Files::writeAtomic(file(), R"({"mirrors": [")" + mine + R"("]})"));
    // Growing the file leaves the valid JSON at its start, so it is the size, 1 GiB, that gets it
    // refused.
    std::filesystem::resize_file(file(), std::uintmax_t{1} << 30);  // sparse
    engine::LogCapture log;
    EXPECT_EQ(ContentMirrors::load(), ContentMirrors::defaults());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "too large")) << log.text();
    // The full size under the new name shows the file was set aside whole. That frees the original
    // name, so the next load takes the path for an absent file.
    EXPECT_EQ(std::filesystem::file_size(data.path() / "content-mirrors.json.bad"), std::uintmax_t{1} << 30);
    EXPECT_EQ(ContentMirrors::load(), ContentMirrors::defaults());  // the defaults are written afresh
    EXPECT_TRUE(engine::Files::exists(file()));
}

TEST_F(GameWorldTest, ToastsCloseAfterTwoSecondsAndTheLatestIsTheOneHidden) {
    auto* service = world.createObject("GooglePlayService")->addComponent<GooglePlayService>();
    auto& dialogs = engine::Dialogs::instance();
    service->MessageToast("first");
    ASSERT_NE(dialogs.currentDialog(), nullptr);
    EXPECT_EQ(dialogs.currentDialog()->title, "");
    EXPECT_EQ(dialogs.currentDialog()->message, "first");
    EXPECT_EQ(dialogs.currentDialog()->buttonText, "Okay");
    // At 60 frames a second, two seconds are 120 frames: the toast is still up after 119 and gone
    // after 121.
    world.runFrames(119);
    EXPECT_TRUE(dialogs.isShowing());
    world.runFrames(2);
    EXPECT_FALSE(dialogs.isShowing());

    // two within 2 s: the first timer hides the second toast, the first stays until pressed
    service->MessageToast("one");
    world.runFrames(30);
    service->MessageToast("two");
    // Now 130 frames after "one" and 100 after "two". Only the first timer has run out, and it hid
    // "two", the toast on top.
    world.runFrames(100);
    ASSERT_TRUE(dialogs.isShowing());
    EXPECT_EQ(dialogs.currentDialog()->message, "one");
    // At frame 190 the second timer, due at 30 + 120 = 150, has passed as well, yet "one" is still
    // showing.
    world.runFrames(60);
    EXPECT_EQ(dialogs.currentDialog()->message, "one");
    engine::LogCapture log;
    EXPECT_TRUE(dialogs.press());
    EXPECT_TRUE(log.contains("message: ok button was clicked"));
}

TEST_F(GameWorldTest, FeatureToastsGoThroughTheGameServicesOnceTheyExist) {
    FeatureManager::showToast("early");
    EXPECT_TRUE(engine::Dialogs::instance().shown().empty());
    // Before this assignment a toast is dropped, not queued: the single dialog counted below is
    // "later", and "early" never turns up.
    MainController::googlePlayService =
        world.createObject("GooglePlayService")->addComponent<GooglePlayService>();
    FeatureManager::showMessage("title", "later");
    ASSERT_EQ(engine::Dialogs::instance().shown().size(), 1u);
    EXPECT_EQ(engine::Dialogs::instance().shown()[0].message, "later");
}
