// Preference files that the loader handled badly: each loads, or is set aside, without losing
// anything later.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "tests/support/TempFolder.h"

using namespace engine;

TEST(PrefsFuzzRegression, ANumberBeyondAFloatMakesTheFileUnreadableNotTheNextOne) {
    // 1e300 was read as an infinite float; the next save wrote it as null, and the start after
    // that set the whole file aside.
    testsupport::TempFolder dir;
    Paths::setPersistentData(dir.path());
    for (const char* text : {R"({"volume": 1e300, "name": "x"})", R"({"volume": -3.5e38})"}) {
        Prefs::reset();
        (void)Files::remove(dir / "prefs.json.bad");
        ASSERT_TRUE(Files::writeAtomic(dir / "prefs.json", std::string_view(text)).ok());
        LogCapture log;
        EXPECT_FALSE(Prefs::hasKey("volume")) << text;
        EXPECT_EQ(Files::readText(dir / "prefs.json.bad").valueOr(""), text);
    }

    // The largest float still loads, and what is saved loads again.
    Prefs::reset();
    ASSERT_TRUE(Files::writeAtomic(dir / "prefs.json", std::string_view(R"({"volume": 3.4028234e38})")).ok());
    EXPECT_FLOAT_EQ(Prefs::getFloat("volume"), 3.4028234e38f);
    Prefs::setString("name", "x");
    ASSERT_TRUE(Prefs::save().ok());
    Prefs::reset();
    EXPECT_FLOAT_EQ(Prefs::getFloat("volume"), 3.4028234e38f);
    EXPECT_EQ(Prefs::getString("name"), "x");
    Prefs::reset();
    Paths::reset();
}
