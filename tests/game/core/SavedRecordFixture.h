/*
 * Gives each test a temporary directory, a fresh engine world and a device clock fixed at kNoon.
 * The constructor points the persistent data path at the directory, so what a test saves by name
 * can be read, or overwritten, as raw bytes through bytesOf and writeBytes. The destructor resets
 * the registries again and deletes the directory.
 */
#pragma once
// A world with its own persistent folder and clean registries, for the saved-record tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/Timestamp.h"
#include "engine/render/RenderComponents.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/TimeCalculation.h"
#include "tests/support/Registries.h"

struct SavedRecordTest : ::testing::Test {
    std::filesystem::path folder;
    engine::World world;

    // 2024-03-01 12:00:00 UTC, so that time stamps are reproducible.
    static constexpr engine::Timestamp kNoon{638448912000000000};

    SavedRecordTest() {
        // The process id keeps parallel test processes apart, the counter the fixtures within one
        // process; remove_all clears what an earlier process with the same id may have left.
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("velmora_records_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        testsupport::resetAllRegistries();
        engine::Paths::setPersistentData(folder);
        engine::registerRenderComponents();  // the shipped vehicles have bodies, as at the program's start
        // The clock belongs to the current world, so the world member must already exist here.
        DeviceClock::current().setNow(kNoon);
    }
    ~SavedRecordTest() override {
        testsupport::resetAllRegistries();
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path file(const std::string& name) const { return folder / name; }
    std::vector<std::uint8_t> bytesOf(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};
