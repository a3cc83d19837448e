/*
 * Loads a language file into the table of texts and tells subscribers when to look their keys up
 * again. A load reads or fetches the text, parses it completely and only then swaps the table, so
 * a failure leaves the old texts in use. The file name and load counter are static: the first
 * skips reloading the same file, the second lets overlapping loads find out that a newer one has
 * started.
 */
#include "game/core/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/data/Paths.h"
#include "engine/net/Http.h"

ENGINE_REGISTER_COMPONENT(LocalizationManager)

engine::Ref<LocalizationManager> LocalizationManager::instance;
std::string LocalizationManager::previousLanguage;
engine::Event<> LocalizationManager::LangChanged;
std::uint64_t LocalizationManager::loadCounter_ = 0;

void LocalizationManager::awake() {
    // A second instance removes its whole object and returns before it can replace the first.
    if (instance && instance.get() != this) {
        object().destroy();
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void LocalizationManager::onDestroy() {
    // A destroyed duplicate must not clear the reference to the instance that stays.
    if (instance.get() == this) instance = nullptr;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    // A linear search in file order, which is why the first of two equal keys wins.
    for (const LocalizedTextData& row : _data)
        if (row.data == key) return row.Value;
    return std::string(key);
}

void LocalizationManager::fireTranslateEvent() {
    if (LangChanged.hasSubscribers()) LangChanged.raise();
}

std::string LocalizationManager::languageFile(int index) const {
    // Tested first because the fallback to entry 0 needs at least one entry.
    if (languageName.empty()) return {};
    if (index < 0 || index >= static_cast<int>(languageName.size())) index = 0;
    return languageName[static_cast<std::size_t>(index)];
}

engine::Result<std::vector<LocalizedTextData>> LocalizationManager::parse(std::string_view text) {
    // The last argument turns exceptions off; bad input comes back as a discarded value instead.
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return engine::fail("not valid JSON");
    if (!document.is_object())
        return engine::fail("expected an object with \"items\", found " + engine::jsonio::describe(document));
    auto items = document.find("items");
    if (items == document.end() || !items->is_array())
        return engine::fail("expected an object with an \"items\" array");
    LocalizationData parsed;
    if (engine::Status read = engine::readJson(document, parsed); !read) return engine::fail(read.error());
    std::vector<LocalizedTextData> rows;
    rows.reserve(parsed.items.size());
    for (LocalizationItem& item : parsed.items) rows.push_back({std::move(item.key), std::move(item.value)});
    return rows;
}

engine::Routine LocalizationManager::LoadLocalizedText(std::string fileName) {
    // The component can be destroyed while the routine waits, so self is checked before the table
    // is written.
    engine::Ref<LocalizationManager> self(this);
    if (fileName == previousLanguage) {
        co_await engine::nextFrame();
        fireTranslateEvent();
        co_return;
    }
    previousLanguage = fileName;
    // If file A takes ticket 1 and file B ticket 2, A finds 1 != 2 when it finishes and drops its
    // text, even if it finishes last.
    const std::uint64_t ticket = ++loadCounter_;

    const std::string path = (engine::Paths::streamingAssets() / fileName).string();
    std::string text;
    std::string problem;
    if (engine::Files::exists(path)) {
        auto read = engine::Files::readText(path);
        if (read)
            text = std::move(read).value();
        else
            problem = read.error();
    } else if (path.find("://") != std::string::npos) {
        // A streaming-assets path can be a URL, which the file functions cannot open; it is polled
        // once per frame.
        auto request = engine::Http::get(path);
        while (!request->isDone()) co_await engine::nextFrame();
        if (request->succeeded())
            text = request->text();
        else
            problem = "cannot fetch " + path + ": " + request->error();
    } else {
        problem = "no file at " + path;
    }

    if (ticket != loadCounter_) {
        engine::log::debug("language file " + fileName + " loaded after a newer request; dropped");
        co_return;
    }
    engine::Result<std::vector<LocalizedTextData>> rows =
        problem.empty() ? parse(text) : engine::Result<std::vector<LocalizedTextData>>(engine::fail(problem));
    if (!rows || !self) {
        engine::log::error("language file " + fileName + " not loaded (" +
                           (rows ? std::string("the localisation manager is gone") : rows.error()) +
                           "); the current texts stay");
        // Forgetting the name lets the next request for this file get past the shortcut at the top
        // and try again.
        if (previousLanguage == fileName) previousLanguage.clear();
        co_return;
    }
    self->_data = std::move(rows).value();
    self->isReady = true;
    // After this wait only static members are used, so the component may be gone by then.
    co_await engine::nextFrame();
    LangChanged.raise();
}

void LocalizationManager::reset() {
    instance = nullptr;
    previousLanguage.clear();
    LangChanged.clear();
    loadCounter_ = 0;
}
