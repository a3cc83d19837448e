#pragma once
// The heads-up display: eight readouts (speed limit, train speed, next station, next signal with its
// lamp, next switch, next speed-limit board and the limit it sets, the game clock). The supervisor
// and the game clock write the readouts' texts; the display owns their colours, the signal lamp,
// the blinks and when the whole display hides (pause, the waiting-train overlay, station stops,
// the trip's climax). When the scene brings no readouts of its own, Initialize lays them out in code
// along the top of the screen.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/HudHook.h"

// One readout, on its own object.
class TextData : public engine::Component {
    ENGINE_COMPONENT(TextData)
  public:
    TextTypes type = TextTypes::speedLimit;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Text> unit;
    engine::Color color = engine::colors::white;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> titleCard;
    engine::Ref<engine::Button> button;

    void awake() override;

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("icon", icon);
        v("label", label);
        v("value", value);
        v("unit", unit);
        v("color", color);
        v("titleCard", titleCard);
    }
};

// Holding a readout shows its title card.
class TextHUDButton : public engine::Component {
    ENGINE_COMPONENT(TextHUDButton)
  public:
    int buttonCount = 0;
    bool held = false;

    void update() override;

    template <class V>
    void fields(V& v) {
        v("buttonCount", buttonCount);
    }
};

class TextController : public engine::Component {
    ENGINE_COMPONENT(TextController)
  public:
    static constexpr float kBlink = 0.4f;
    static constexpr engine::Color kLampRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kLampYellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr engine::Color kLampGreen{0.0f, 1.0f, 0.0f, 1.0f};

    engine::Ref<engine::Canvas> container;
    std::array<engine::Ref<TextData>, 8> text;
    engine::Ref<engine::Object> SignalLight;
    std::array<glm::vec3, 3> SignalLightPos{};
    engine::Color gameUIgrey{0.25f, 0.25f, 0.25f, 1.0f};
    engine::Color gameUIgreen{0.25f, 0.63f, 0.0f, 1.0f};
    engine::Color gameUIred{1.0f, 0.08f, 0.08f, 1.0f};
    engine::Color gameUIwhite{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color gameUIblack{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color gameUIblue{0.0f, 0.0f, 0.0f, 1.0f};
    engine::RoutineHandle stationNameBlink;

    void Initialize();
    void PauseEventFired(bool isPause);
    void RenderCamEventFired(bool isRenderCam);
    void StationStopEventFired(bool isStopped);
    void OverSpeedingRed(bool setred);
    engine::Routine SpeedLimitLabelFlash();
    engine::Routine DistToStationFlashOnce();
    engine::Routine StationNameIndication();
    void DistToStationGreen(bool setgreen);
    // Shows an aspect on the lamp (the supervisor's stored next signal's; -1 none: nothing changes).
    void refreshSignalLights(int aspect);
    // Shows or hides readout 3 (the supervisor's wait-for-green flag follows it on its side).
    void setSignalActive(bool active);
    // The display of the current drive (set by Initialize), or none.
    static TextController* current();
    static void reset();
    void SetContainerStatus(TextTypes t, bool b);
    void SetIconStatus(TextTypes t, bool b);
    void buttonDown(int buttonCount);
    void buttonUp(int buttonCount);

    // --- what the writers use of the readouts
    TextData* slot(TextTypes t) const;
    void setValue(TextTypes t, const std::string& value);
    void setLabel(TextTypes t, const std::string& label);
    void setUnit(TextTypes t, const std::string& unit);
    std::string valueOf(TextTypes t) const;
    // The readout's object is active.
    bool isShown(TextTypes t) const;
    bool signalLampIsRed() const;
    // The station readout's background ("bg") and its caption ("bg"/"Label").
    engine::Image* stationBackground() const;
    engine::Text* stationCaption() const;

    template <class V>
    void fields(V& v) {
        v("text", text);
        v("SignalLight", SignalLight);
        v("gameUIgrey", gameUIgrey);
        v("gameUIgreen", gameUIgreen);
        v("gameUIred", gameUIred);
        v("gameUIwhite", gameUIwhite);
        v("gameUIblack", gameUIblack);
        v("gameUIblue", gameUIblue);
    }

  private:
    struct ReadoutLayout;  // a readout's kind, caption, place, width and unit
    void buildReadouts();
    void buildReadout(engine::Object& canvasObject, const ReadoutLayout& l);
    void buildNextLimitValue(engine::Object& readout, TextData& data);
    void answerHook();
    static inline engine::Ref<TextController> active_;
    void setCanvas(bool shown);
    void setClock(bool shown);
    static bool hasPath();
    static bool readyToDrive();
};
