#pragma once
// The driving scene's game clock, on the object "GameTimeData" (Game::gameTimeData). While it runs,
// the scenario's hour of day (GameData::timer) advances 0.01 hour each time more than 3 s of the
// engine's scaled time have passed, wraps at 24, is shown on the heads-up display as "HH MM" with a
// blinking separator, and is handed to the weather. A pause (time scale 0) stands it still; the
// pause calls stop it and start it again.
//
//   Game::gameTimeData->Initalize();   // writes the start time to the readout
//   Game::gameTimeData->Init();        // starts the clock and the separator blink
//   Game::gameTimeData->TimeController(true, false, true);   // paused
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class TimeData : public engine::Component {
    ENGINE_COMPONENT(TimeData)
  public:
    static constexpr float kTickSeconds = 3.0f;
    static constexpr float kTickHours = 0.01f;
    // The clock counts in whole hundred-thousandths of an hour, so that its steps add up exactly
    // (ten steps from 18.9 give 19.0, not a float sum a hair above it); a float hour of the day
    // holds such a count without loss.
    static constexpr long long kUnitsPerHour = 100000;
    static constexpr float kSeparatorHidden = 0.5f;
    static constexpr float kSeparatorShown = 1.0f;

    engine::RoutineHandle seperatorBlink;  // the running separator blink
    bool isTimer = false;                  // the clock runs
    float currentValue = 0.0f;             // game hours that passed while the waiting-train view was open
    float previousValue = 0.0f;            // the clock value when that view opened
    bool isArrival = false;                // kind of the current next-task banner
    int cityId = 0;
    double previousTime = 0.0;  // engine time of the last tick (or of the start)

    // The heads-up display's clock readout: the text that shows the time and the separator shown
    // and hidden between hours and minutes. Empty while the scene has no display; the clock runs
    // all the same.
    engine::Ref<engine::Text> readoutValue;
    engine::Ref<engine::Object> readoutSeparator;
    std::string readout;  // the text written last

    // Starts (or restarts) the clock.
    void Init();
    // Writes the start time to the readout.
    void Initalize();
    // isPause and isStopped: paused; isPause alone: resumed; otherwise the waiting-train view opens
    // (isrender) or closes, and on closing the timetable moves by the game time it was open.
    void TimeController(bool isStopped, bool isrender, bool isPause);

    void update() override;

    // The hour one tick after `hours`, on the clock's grid (before the wrap at 24).
    static float nextHour(float hours);
    // "HH MM" of an hour of the day (24 and more show hour 0).
    static std::string formatReadout(float hours);
    // Hours and minutes of a number of hours, two digits each around `separator`, whole days dropped.
    static std::string formatClock(float hours, const char* separator);

    template <class V>
    void fields(V& v) {
        v("isTimer", isTimer);
        v("currentValue", currentValue);
        v("previousValue", previousValue);
        v("isArrival", isArrival);
        v("cityId", cityId);
        v("readoutValue", readoutValue);
        v("readoutSeparator", readoutSeparator);
    }

  private:
    engine::Routine SeperatorBlink();
    void writeReadout(float hours);
};
