// The screenshot panel: F12 captures the drawn frame into the panel over the paused drive; Save
// (Enter or its button) writes the picture as a PNG under "screenshots/" in the data folder and
// names it in a toast, or names the failure and leaves no file; Cancel (Backspace) resumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/PngImage.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Toast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"
#include "game/presentation/CameraToGallery.h"
#include "game/presentation/PauseMenuManager.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The fixture builds the pause menu and the panel under one root in a bare world, then mostly
// drives them as a player would, with keys, clicks and whole frames. The data folder is a
// temporary one, so a file found under "screenshots" was written by the running test.
class ScreenshotPanel : public ::testing::Test {
  protected:
    testsupport::TempFolder data;
    engine::World world;
    PauseMenuManager* pause = nullptr;
    CameraToGallery* panel = nullptr;

    // The reset comes first so that it cannot undo the data path set after it. One frame runs at
    // the end, so each test body starts on a world that has already updated once.
    void SetUp() override {
        testsupport::resetAllRegistries();
        engine::Paths::setPersistentData(data.path());
        engine::Object* root = world.createObject("InputController");
        pause = world.createObject("PauseMenuManager", root)->addComponent<PauseMenuManager>();
        pause->Init();
        panel = CameraToGallery::build(root);
        panel->Init();
        engine::UiPointer::of(world);  // clicks reach the widgets, as in the program
        world.runFrame();
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    // Press and release each get a frame of their own, so two calls in a row count as two separate
    // presses and not as one held key. A call therefore moves the world on by two frames.
    void key(engine::Key k) {
        engine::Input& in = engine::Input::of(world);
        in.pressKey(k);
        world.runFrame();
        in.releaseKey(k);
        world.runFrame();
    }
    // F12, answered by a screen whose bottom half is red and top half blue.
    void capture() {
        // The order matters: the frame after the press lets the panel ask for a capture, fulfil
        // then answers that request, and the last frame lets the panel take the picture in.
        // Callers can check the panel directly afterwards.
        engine::ScreenCapture& screen = engine::ScreenCapture::of(world);
        screen.setFrontEndAttached(true);
        engine::Input::of(world).pressKey(engine::Key::F12);
        world.runFrame();
        engine::Input::of(world).releaseKey(engine::Key::F12);
        screen.fulfil([](int, int, int w, int h, std::vector<std::uint8_t>& rgba) {
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);  // alpha 0, as a cleared window reads
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    rgba[(static_cast<std::size_t>(y) * w + x) * 4 + (y < h / 2 ? 0 : 2)] = 200;
        });
        world.runFrame();
    }
    // Gives bare file names, and an empty list when "screenshots" is missing or is a plain file.
    // The order of a directory walk is unspecified, so the tests compare only the count or
    // emptiness.
    std::vector<std::string> saved() const {
        std::vector<std::string> names;
        if (fs::is_directory(data / "screenshots"))
            for (const auto& e : fs::directory_iterator(data / "screenshots"))
                names.push_back(e.path().filename());
        return names;
    }
    // A null component counts as not shown. The whole chain of parents is asked, so a button that
    // is active itself but sits under an inactive parent is not shown either.
    static bool shown(const engine::Component* c) { return c && c->object().activeInHierarchy(); }
    // Measures against the 1280 by 720 screen that the saved picture is also expected to have, so
    // positions and sizes can be compared with the capture directly.
    engine::Rect rectOf(const engine::Component& c) const {
        return engine::RectTransform::screenRectOf(c.object(), engine::Rect{0, 0, 1280, 720});
    }
    std::string lastToast() const {
        const auto& h = engine::Toast::current().history();
        return h.empty() ? std::string() : h.back();
    }
};

TEST_F(ScreenshotPanel, F12ShowsTheCaptureOverThePausedDriveAndEnterSavesItAsAPng) {
    EXPECT_FALSE(panel->isOpen());
    capture();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_TRUE(pause->is_pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown(panel->save.get()));
    EXPECT_TRUE(shown(panel->CancelButton.get()));
    EXPECT_FALSE(shown(panel->socailShare.get()));  // nothing to share to on the desktop
    EXPECT_FALSE(shown(panel->gameIcon.get()));
    ASSERT_TRUE(panel->texture);
    EXPECT_EQ(panel->screenShot->texture, panel->texture);

    key(engine::Key::Return);
    // Searching from position 0 backwards can match only at the start, so this is a prefix check
    // and the rest of the name stays open. The name is relative to the data folder, which is why
    // the read below joins the two.
    ASSERT_EQ(panel->lastSaved.rfind("screenshots/velmora-", 0), 0u) << panel->lastSaved;
    EXPECT_EQ(saved().size(), 1u);
    EXPECT_EQ(lastToast(), "Screenshot saved: " + panel->lastSaved);
    // A successful save takes the Save button away but leaves the panel open until Cancel.
    EXPECT_FALSE(shown(panel->save.get()));
    EXPECT_TRUE(panel->isOpen());

    // The picture is read back from disk and decoded, so the checks below cover the written file
    // and not just the texture in memory.
    auto bytes = engine::Files::readBytes(data / panel->lastSaved);
    ASSERT_TRUE(bytes);
    auto png = engine::decodePng(*bytes);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 1280);
    ASSERT_EQ(png->height(), 720);
    // Right way up and opaque: the screen's bottom rows are red, its top rows blue.
    EXPECT_EQ(png->getPixel(10, 10), engine::Color(200 / 255.0f, 0, 0, 1));
    // Row 710 lies above the middle at 360, hence blue. Alpha is 1 although the captured bytes had
    // 0.
    EXPECT_EQ(png->getPixel(10, 710), engine::Color(0, 0, 200 / 255.0f, 1));

    key(engine::Key::Backspace);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(pause->is_pause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A capture while the panel shows would be of the panel itself: F12 is ignored until it closes, and
// while a capture is under way.
TEST_F(ScreenshotPanel, F12IsIgnoredWhileThePanelShowsOrACaptureIsUnderWay) {
    engine::ScreenCapture& screen = engine::ScreenCapture::of(world);
    capture();
    ASSERT_TRUE(panel->isOpen());
    // Holding the first texture keeps it alive, so a later one cannot reuse its address and the
    // inequality at the end really means a new picture.
    const std::shared_ptr<engine::Texture> first = panel->texture;
    key(engine::Key::F12);
    world.runFrames(3);
    EXPECT_EQ(screen.pending(), 0u) << "no capture asked for";
    EXPECT_EQ(panel->texture, first);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(shown(panel->save.get()));

    key(engine::Key::Backspace);
    ASSERT_FALSE(panel->isOpen());
    // Nothing answers these presses, so the request from the first is still pending when the
    // second comes, and the count must stay at 1.
    key(engine::Key::F12);
    key(engine::Key::F12);  // before the first capture has come
    EXPECT_EQ(screen.pending(), 1u);
    capture();  // a third press, and the frame comes
    EXPECT_EQ(screen.pending(), 0u);
    ASSERT_TRUE(panel->isOpen());
    EXPECT_NE(panel->texture, first);
}

TEST_F(ScreenshotPanel, TheButtonsWorkByMouse) {
    capture();
    engine::Input& in = engine::Input::of(world);
    // The rectangle is looked up at the moment of the click, so it reflects the layout of the open
    // panel. Press and release fall in separate frames, as with keys.
    auto click = [&](const engine::Component& button) {
        in.setPointer(rectOf(button).center());
        in.pointerDown();
        world.runFrame();
        in.pointerUp();
        world.runFrame();
    };
    click(*panel->save);
    EXPECT_EQ(saved().size(), 1u);
    click(*panel->CancelButton);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenshotPanel, ResumingThroughThePauseMenuClosesThePanelAndCancelAlsoResumesAnUnpausedDrive) {
    capture();
    // Only the pause menu is addressed here; the panel has to notice the resume and close by
    // itself.
    key(engine::Key::Escape);
    EXPECT_FALSE(pause->is_pause);
    EXPECT_FALSE(panel->isOpen());

    // At the trip's end the pause button has gone: the capture does not pause, cancel resumes all the same.
    pause->ClimaxEventFired(true);
    capture();
    ASSERT_TRUE(panel->isOpen());
    // The panel can be open while is_pause is false, so neither state may be derived from the
    // other.
    EXPECT_FALSE(pause->is_pause);
    key(engine::Key::Backspace);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenshotPanel, AFailedWriteSaysSoKeepsSaveAndLeavesNoFile) {
    struct Case {
        const char* name;
        // Runs between the capture and Enter, so the failure strikes the save and not the opening
        // of the panel.
        std::function<void(const fs::path&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"a file where the folder goes", [](const fs::path& d) { std::ofstream(d / "screenshots") << "x"; }},
        {"the disk fails mid-write",
         [](const fs::path& d) {
             // The folder is made first so that the write is the step that fails, not the creation
             // of the folder.
             fs::create_directories(d / "screenshots");
             engine::Files::failNextWrites(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a plain file as well as a folder and accepts a missing path, so each case starts
        // clean whatever the one before left behind.
        fs::remove_all(data / "screenshots");
        capture();
        c.breakIt(data.path());
        key(engine::Key::Return);
        EXPECT_EQ(lastToast().rfind("Screenshot not saved: ", 0), 0u) << lastToast();
        EXPECT_TRUE(panel->lastSaved.empty());
        EXPECT_TRUE(shown(panel->save.get()));  // the player can try again
        // In the first case "screenshots" is a file and there is nothing to list. In the second
        // the folder exists and must hold no partial picture.
        if (fs::is_directory(data / "screenshots")) {
            EXPECT_EQ(saved(), std::vector<std::string>{});
        }
        key(engine::Key::Backspace);
    }
}

TEST_F(ScreenshotPanel, ShareHidesItselfAndSavesOnlyWhenSaveStillShows) {
    // Must be set before the capture, since the share button is expected as soon as the panel
    // opens.
    panel->shareAvailable = true;
    for (bool shareFirst : {true, false}) {
        SCOPED_TRACE(shareFirst ? "share first" : "save, then share");
        fs::remove_all(data / "screenshots");
        capture();
        ASSERT_TRUE(shown(panel->socailShare.get()));
        // Share has to write the picture itself if Save was not used, but must not write a second
        // file if it was.
        if (shareFirst) {
            panel->Share();
        } else {
            panel->ScreenShoptAutoSave();
            panel->Share();
        }
        EXPECT_FALSE(shown(panel->socailShare.get()));
        EXPECT_FALSE(shown(panel->save.get()));
        EXPECT_TRUE(shown(panel->CancelButton.get()));
        EXPECT_EQ(saved().size(), 1u);  // saved once either way
        panel->CancelButtons();
        EXPECT_FALSE(panel->isOpen());
    }
}

TEST_F(ScreenshotPanel, TheLayoutFollowsTheCaptureAndShrinksOnDenseScreens) {
    // Needs no open panel, only a size. The tolerance of 0.05 matches expected values rounded to
    // one decimal.
    const CameraToGallery::Layout l = CameraToGallery::layoutFor(1280, 720);
    EXPECT_NEAR(l.commonButton.x, 581.8f, 0.05f);
    EXPECT_NEAR(l.commonButton.y, -327.3f, 0.05f);
    EXPECT_NEAR(l.title.y, 377.3f, 0.05f);
    EXPECT_EQ(l.title.x, 0.0f);
    EXPECT_NEAR(l.cancel.x, 611.8f, 0.05f);
    EXPECT_NEAR(l.cancel.y, 300.0f, 0.05f);

    // An unknown density of 0 and anything up to 320 keep full size; at 480 the factor is 320 /
    // 480 = 0.6667.
    const std::vector<std::pair<float, float>> density = {
        {0.0f, 1.0f}, {96.0f, 1.0f}, {320.0f, 1.0f}, {480.0f, 0.6667f}};
    for (auto [dpi, factor] : density) {
        SCOPED_TRACE(dpi);
        // Set before the capture, because the scale is checked as the panel opens.
        engine::Screen::stateOf(world).dpi = dpi;
        capture();
        EXPECT_NEAR(panel->parent->transform.localScale.x, factor, 1e-4f);
        EXPECT_NEAR(panel->parent->transform.localScale.z, factor, 1e-4f);
        panel->CancelButtons();
    }
    // Back to full scale, or the sizes measured below would still be a third smaller.
    engine::Screen::stateOf(world).dpi = 0.0f;
    capture();
    // The frame and the picture take the capture's size at their scales; every button lies on screen.
    const engine::Rect frame = rectOf(*panel->screenshotParent);
    EXPECT_NEAR(frame.width, 1280 * CameraToGallery::kFrameScale, 0.5f);
    EXPECT_NEAR(rectOf(*panel->screenShot).height, 720 * CameraToGallery::kFrameScale * 0.98f, 0.5f);
    const engine::Rect screen{0, 0, 1280, 720};
    for (const engine::Component* c : {static_cast<const engine::Component*>(panel->save.get()),
                                       static_cast<const engine::Component*>(panel->CancelButton.get())}) {
        const engine::Rect r = rectOf(*c);
        // Two opposite corners are enough, as both shapes are upright rectangles.
        EXPECT_TRUE(screen.contains({r.xMin(), r.yMin()}) && screen.contains({r.xMax(), r.yMax()}));
    }
}

}  // namespace
