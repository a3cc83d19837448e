#pragma once
// The screenshot panel of the driving scene, reached as InputController::screenShot. F12 copies the
// drawn frame into `texture` and shows it in a panel over the paused drive: the picture in its frame,
// a title, Save (Enter) and Cancel (Backspace). Save writes the picture as a PNG file under
// "screenshots/" in the data folder (atomically) and says so in a toast, or says why it could not;
// Cancel closes the panel and resumes the drive through the pause menu. The share button is laid out
// but only shown where there is something to share to (`shareAvailable`; never on the desktop).
//
// SocialShare (SocialShare.h) is the smaller capture with a single preview image.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class CameraToGallery : public engine::Component {
    ENGINE_COMPONENT(CameraToGallery)
  public:
    static constexpr float kFrameScale = 0.8734972f;  // the frame round the picture
    static constexpr float kPictureScale = 0.98f;
    static constexpr float kDenseDpi = 320.0f;             // above this the panel shrinks by kDenseDpi / dpi
    static constexpr const char* kFolder = "screenshots";  // under the data folder
    static constexpr int kSortOrder = 40;                  // over the pause menu

    std::shared_ptr<engine::Texture> texture;  // the last capture, opaque; replaced by each capture
    engine::Ref<engine::Button> save;
    engine::Ref<engine::Button> socailShare;
    engine::Ref<engine::Button> CancelButton;
    engine::Ref<engine::Image> screenShot;        // shows the picture
    engine::Ref<engine::Image> screenshotParent;  // the frame behind it
    engine::Ref<engine::Image> bgScreenShot;      // the panel's background
    engine::Ref<engine::Image> gameIcon;          // placed by Init, kept hidden
    engine::Ref<engine::Object> ButtonParent;
    engine::Ref<engine::Object> commonButton;  // holds save (and share)
    engine::Ref<engine::Object> title;
    engine::Ref<engine::Object> parent;  // the panel's root, scaled down on dense screens
    bool shareAvailable = false;         // an application to hand the picture to
    std::string lastSaved;               // the last file saved, relative to the data folder

    // Lays the panel out in code on a new canvas under `parent`.
    static CameraToGallery* build(engine::Object* parent);

    // Hides the panel and binds its buttons.
    void Init();
    // Starts TakeSnapshot with the screen's size.
    void MakeScreenShot();
    // Waits for the frame being drawn, copies it into `texture`, lays the panel out round it and
    // shows it; then pauses the drive (while it can be paused).
    engine::Routine TakeSnapshot(int width, int height);
    // Save: writes the picture; the button goes once the file is written.
    void ScreenShoptAutoSave();
    // Share: hides the share button, and saves while the save button still shows.
    void Share();
    // Cancel: resumes the drive and hides the panel.
    void CancelButtons();

    // F12 captures (not while the panel shows or a capture is under way); while the panel shows,
    // Enter saves and Backspace cancels.
    void update() override;
    bool isOpen() const;

    // The panel's scale for a screen of `dpi` dots per inch (0: not known).
    static float densityFactor(float dpi);
    // Anchored positions of the layout for a capture of width w and height h.
    struct Layout {
        glm::vec2 buttonParent, commonButton, title, cancel;
    };
    static Layout layoutFor(int w, int h);

    // Copies the drawn frame's rectangle (0, 0, width, height) into a new opaque texture, once the
    // frame is drawn, and hands it to `done`; shared with SocialShare.
    static engine::Routine grab(int width, int height,
                                std::function<void(std::shared_ptr<engine::Texture>)> done);

    template <class V>
    void fields(V& v) {
        v("save", save);
        v("socailShare", socailShare);
        v("CancelButton", CancelButton);
        v("screenShot", screenShot);
        v("screenshotParent", screenshotParent);
        v("bgScreenShot", bgScreenShot);
        v("gameIcon", gameIcon);
        v("ButtonParent", ButtonParent);
        v("commonButton", commonButton);
        v("title", title);
        v("parent", parent);
        v("shareAvailable", shareAvailable);
    }

  private:
    void showPanel(int width, int height);
    void hidePanel();
    // The data folder's path for a new screenshot, relative to it: "screenshots/<name>.png".
    std::string newFileName() const;
    bool initialised_ = false;
    engine::RoutineHandle snapshot_;  // the capture under way, if any
};
