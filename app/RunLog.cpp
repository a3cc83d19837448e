/*
 * Keeps this run's log file beside those of earlier runs. Starting it shifts the old files, opens
 * a new one and hooks that to the engine's log; lines added later share the same stream. Until a
 * start succeeds, added lines go nowhere.
 */
#include "app/RunLog.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Paths.h"

namespace app {
namespace {
std::filesystem::path logPath(int age) {
    const std::filesystem::path folder = engine::Paths::persistentData();
    return folder / (age == 0 ? std::string(kRunLogName) : "velmora." + std::to_string(age) + ".log");
}

std::shared_ptr<std::ofstream>& runLog() {
    static std::shared_ptr<std::ofstream> file;
    return file;
}
}  // namespace

void startRunLog(const std::string& firstLine) {
    std::error_code ignored;
    std::filesystem::remove(logPath(kRunLogsKept), ignored);
    // Oldest first (2 to 3, 1 to 2, 0 to 1), so each target name is free; the other way round, a
    // rename would land on a log not yet moved.
    for (int age = kRunLogsKept - 1; age >= 0; --age)
        std::filesystem::rename(logPath(age), logPath(age + 1), ignored);
    // A log is appended line by line and flushed, so that a run that crashes still leaves its lines.
    auto file = std::make_shared<std::ofstream>(logPath(0), std::ios::out | std::ios::trunc);
    if (!*file) {
        engine::log::warning("the log cannot be kept in " + logPath(0).string());
        return;
    }
    *file << firstLine << '\n' << std::flush;
    // The sink holds its own share of the stream, which keeps the file open while the sink is set.
    engine::log::setSink([file](std::string_view line) { *file << line << '\n' << std::flush; });
    runLog() = std::move(file);
}

void addToRunLog(const std::string& line) {
    if (const auto& file = runLog()) *file << line << '\n' << std::flush;
}

}  // namespace app
