#pragma once
// A saved point in time with elapsed and remaining-time queries on the device clock.
#include <cstdint>
#include <optional>

#include "engine/data/Timestamp.h"
#include "game/core/SerializationCorvantis.h"

enum class TypeofTime { hr = 0, min = 1, sec = 2, day = 3 };

// A signed length of time in 100-nanosecond ticks.
struct TimeSpan {
    static constexpr std::int64_t ticksPerSecond = engine::Timestamp::ticksPerSecond;

    std::int64_t ticks = 0;

    static TimeSpan fromSeconds(double seconds) {
        return {static_cast<std::int64_t>(seconds * static_cast<double>(ticksPerSecond))};
    }
    double totalSeconds() const { return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond); }
    double totalHours() const { return totalSeconds() / 3600.0; }
    double totalDays() const { return totalSeconds() / 86400.0; }
    // Whole days, truncated towards zero.
    int days() const { return static_cast<int>(ticks / (ticksPerSecond * 86400)); }

    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

    template <class V>
    void fields(V& v) {
        v("ticks", ticks);
    }
};

// The device's clock as the records see it: the wall clock, unless a test has fixed it. One per
// world (a world service), so a fixed time never leaks into another world.
class DeviceClock {
  public:
    // The current world's clock.
    static DeviceClock& current();
    // The fixed moment when one is set, else the wall clock; the wall clock when no world exists.
    static engine::Timestamp now();

    void setNow(engine::Timestamp moment) { fixed_ = moment; }
    void advance(TimeSpan span);
    void useWallClock() { fixed_.reset(); }

  private:
    std::optional<engine::Timestamp> fixed_;
};

class TimeCalculation : public SerializationCorvantis {
  public:
    engine::Timestamp storedTime;   // the zero point in time in a new record
    engine::Timestamp expiredTime;  // when something expires
    TimeSpan currentTime;

    // The device's clock (DeviceClock::now).
    static engine::Timestamp now() { return DeviceClock::now(); }

    // storedTime becomes now.
    void StoreTime();
    // now - storedTime.
    TimeSpan getDifference() const;
    // expiredTime - now: negative once the moment has passed.
    TimeSpan getDifferenceData() const;
    // storedTime becomes now; for hr, min and sec expiredTime becomes now plus the value in that
    // unit (day leaves expiredTime as it was). Answers expiredTime.
    engine::Timestamp EndTime(float value, TypeofTime unit);

    template <class V>
    void fields(V& v) {
        v("storedTime", storedTime);
        v("expiredTime", expiredTime);
        v("currentTime", currentTime);
    }
};
