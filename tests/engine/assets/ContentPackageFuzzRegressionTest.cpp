// Content package files that opening handled badly: each is refused without harm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/ContentPackage.h"
#include "engine/core/World.h"

using namespace engine;

TEST(ContentPackageFuzzRegression, AFileLargerThanAnyPackageIsRefusedWithoutBeingRead) {
    // A damaged download of any size used to be read into memory whole before its size was checked.
    World world;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("velmora_huge_" + std::to_string(::getpid()) + ".assetBundles");
    std::ofstream(file).put('x');
    std::filesystem::resize_file(file, PackageLimits{}.maxPackageBytes + 1);  // sparse: no disk used
    std::string error;
    EXPECT_EQ(ContentPackage::openFile(file, &error), nullptr);
    EXPECT_NE(error.find("has 536870913 bytes, more than the limit of 536870912"), std::string::npos)
        << error;
    EXPECT_EQ(ContentPackage::openCount(), 0u);
    std::filesystem::remove(file);
}
