/*
 * Captures the screen on F12, shows the picture in a panel over the paused drive, and writes it as
 * a PNG under the persistent data folder when the player saves. The panel is built hidden, and its
 * buttons and keys respond only after Init has run. A key press starts a routine that waits for
 * the capture, stores it in the shared texture, opens the panel and then pauses the drive. Saving
 * encodes that same texture, while cancelling resumes the drive and hides the panel. Visibility
 * doubles as state: a shown frame means the panel is open, and a shown save button means the
 * picture is still unsaved.
 */
#include "game/presentation/CameraToGallery.h"

#include <ctime>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/PngImage.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Toast.h"
#include "game/core/UiParts.h"
#include "game/presentation/PauseMenuManager.h"

ENGINE_REGISTER_COMPONENT(CameraToGallery)

namespace {

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}
template <class C>
void show(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) p->object().setActive(on);
}
// Asks for visibility in the hierarchy, so a button whose own flag is on still counts as hidden
// while a parent is off. A null reference counts as hidden too.
template <class C>
bool shown(const engine::Ref<C>& c) {
    const C* p = c.get();
    return p && p->object().activeInHierarchy();
}

// Sets position and size together. A null object, or one without a RectTransform, is left as it
// is.
void placeAt(engine::Object* o, glm::vec2 position, glm::vec2 size) {
    if (!o) return;
    if (auto* r = o->getComponent<engine::RectTransform>()) {
        r->anchoredPosition = position;
        r->sizeDelta = size;
    }
}
void placeAt(engine::Object* o, glm::vec2 position) {
    if (!o) return;
    if (auto* r = o->getComponent<engine::RectTransform>()) r->anchoredPosition = position;
}

// The capture's colour only: the picture keeps no alpha.
std::shared_ptr<engine::Texture> opaque(std::shared_ptr<engine::Texture> picture) {
    picture->name = "Screenshot";
    std::vector<std::uint8_t>& rgba = picture->pixels();
    // Pixels are four bytes each with alpha last, so the loop visits indices 3, 7, 11 and so on,
    // and leaves the colour bytes alone.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    picture->touch();
    return picture;
}

}  // namespace

// ---------------------------------------------------------------- layout

CameraToGallery* CameraToGallery::build(engine::Object* owner) {
    engine::Object* canvas = uiparts::canvas("ScreenShotPanel", owner, kSortOrder);
    auto* panel = canvas->addComponent<CameraToGallery>();
    engine::Object* root = uiparts::rect("parent", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    root->getComponent<engine::RectTransform>()->stretch();
    panel->parent = root;
    engine::Object* bg = uiparts::rect("bgScreenShot", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    bg->getComponent<engine::RectTransform>()->stretch();
    panel->bgScreenShot = uiparts::image(bg, {0.02f, 0.03f, 0.05f, 0.92f});
    engine::Object* icon = uiparts::rect("gameIcon", root, {0.0f, 0.0f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    panel->gameIcon = uiparts::image(icon, {0.85f, 0.55f, 0.12f, 1.0f});

    // The frame and the picture take the capture's size when it comes.
    engine::Object* frame =
        uiparts::rect("screenshotParent", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    panel->screenshotParent = uiparts::image(frame, {0.93f, 0.93f, 0.9f, 1.0f});
    engine::Object* picture =
        uiparts::rect("screenShot", frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    panel->screenShot = uiparts::image(picture, engine::colors::white);

    // The buttons are children of the frame, not of the root, so they take on the frame's scale
    // and disappear whenever the frame is hidden.
    engine::Object* buttons =
        uiparts::rect("ButtonParent", frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    panel->ButtonParent = buttons;
    engine::Object* title = uiparts::rect("title", buttons, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 34.0f});
    uiparts::text("caption", title, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 34.0f}, "SCREENSHOT", 24,
                  engine::colors::white);
    panel->title = title;
    // Save (and share) sit in the bottom-right corner of the picture, cancel in the top-right one.
    engine::Object* common =
        uiparts::rect("commonButton", buttons, {0.5f, 0.5f}, {0.0f, 0.0f}, {470.0f, 64.0f}, {1.0f, 0.0f});
    panel->commonButton = common;
    panel->save = uiparts::button("save", common, {1.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, 64.0f}, "SAVE (Enter)",
                                  {0.2f, 0.55f, 0.3f, 1.0f}, {1.0f, 0.5f}, 22);
    panel->socailShare = uiparts::button("socailShare", common, {0.0f, 0.5f}, {0.0f, 0.0f}, {220.0f, 64.0f},
                                         "SHARE", {0.2f, 0.4f, 0.65f, 1.0f}, {0.0f, 0.5f}, 22);
    panel->CancelButton =
        uiparts::button("CancelButton", buttons, {0.5f, 0.5f}, {0.0f, 0.0f}, {290.0f, 64.0f},
                        "CANCEL (Backspace)", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, 22);
    // The panel starts closed. hidePanel does not cover the game icon, which is why that is
    // switched off separately.
    panel->hidePanel();
    show(panel->gameIcon, false);
    return panel;
}

// Shrinks the panel on dense screens only: at twice kDenseDpi the factor is 0.5, at or below
// kDenseDpi it is 1.
float CameraToGallery::densityFactor(float dpi) {
    return dpi > kDenseDpi ? kDenseDpi / dpi : 1.0f;
}

// Offsets from the centre of the picture, with y pointing up, listed in the order in which Layout
// declares its members. For 1920x1080 the save group lands near (873, -491), the title near (0,
// 541) and cancel near (903, 450).
CameraToGallery::Layout CameraToGallery::layoutFor(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {{0.0f, 0.0f}, {w / 2.2f, -h / 2.2f}, {0.0f, h / 2.2f + 50.0f}, {w / 2.2f + 30.0f, h / 2.4f}};
}

// ---------------------------------------------------------------- set-up

void CameraToGallery::Init() {
    const int w = engine::Screen::width();
    // Both coordinates come from the width, by integer division: 1366 pixels give (170, 170).
    if (engine::Image* icon = gameIcon.get()) placeAt(&icon->object(), glm::vec2(static_cast<float>(w / 8)));
    show(ButtonParent.get(), false);
    show(screenshotParent, false);
    show(gameIcon, false);
    show(bgScreenShot, false);
    if (engine::Button* b = save.get()) {
        // Clearing first keeps a repeated Init from making one press run the handler twice. It
        // also drops any other handler attached to the button earlier, and the same holds for the
        // two buttons below.
        b->onClick.clear();
        b->onClick.subscribe(this, [this] { ScreenShoptAutoSave(); });
    }
    if (engine::Button* b = CancelButton.get()) {
        b->onClick.clear();
        b->onClick.subscribe(this, [this] { CancelButtons(); });
    }
    if (engine::Button* b = socailShare.get()) {
        b->onClick.clear();
        b->onClick.subscribe(this, [this] { Share(); });
    }
    // Resuming through the pause menu (Esc) closes the panel as cancel does.
    if (PauseMenuManager* pause = PauseMenuManager::current())
        pause->pauseEvent.subscribe(this, [this](bool paused) {
            // Only the end of a pause closes the panel; the pause that TakeSnapshot itself begins
            // must leave it open. hidePanel merely switches objects off, so running it again from
            // CancelButtons does no harm.
            if (!paused) hidePanel();
        });
    initialised_ = true;
}

bool CameraToGallery::isOpen() const {
    return shown(screenshotParent);
}

// ---------------------------------------------------------------- capture

engine::Routine CameraToGallery::grab(int width, int height,
                                      std::function<void(std::shared_ptr<engine::Texture>)> done) {
    // The capture answers after drawing; the routine may end first, so the answer goes to shared state.
    auto result = std::make_shared<std::shared_ptr<engine::Texture>>();
    // The callback holds its own share of the result, so a late answer still has a valid place to
    // go after the routine has ended.
    engine::ScreenCapture::current().request(
        0, 0, width, height, [result](std::shared_ptr<engine::Texture> t) { *result = std::move(t); });
    // (The wait's condition holds a plain pointer: GCC destroys a lambda's captured shared_ptr in a
    // co_await expression twice.)
    const std::shared_ptr<engine::Texture>* answer = result.get();
    co_await engine::until([answer] { return *answer != nullptr; });
    // Alpha is set before the picture is handed over, so the panel and the saved file both get the
    // opaque version.
    done(opaque(*result));
}

// The handle is kept because update checks it to refuse a second capture while this one is still
// running.
void CameraToGallery::MakeScreenShot() {
    snapshot_ = startRoutine(TakeSnapshot(engine::Screen::width(), engine::Screen::height()), "TakeSnapshot");
}

engine::Routine CameraToGallery::TakeSnapshot(int width, int height) {
    // The texture has to be stored before showPanel runs, since showPanel passes it to the
    // picture. Opening the panel only after the capture also keeps the panel out of the shot.
    co_await grab(width, height, [this](std::shared_ptr<engine::Texture> t) { texture = std::move(t); });
    showPanel(width, height);
    engine::log::debug("screenshot taken: " + std::to_string(width) + "x" + std::to_string(height));
    // The drive waits behind the panel (not at the trip's end, when the pause button has gone).
    if (PauseMenuManager* pause = PauseMenuManager::current())
        if (!pause->is_pause && pause->pause_btn && pause->pause_btn->object().activeSelf())
            pause->PauseBtn(true);
}

// Sizes and positions are set afresh on each opening, because the capture's size can differ from
// the previous one.
void CameraToGallery::showPanel(int width, int height) {
    show(gameIcon, false);
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    if (engine::Image* frame = screenshotParent.get()) {
        placeAt(&frame->object(), glm::vec2(0.0f), size);
        // The picture and the buttons inherit this scale, so the picture's final size is the
        // capture size times kFrameScale times kPictureScale.
        frame->transform().localScale = glm::vec3(kFrameScale, kFrameScale, 0.0f);
    }
    if (engine::Image* picture = screenShot.get()) {
        picture->texture = texture;
        picture->sprite.clear();
        placeAt(&picture->object(), glm::vec2(0.0f), size);
        picture->transform().localScale = glm::vec3(kPictureScale, kPictureScale, 0.0f);
        picture->color = engine::colors::white;
    }
    const Layout layout = layoutFor(width, height);
    placeAt(ButtonParent.get(), layout.buttonParent, size);
    placeAt(commonButton.get(), layout.commonButton);
    placeAt(title.get(), layout.title);
    if (engine::Button* cancel = CancelButton.get()) placeAt(&cancel->object(), layout.cancel);
    const float factor = densityFactor(engine::Screen::dpi());
    if (engine::Object* root = parent.get()) root->transform.localScale = glm::vec3(factor);
    // Brings back the save button that a successful save hid, which marks the new picture as
    // unsaved.
    show(save, true);
    show(CancelButton, true);
    show(socailShare, shareAvailable);
    show(screenshotParent, true);
    show(bgScreenShot, true);
    show(ButtonParent.get(), true);
}

// ---------------------------------------------------------------- buttons

std::string CameraToGallery::newFileName() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and a terminator, well within the 32 bytes.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string(kFolder) + "/velmora-" + stamp;
    const auto data = engine::Paths::persistentData();
    std::string name = base + ".png";
    // Stamps have a resolution of one second and follow local time, so they can repeat, also when
    // the clock is set back. A taken name gets -2, then -3 and so on, and an existing picture is
    // never chosen for overwriting.
    for (int n = 2; engine::Files::exists(data / name); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

void CameraToGallery::ScreenShoptAutoSave() {
    engine::Toast& toast = engine::Toast::current();
    const std::vector<std::uint8_t> png = texture ? engine::encodePng(*texture) : std::vector<std::uint8_t>{};
    // Covers both a missing texture and an encoder that returned nothing.
    if (png.empty()) {
        engine::log::error("screenshot: there is no picture to save");
        toast.show("Screenshot not saved: there is no picture", engine::Toast::longSeconds);
        return;
    }
    const std::string name = newFileName();
    if (engine::Status written = engine::Files::writeAtomic(engine::Paths::persistentData() / name, png);
        !written) {
        // The button stays, so that the player can try again.
        engine::log::error("screenshot: " + written.error());
        toast.show("Screenshot not saved: " + written.error(), engine::Toast::longSeconds);
        return;
    }
    lastSaved = name;
    // Hiding the button is also what blocks a second save of the same picture, because the Enter
    // key and Share both check that it is shown.
    show(save, false);
    toast.show("Screenshot saved: " + name, engine::Toast::longSeconds);
}

void CameraToGallery::Share() {
    show(socailShare, false);
    // A picture already saved is not written again.
    if (shown(save)) ScreenShoptAutoSave();
}

void CameraToGallery::CancelButtons() {
    if (PauseMenuManager* pause = PauseMenuManager::current()) pause->PauseBtn(false);
    // Hides the panel directly as well, so that it closes even when there is no pause menu to send
    // the event.
    hidePanel();
}

// The texture is kept; the next capture replaces it.
void CameraToGallery::hidePanel() {
    show(ButtonParent.get(), false);
    show(screenshotParent, false);
    show(bgScreenShot, false);
}

void CameraToGallery::update() {
    if (!initialised_) return;
    const engine::Input& in = engine::Input::of(world());
    // A capture taken while the panel shows would be of the panel itself: F12 waits until it closes
    // (and until a capture under way has come).
    if (!isOpen()) {
        // The panel is still closed between the key press and the arrival of the picture, so
        // isOpen alone would let a second press through.
        if (in.getKeyDown(engine::Key::F12) && !world().isRunning(snapshot_)) MakeScreenShot();
        return;
    }
    // Enter does nothing once the picture is saved. If Enter and Backspace go down in the same
    // frame while the picture is unsaved, the save wins and the panel stays open.
    if ((in.getKeyDown(engine::Key::Return) || in.getKeyDown(engine::Key::KeypadEnter)) && shown(save))
        ScreenShoptAutoSave();
    else if (in.getKeyDown(engine::Key::Backspace))
        CancelButtons();
}
