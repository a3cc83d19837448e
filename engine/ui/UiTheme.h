#pragma once
// The UI's colours: light text on dark panels, so that a label made without a colour of its own can
// be read on the game's screens. Front ends and screens take their colours from here.
#include <string>

#include "engine/render/Color.h"

namespace engine {

struct UiTheme {
    Color text{0.94f, 0.95f, 0.97f, 1.0f};     // labels
    Color textDim{0.70f, 0.74f, 0.80f, 1.0f};  // secondary lines (tips, hints)
    Color panel{0.07f, 0.09f, 0.13f, 1.0f};    // full-screen panels (the loading screen)
    Color barBack{0.22f, 0.25f, 0.31f, 1.0f};  // an empty progress bar
    Color barFill{0.25f, 0.62f, 0.95f, 1.0f};  // its filled part
    // Shown above a dialog given no title of its own.
    std::string untitledDialog = "Velmora";

    // The theme in use (one per process).
    static UiTheme& current() {
        static UiTheme theme;
        return theme;
    }
};

}  // namespace engine
