#pragma once
// A point in time as a count of 100-nanosecond ticks since 0001-01-01 00:00 UTC.
#include <chrono>
#include <compare>
#include <cstdint>

namespace engine {

struct Timestamp {
    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    static constexpr Timestamp fromUnixSeconds(double seconds) {
        return {unixEpochTicks + static_cast<std::int64_t>(seconds * ticksPerSecond)};
    }
    constexpr double toUnixSeconds() const {
        return static_cast<double>(ticks - unixEpochTicks) / ticksPerSecond;
    }
    // The wall clock (not the game's time).
    static Timestamp now() {
        auto since = std::chrono::system_clock::now().time_since_epoch();
        return {unixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100};
    }

    friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;
};

}  // namespace engine
