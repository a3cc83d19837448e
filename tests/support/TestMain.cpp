// Test entry point: every test process gets its own empty data folder, so no test writes
// into the user's real one, and nothing leaks from one run into the next. The game's test programs
// know every component type by name, as the program does, so prefabs and content packages load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef VELMORA_PROGRAM_TYPES
#include "app/Registration.h"
#endif

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    std::filesystem::path home = made ? std::filesystem::path(made) : std::filesystem::path();
    if (made) setenv("XDG_DATA_HOME", made, 1);
#ifdef VELMORA_PROGRAM_TYPES
    app::registerComponentTypes();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (made) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
