/*
 * Computes stored, elapsed and remaining times from one replaceable clock, so fixing DeviceClock
 * moves each query with it.
 */
#include "game/core/TimeCalculation.h"

#include "engine/core/World.h"

DeviceClock& DeviceClock::current() {
    return engine::World::current().service<DeviceClock>();
}

engine::Timestamp DeviceClock::now() {
    if (engine::World* world = engine::World::currentOrNull()) {
        // Without the service or a fixed moment, control falls through to the wall clock.
        if (const DeviceClock* clock = world->findService<DeviceClock>(); clock && clock->fixed_)
            return *clock->fixed_;
    }
    return engine::Timestamp::now();
}

void DeviceClock::advance(TimeSpan span) {
    // Advancing a running wall clock also stops it: the result becomes the fixed moment until
    // useWallClock is called.
    const engine::Timestamp from = fixed_ ? *fixed_ : engine::Timestamp::now();
    fixed_ = engine::Timestamp{from.ticks + span.ticks};
}

void TimeCalculation::StoreTime() {
    storedTime = now();
}

TimeSpan TimeCalculation::getDifference() const {
    return {now().ticks - storedTime.ticks};
}

TimeSpan TimeCalculation::getDifferenceData() const {
    return {expiredTime.ticks - now().ticks};
}

engine::Timestamp TimeCalculation::EndTime(float value, TypeofTime unit) {
    // One reading serves both fields, so they differ by exactly the span: 1.5 with hr gives 5400
    // seconds, or 54,000,000,000 ticks.
    const engine::Timestamp start = now();
    storedTime = start;
    double seconds = 0.0;
    switch (unit) {
        case TypeofTime::hr:
            seconds = static_cast<double>(value) * 3600.0;
            break;
        case TypeofTime::min:
            seconds = static_cast<double>(value) * 60.0;
            break;
        case TypeofTime::sec:
            seconds = static_cast<double>(value);
            break;
        case TypeofTime::day:
            // storedTime has already moved to now at this point.
            return expiredTime;  // no unit of its own: the previous moment stands
    }
    expiredTime = {start.ticks + TimeSpan::fromSeconds(seconds).ticks};
    return expiredTime;
}
