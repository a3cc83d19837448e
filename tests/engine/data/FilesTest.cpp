#include "engine/data/Files.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

using engine::Files;
using testing_support::TempFolder;

namespace {
struct FilesTest : ::testing::Test {
    TempFolder dir;
    void TearDown() override { Files::reset(); }
};
}  // namespace

TEST_F(FilesTest, WritesAndReadsBackBytesAndText) {
    const auto file = dir / "a/b/data.bin";  // missing folders are made
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(Files::writeAtomic(file, bytes).ok());
    auto back = Files::readBytes(file);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, bytes);

    ASSERT_TRUE(Files::writeAtomic(file, std::string_view("replaced\n")).ok());
    EXPECT_EQ(Files::readText(file).value(), "replaced\n");
    ASSERT_TRUE(Files::writeAtomic(file, std::string_view()).ok());
    EXPECT_EQ(Files::readText(file).value(), "");
    EXPECT_EQ(Files::listDirectory(dir / "a/b").value(), std::vector<std::string>{"data.bin"});
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
    const auto file = dir / "record.dat";
    ASSERT_TRUE(Files::writeAtomic(file, std::string_view("old contents")).ok());

    Files::failNextWrites(2);
    for (int i = 0; i < 2; ++i) {
        engine::Status status =
            Files::writeAtomic(file, std::string_view("new contents, much longer than before"));
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error().find("record.dat"), std::string::npos) << status.error();
        EXPECT_EQ(Files::readText(file).value(), "old contents");
        EXPECT_EQ(Files::listDirectory(dir.path()).value(), std::vector<std::string>{"record.dat"});
    }
    EXPECT_EQ(Files::pendingWriteFailures(), 0);
    EXPECT_TRUE(Files::writeAtomic(file, std::string_view("new")).ok());
    EXPECT_EQ(Files::readText(file).value(), "new");
}

TEST_F(FilesTest, ErrorsAreReturnedNotThrown) {
    auto missing = Files::readBytes(dir / "missing.dat");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.dat"), std::string::npos) << missing.error();
    EXPECT_THROW(missing.value(), std::logic_error);

    EXPECT_FALSE(Files::readText(dir.path()).ok());  // a folder
    EXPECT_FALSE(Files::move(dir / "missing.dat", dir / "x").ok());
    EXPECT_FALSE(Files::listDirectory(dir / "missing").ok());

    ASSERT_TRUE(Files::writeAtomic(dir / "plain", std::string_view("x")).ok());
    EXPECT_FALSE(
        Files::writeAtomic(dir / "plain/inside.txt", std::string_view("y")).ok());  // parent is a file
    EXPECT_FALSE(Files::createDirectories(dir / "plain/sub").ok());
    EXPECT_FALSE(Files::writeAtomic(dir.path() / "", std::string_view("y")).ok());
}

TEST_F(FilesTest, ManagesFilesAndFolders) {
    ASSERT_TRUE(Files::createDirectories(dir / "sub/deeper").ok());
    for (const char* name : {"c.txt", "a.txt", "b.txt"})
        ASSERT_TRUE(Files::writeAtomic(dir / name, std::string_view(name)).ok());
    EXPECT_EQ(Files::listDirectory(dir.path()).value(),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "sub"}));
    EXPECT_TRUE(Files::isDirectory(dir / "sub"));
    EXPECT_FALSE(Files::isDirectory(dir / "a.txt"));

    // Moving replaces the target.
    ASSERT_TRUE(Files::move(dir / "a.txt", dir / "b.txt").ok());
    EXPECT_FALSE(Files::exists(dir / "a.txt"));
    EXPECT_EQ(Files::readText(dir / "b.txt").value(), "a.txt");

    auto aside = Files::moveAside(dir / "b.txt");
    ASSERT_TRUE(aside.ok()) << aside.error();
    EXPECT_EQ(*aside, dir / "b.txt.bad");
    EXPECT_EQ(Files::readText(*aside).value(), "a.txt");

    EXPECT_TRUE(Files::remove(dir / "c.txt").ok());
    EXPECT_TRUE(Files::remove(dir / "c.txt").ok());  // already gone
    EXPECT_FALSE(Files::remove(dir / "sub").ok());   // not empty
    EXPECT_TRUE(Files::removeAll(dir / "sub").ok());
    EXPECT_EQ(Files::listDirectory(dir.path()).value(), std::vector<std::string>{"b.txt.bad"});
}
