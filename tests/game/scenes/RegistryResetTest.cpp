#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

// Every game class that keeps process-wide state behind a static reset() is in the tests' one
// reset list, so that no fixture starts from what an earlier test left behind.
TEST(RegistryReset, TheTestsResetEveryClassWithAStaticReset) {
    const std::filesystem::path root = std::filesystem::path(VELMORA_SOURCE_ASSETS).parent_path();
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string list = read(root / "tests/support/Registries.cpp");
    ASSERT_FALSE(list.empty());
    const std::regex classWord(R"((enum\s+)?(?:class|struct)\s+(\w+)[^;{()>]*\{)");
    std::set<std::string> missing;
    int classes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "game")) {
        if (entry.path().extension() != ".h") continue;
        const std::string text = read(entry.path());
        std::size_t at = 0;
        while ((at = text.find("static void reset()", at)) != std::string::npos) {
            // The class is the last one opened before the declaration.
            std::string owner;
            const std::string before = text.substr(0, at);
            for (std::sregex_iterator m(before.begin(), before.end(), classWord), end; m != end; ++m)
                if (!(*m)[1].matched) owner = (*m)[2];  // an enum class declares no reset
            ++classes;
            if (owner.empty() || list.find(owner + "::reset();") == std::string::npos)
                missing.insert(owner.empty() ? entry.path().string() : owner);
            at += 1;
        }
    }
    EXPECT_GE(classes, 21);
    EXPECT_TRUE(missing.empty()) << "not reset by testsupport::resetAllRegistries: "
                                 << ::testing::PrintToString(missing);
}
