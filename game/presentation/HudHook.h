#pragma once
// How the supervisor (cab) writes the heads-up display: the readouts' texts, their visibility, the
// signal lamp, the colours and the blinks. TextController::Initialize answers every slot; while no
// display answers, `answered()` is empty and the writers skip it.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

// The slot of each readout.
enum class TextTypes {
    speedLimit = 0,
    trainSpeed = 1,
    upcomingStation = 2,
    upcomingSignal = 3,
    upcomingSwitch = 4,
    upcomingLimit = 5,
    upcomingLimitValue = 6,
    time = 7
};

struct HudHook {
    static inline std::function<void(TextTypes, const std::string&)> onValue, onLabel, onUnit;
    static inline std::function<std::string(TextTypes)> onReadValue;
    static inline std::function<bool(TextTypes)> onShown;
    static inline std::function<bool()> onLampRed;
    static inline std::function<void(TextTypes, bool)> onContainerStatus;
    static inline std::function<void(bool)> onSignalActive, onOverSpeedingRed, onDistToStationGreen;
    // The lamp shows an aspect (0 red, 1 yellow, 2 green; other values change nothing).
    static inline std::function<void(int)> onSignalLights;
    static inline std::function<engine::Routine()> onSpeedLimitLabelFlash, onDistToStationFlashOnce;
    // The station name's blink starts (true, kept in TextController::stationNameBlink) or stops.
    static inline std::function<void(bool)> onStationNameBlink;

    // The calls, on the display that answers; none while no display does.
    static const HudHook* answered() {
        static const HudHook calls;
        return onValue ? &calls : nullptr;
    }
    void setValue(TextTypes t, const std::string& v) const { onValue(t, v); }
    void setLabel(TextTypes t, const std::string& v) const { onLabel(t, v); }
    void setUnit(TextTypes t, const std::string& v) const { onUnit(t, v); }
    std::string valueOf(TextTypes t) const { return onReadValue(t); }
    bool isShown(TextTypes t) const { return onShown(t); }
    bool signalLampIsRed() const { return onLampRed(); }
    void SetContainerStatus(TextTypes t, bool b) const { onContainerStatus(t, b); }
    void setSignalActive(bool b) const { onSignalActive(b); }
    void OverSpeedingRed(bool b) const { onOverSpeedingRed(b); }
    void DistToStationGreen(bool b) const { onDistToStationGreen(b); }
    void refreshSignalLights(int aspect) const { onSignalLights(aspect); }
    engine::Routine SpeedLimitLabelFlash() const { return onSpeedLimitLabelFlash(); }
    engine::Routine DistToStationFlashOnce() const { return onDistToStationFlashOnce(); }
    void StationNameIndication(bool start) const { onStationNameBlink(start); }

    static void reset() {
        onValue = onLabel = onUnit = nullptr;
        onReadValue = nullptr;
        onShown = nullptr;
        onLampRed = nullptr;
        onContainerStatus = nullptr;
        onSignalActive = onOverSpeedingRed = onDistToStationGreen = nullptr;
        onSignalLights = nullptr;
        onSpeedLimitLabelFlash = onDistToStationFlashOnce = nullptr;
        onStationNameBlink = nullptr;
    }
};
