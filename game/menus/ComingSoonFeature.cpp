/*
 * One coroutine, begun by start, does all the work: it waits for the download, cuts the text into
 * details and passes the chosen entry to the event as a record. The record itself is not kept, so
 * a listener has to subscribe before the request completes; one that comes later receives nothing.
 */
#include "game/menus/ComingSoonFeature.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "game/core/WebServices.h"

ENGINE_REGISTER_COMPONENT(ComingSoonFeature)

void ComingSoonFeature::start() {
    startRoutine(loadData(), "ComingSoonFeature::loadData");
}

std::string ComingSoonFeature::getDataValue(std::string_view data, std::string_view key) {
    const auto at = data.find(key);
    if (at == std::string_view::npos) return {};
    // For the entry "ID:3|NAME:Snow" and the key "NAME:", the key is found at 5 and the value
    // starts at 10; no bar follows, so "Snow" runs to the end.
    std::string_view value = data.substr(at + key.size());
    if (const auto bar = value.find('|'); bar != std::string_view::npos) value = value.substr(0, bar);
    return std::string(value);
}

ComingSoonData ComingSoonFeature::parseEntry(std::string_view entry) {
    ComingSoonData d;
    d.id = getDataValue(entry, "ID:");
    d.name = getDataValue(entry, "NAME:");
    d.version = getDataValue(entry, "VersionNumber:");
    d.feature = getDataValue(entry, "Feature:");
    d.releasingDate = getDataValue(entry, "ExpectedReleaseDate:");
    d.credits = getDataValue(entry, "Credits:");
    // No key is read for upcomingVersion, so it stays empty.
    return d;
}

engine::Routine ComingSoonFeature::loadData() {
    auto request = engine::Http::get(WebServices::url(WebServices::feedPath) + "?id=1");
    while (!request->isDone()) co_await engine::nextFrame();
    if (!request->succeeded()) {
        engine::log::debug("coming soon: the feed could not be fetched: " + request->error());
        co_return;
    }
    co_await engine::nextFrame();
    const std::string text = request->text();
    // Cleared only after a successful download, so a failed request leaves the earlier entries in
    // place.
    details.clear();
    // "a;b" gives two entries and "a;b;" a third, empty one; even an empty text gives one empty
    // entry.
    for (std::size_t from = 0;;) {
        const auto semicolon = text.find(';', from);
        details.push_back(
            text.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from));
        if (semicolon == std::string::npos) break;
        from = semicolon + 1;
    }
    if (game_id < 0 || game_id >= static_cast<int>(details.size())) co_return;
    const ComingSoonData d = parseEntry(details[static_cast<std::size_t>(game_id)]);
    engine::log::debug("coming soon: " + d.name + " " + d.version + ": " + d.feature + " (expected " +
                       d.releasingDate + ", " + d.credits + " credits)");
    if (comingSoonDataEvent.hasSubscribers()) {
        engine::log::debug("log downloaded");
        comingSoonDataEvent.raise(d);
    }
}
