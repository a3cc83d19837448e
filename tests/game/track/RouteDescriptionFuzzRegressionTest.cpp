// Route descriptions the fuzzer found to crash the reader, hang the builder, overflow the track
// geometry or lose their values on the way back to JSON: each is refused with an error that names
// the place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackTestSupport.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteValidator.h"

namespace {

std::string route(const std::string& tracks, const std::string& id = "1") {
    return R"({"id": )" + id + R"(, "name": "x", "tracks": [)" + tracks + "]}";
}
const std::string kMain = R"({"name": "M", "points": [[0, 0, 0], [0, 0, 1000]]})";

}  // namespace

TEST(RouteDescriptionFuzzRegression, OutOfRangeNumbersAreRefusedWhenRead) {
    struct Case {
        std::string json;
        const char* message;
    };
    const std::vector<Case> cases = {
        // Read as a float this was infinite, and written back as null.
        {route(R"({"name": "M", "points": [[0, 0, 0], [0, 0, 1e39]]})"),
         "tracks[0].points[1][2]: must be a number from -1000000 to 1000000"},
        // A track this long overflowed the spline's sample count.
        {route(R"({"name": "M", "points": [[0, 0, 0], [0, 0, 1e30]]})"),
         "tracks[0].points[1][2]: must be a number from -1000000 to 1000000"},
        {route(kMain +
               R"(, {"name": "P", "parallel": {"track": "M", "from": 0, "to": 900, "offset": -2e6}})"),
         "tracks[1].parallel.offset: must be a number from -1000000 to 1000000"},
        // Whole numbers beyond int were cut to their low bits.
        {route(kMain, "4294967297"), "route.id: must be a whole number from -2147483648 to 2147483647"},
        {route(kMain, "-2147483649"), "route.id: must be a whole number from -2147483648 to 2147483647"},
    };
    for (const auto& c : cases) {
        const std::string error = readingError(c.json);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    }
    EXPECT_EQ(RouteDescription::parse(route(kMain, "2147483647")).id, 2147483647);
    EXPECT_FLOAT_EQ(RouteDescription::parse(route(R"({"name": "M", "points": [[0, 0, -1e6], [0, 0, 1e6]]})"))
                        .tracks[0]
                        .points[1]
                        .z,
                    1e6f);
}

TEST(RouteDescriptionFuzzRegression, ANumberBeyondADoubleIsInvalidJsonNotACrash) {
    // The JSON parser reports this overflow with another exception than its syntax errors, and it
    // escaped the reader.
    const std::string json = route(R"({"name": "M", "points": [[0, 0, 0], [0, 0, 851e399]]})");
    EXPECT_NE(readingError(json).find("not valid JSON"), std::string::npos) << readingError(json);
    const std::vector<RouteError> errors = RouteValidator::validateJson(json);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rule, RouteValidator::kReadable);
}

TEST(RouteDescriptionFuzzRegression, AParallelTrackOfTooManyPointsIsNotBuilt) {
    // A tiny step made the builder sample the base track nearly a billion times.
    const std::string tiny = route(
        kMain +
        R"(, {"name": "P", "parallel": {"track": "M", "from": 0, "to": 900, "offset": 5, "step": 1e-6}})");
    const std::vector<RouteError> errors = RouteValidator::validateJson(tiny);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object, "P");
    EXPECT_EQ(errors[0].rule, "a parallel track has at most 10000 control points");

    const std::string fine = route(
        kMain +
        R"(, {"name": "P", "parallel": {"track": "M", "from": 0, "to": 900, "offset": 5, "step": 0.1}})");
    for (const RouteError& e : RouteValidator::validateJson(fine))
        EXPECT_NE(e.rule, "a parallel track has at most 10000 control points") << e.text();
}
