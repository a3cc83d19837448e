#pragma once
// The drive's one-time hints, reached as InputController::helpController. A hint darkens the
// screen, shrinks a spotlight onto the lever or readout it explains, then shows its header, text
// and icon; while it is shown the game runs at the hint's own time scale. Each hint is shown once
// per installation (the preference "HelpDisplayed<n>": 1 still to show, 0 shown) and only during the
// trip whose count of completed trips before it equals the hint's level. A `Constant` hint closes
// 1 s after its text shows; an `Event` hint stays until a click, a key or the action it points at.
//
// The hint list is content: "Hints/HelpData.json" under the resources, one entry per HelpType in
// value order, read by `build`; its spotlight pictures are drawn by scripts/hint-pictures.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/HintHook.h"

ENGINE_ENUM(HelpDisplayDuration, Constant = 0, Event = 1);

// One hint of the list.
class HelpData : public engine::Component {
    ENGINE_COMPONENT(HelpData)
  public:
    std::string header;
    std::string helpDescription;
    engine::Ref<engine::Object> position;  // the spot; its local position is where the spotlight goes
    HelpDisplayDuration duration = HelpDisplayDuration::Constant;
    std::string icon;  // a sprite
    int level = 0;
    float timer = 1.0f;    // the time scale while shown; above 0
    glm::vec2 spot{0.0f};  // the spot in reference-screen pixels from the centre (content)

    template <class V>
    void fields(V& v) {
        v("header", header);
        v("helpDescription", helpDescription);
        v("duration", duration);
        v("icon", icon);
        v("level", level);
        v("timer", timer);
        v("spot", spot);
    }
};

class HelpController : public engine::Component {
    ENGINE_COMPONENT(HelpController)
  public:
    static constexpr int kHintCount = 14;
    static constexpr const char* contentPath = "Hints/HelpData.json";
    static constexpr float kSpotStart = 10.0f;
    static constexpr float kSpotEnd = 3.5f;
    static constexpr float kShrinkPerSecond = 0.2f * 60.0f;

    engine::Ref<engine::Object> textContent;
    engine::Ref<engine::Canvas> container;
    engine::Ref<engine::Image> Masked;
    engine::Ref<engine::Image> MaskImage;
    engine::Ref<engine::Text> header;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> logo;
    engine::Ref<engine::Image> actionImage;
    HelpType _type = HelpType::Accelerator;
    std::vector<engine::Ref<HelpData>> help;
    std::array<bool, kHintCount> HelpCalled{};
    bool helpDisplayed = true;
    // Whether the player has done what an Event hint points at (the registry answers: the throttle
    // opened for Accelerator, ...); such a hint also ends on a click or a key.
    std::function<bool(HelpType)> actionDone;
    std::array<int, kHintCount> asked{};  // requests this drive, per hint
    std::vector<HelpType> shown;          // the hints shown this drive, in order

    // The stored key of hint `type`.
    static std::string key(int type) { return "HelpDisplayed" + std::to_string(type); }
    // Lays the hints out on a new child of `parent` and reads the hint list from the content; a list
    // that cannot be read leaves the hints empty (none is ever shown) and logs why.
    static HelpController* build(engine::Object* parent);

    void Initialize();
    void CryForHelp(int type);
    void CryForHelp(HelpType type) { CryForHelp(static_cast<int>(type)); }
    engine::Routine HelpFocus(int component);

    template <class V>
    void fields(V& v) {
        v("textContent", textContent);
        v("container", container);
        v("Masked", Masked);
        v("MaskImage", MaskImage);
        v("header", header);
        v("description", description);
        v("logo", logo);
        v("help", help);
        v("helpDisplayed", helpDisplayed);
    }
};
