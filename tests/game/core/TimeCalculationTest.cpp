/*
 * Checks TimeCalculation against a device clock that the tests set and advance by hand, so that
 * spans can be compared exactly. StoreTime and EndTime record the current moment; getDifference
 * counts from it, while getDifferenceData counts towards expiredTime. The last test makes its own
 * worlds, since it is about a clock setting that ends with its world.
 */
#include <gtest/gtest.h>

#include "SavedRecordFixture.h"
#include "game/core/TimeCalculation.h"

using TimeCalculationTest = SavedRecordTest;

namespace {
constexpr std::int64_t kSecond = engine::Timestamp::ticksPerSecond;
}

TEST_F(TimeCalculationTest, ElapsedAndRemainingTimeFollowTheDeviceClock) {
    TimeCalculation t;
    t.StoreTime();
    EXPECT_EQ(t.storedTime, kNoon);
    DeviceClock::current().advance(TimeSpan::fromSeconds(3 * 86400 + 60));
    EXPECT_EQ(t.getDifference().days(), 3);
    EXPECT_DOUBLE_EQ(t.getDifference().totalSeconds(), 3 * 86400 + 60);

    t.expiredTime = {kNoon.ticks + 86400 * kSecond};
    EXPECT_LT(t.getDifferenceData().ticks, 0);  // the moment has passed
    // Expiry is noon plus 1 day and the clock stands at noon plus 3 days and 60 s, which leaves
    // -(2 days + 60 s).
    EXPECT_DOUBLE_EQ(t.getDifferenceData().totalDays(), -2.0 - 60.0 / 86400.0);
}

TEST_F(TimeCalculationTest, EndTimeSetsTheExpiryInTheGivenUnit) {
    struct Case {
        float value;
        TypeofTime unit;
        std::int64_t seconds;
    };
    for (const Case& c : {Case{2.0f, TypeofTime::hr, 7200}, Case{1.5f, TypeofTime::min, 90},
                          Case{45.0f, TypeofTime::sec, 45}}) {
        TimeCalculation t;
        const engine::Timestamp expiry = t.EndTime(c.value, c.unit);
        EXPECT_EQ(t.storedTime, kNoon);
        EXPECT_EQ(expiry.ticks, kNoon.ticks + c.seconds * kSecond) << static_cast<int>(c.unit);
        EXPECT_EQ(t.expiredTime, expiry);
    }
    TimeCalculation days;
    days.expiredTime = {123};
    // Moving the clock shows that EndTime still stores the current moment for days, though it
    // returns the expiry already there.
    DeviceClock::current().advance(TimeSpan::fromSeconds(10));
    EXPECT_EQ(days.EndTime(4.0f, TypeofTime::day).ticks, 123);  // no new expiry for days
    EXPECT_EQ(days.storedTime.ticks, kNoon.ticks + 10 * kSecond);
}

TEST(DeviceClockTest, AFixedTimeBelongsToItsWorldOnly) {
    engine::Timestamp fixed{1000};
    {
        engine::World world;
        DeviceClock::current().setNow(fixed);
        EXPECT_EQ(DeviceClock::now(), fixed);
        DeviceClock::current().useWallClock();
        EXPECT_GT(DeviceClock::now(), fixed);
        // Fixed again so that the world ends with a set time; left on the wall clock, the check on
        // the next world would prove nothing.
        DeviceClock::current().setNow(fixed);
    }
    engine::World next;
    EXPECT_NE(DeviceClock::now(), fixed);
}
