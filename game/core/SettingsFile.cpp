/*
 * Reads a JSON settings document for SettingsFile::load and reports the result as text: empty
 * means `doc` is filled, kMissing means there was no file, anything else is a problem to log.
 */
#include "game/core/SettingsFile.h"

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"

std::string SettingsFile::readDocument(const char* fileName, const nlohmann::json& defaults,
                                       nlohmann::json& doc) {
    const auto file = engine::Paths::persistentData() / fileName;
    if (!engine::Files::exists(file)) {
        // A failed write is only a warning: the caller still gets kMissing and uses the defaults,
        // and the next load finds no file and tries again.
        engine::Status written = engine::Files::writeAtomic(file, defaults.dump(2) + "\n");
        if (!written) engine::log::warning("cannot write " + file.string() + ": " + written.error());
        return kMissing;
    }
    auto text = engine::Files::readText(file, maxBytes);
    if (!text) {
        std::string problem = text.error();
        // Unreadable (too large, a folder): kept aside, so the next start writes the defaults.
        if (auto aside = engine::Files::moveAside(file, ".bad"))
            problem += "; kept as " + aside->filename().string();
        return problem;
    }
    try {
        // Text that does not parse stays under its own name, so the problem is logged at each load
        // until the file changes.
        doc = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void SettingsFile::logProblem(const char* fileName, const std::string& what, const std::string& problem) {
    const auto file = engine::Paths::persistentData() / fileName;
    engine::log::error(what + " " + file.string() + ": " + problem + "; using the defaults");
}
