/*
 * Advances the scenario's hour of day in fixed steps and turns it into text. update() takes a step
 * once enough engine time has passed, then writes the readout, calls the weather hook and wraps
 * the hour. Init() sets the isTimer flag that update() waits for; TimeController() clears it for a
 * pause and also moves the timetable when the waiting-train view closes.
 */
#include "game/core/TimeData.h"
#include "game/core/TimeController.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/presentation/WeatherClockHook.h"

ENGINE_REGISTER_COMPONENT(TimeData)
ENGINE_REGISTER_COMPONENT(TimeController)

std::string TimeData::formatReadout(float hours) {
    return formatClock(hours, " ");
}

std::string TimeData::formatClock(float hours, const char* separator) {
    // Whole hours and minutes of the span, counted in rounded milliseconds so that 8.06 shows 03
    // minutes however the float rounds.
    const long long ms = std::llround(static_cast<double>(hours) * 3600000.0);
    // Adding 24 before the second remainder keeps a negative span in 0..23: -1 hour gives -1, then
    // 23. An hour of 24 gives 0.
    const long long h = ((ms / 3600000) % 24 + 24) % 24;
    const long long m = ((ms / 60000) % 60 + 60) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld%s%02lld", h, separator, m);
    return text;
}

float TimeData::nextHour(float hours) {
    // The added 0.5 rounds before the cast truncates, so the step is 1000 units: 18.9 becomes
    // 1890000 + 1000 = 1891000 units, which is 18.91.
    constexpr long long step = static_cast<long long>(kTickHours * kUnitsPerHour + 0.5f);
    const long long units = std::llround(static_cast<double>(hours) * kUnitsPerHour) + step;
    return static_cast<float>(static_cast<double>(units) / kUnitsPerHour);
}

void TimeData::writeReadout(float hours) {
    readout = formatReadout(hours);
    if (engine::Text* value = readoutValue.get()) value->text = readout;
}

void TimeData::Init() {
    previousTime = engine::Time::time();
    isTimer = true;
    // Resuming comes through here too, so a blink that is still running is stopped first;
    // otherwise two routines would switch the same separator.
    if (seperatorBlink) stopRoutine(seperatorBlink);
    seperatorBlink = startRoutine(SeperatorBlink(), "TimeData.SeperatorBlink");
}

void TimeData::Initalize() {
    if (GameData* data = Game::gameData.get()) writeReadout(data->timer);
}

engine::Routine TimeData::SeperatorBlink() {
    for (;;) {
        if (engine::Object* s = readoutSeparator.get()) s->setActive(false);
        co_await engine::seconds(kSeparatorHidden);
        if (engine::Object* s = readoutSeparator.get()) s->setActive(true);
        co_await engine::seconds(kSeparatorShown);
    }
}

void TimeData::update() {
    if (!isTimer) return;
    const double now = engine::Time::time();
    if (now - previousTime <= kTickSeconds) return;
    GameData* data = Game::gameData.get();
    if (!data) return;
    data->timer = nextHour(data->timer);
    writeReadout(data->timer);
    if (WeatherClockHook::timeOfDay) WeatherClockHook::timeOfDay(data->timer);
    // Wrapped after the readout and the weather call, so at midnight the hook can receive 24 while
    // the stored hour becomes 0.
    if (data->timer >= 24.0f) data->timer = 0.0f;
    previousTime = now;
}

void TimeData::TimeController(bool isStopped, bool isrender, bool isPause) {
    if (isPause) {
        if (isStopped) {
            if (seperatorBlink) stopRoutine(seperatorBlink);
            seperatorBlink = {};
            if (TimeData* clock = Game::gameTimeData.get()) clock->isTimer = false;
        } else if (TimeData* clock = Game::gameTimeData.get()) {
            clock->Init();
        }
        return;
    }
    GameData* data = Game::gameData.get();
    if (!data) return;
    if (isrender) {
        previousValue = data->timer;
        return;
    }
    // Opened at 23.95 and closed at 0.02, the difference is -23.93; adding 24 gives the 0.07 hour
    // that passed.
    currentValue = data->timer - previousValue;
    // The clock wrapped at midnight while the view was open.
    if (currentValue < 0.0f) currentValue += 24.0f;
    for (TimerData& stop : data->timerData) {
        stop.arrivalData += currentValue;
        stop.depatureData += currentValue;
    }
    // The next-task banner is rebuilt from isArrival by the message cards once they exist.
}
