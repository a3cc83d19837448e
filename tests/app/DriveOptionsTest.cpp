/*
 * Hands command-line words straight to app::takeDriveOptions and checks the weather and hour it
 * writes out, or that it turns the words down. An empty result means the words were taken; any
 * value counts as a refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/DriveOptions.h"
#include "game/core/GameData.h"

namespace {

std::optional<std::string> take(std::vector<std::string> args, app::DriveOptions& out) {
    app::Options options;
    options.rest = std::move(args);
    return app::takeDriveOptions(options, out);
}

TEST(DriveOptions, TakeTheWeatherAndTheStartHour) {
    app::DriveOptions drive;
    ASSERT_EQ(take({"--drive", "--weather", "Thunderstorm", "--hour", "18.9"}, drive), std::nullopt);
    EXPECT_EQ(drive.weather, static_cast<int>(Weather::Thunderstorm));
    EXPECT_FLOAT_EQ(drive.hour, 18.9f);
    app::DriveOptions plain;
    ASSERT_EQ(take({"--drive"}, plain), std::nullopt);
    EXPECT_EQ(plain.weather, static_cast<int>(Weather::Clear));
    EXPECT_FLOAT_EQ(plain.hour, 8.0f);
}

TEST(DriveOptions, RefuseABadWeatherOrHour) {
    // Only the first list names its type: the loop deduces the element type from it, and a bare
    // braced list gives it none. The hour 24 is refused, so the range ends below it; the last list
    // lacks --drive.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--drive", "--weather"},
                                                 {"--drive", "--weather", "Hail"},
                                                 {"--drive", "--weather", "fog"},
                                                 {"--drive", "--hour", "24"},
                                                 {"--drive", "--hour", "-1"},
                                                 {"--drive", "--hour", "8h"},
                                                 {"--drive", "--hour"},
                                                 {"--weather", "Fog"}}) {
        app::DriveOptions drive;
        EXPECT_NE(take(args, drive), std::nullopt) << args.back();
    }
}

}  // namespace
