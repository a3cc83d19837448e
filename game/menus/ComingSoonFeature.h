#pragma once
// The coming-soon feed reader: when created it fetches the feed of announced features from the web
// services' host, parses the entry at `game_id` into one record, logs it and raises
// `comingSoonDataEvent` with it. No screen shows the record.
//
// The feed is plain text: entries separated by ";"; in an entry each field is its key ("ID:",
// "NAME:", "VersionNumber:", "Feature:", "ExpectedReleaseDate:", "Credits:") followed by the value
// and ended by "|" (the last field may end with the entry). Keys are searched, so their order is free.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

struct ComingSoonData {
    std::string name, id, version, feature, releasingDate, credits, upcomingVersion;
};

class ComingSoonFeature : public engine::Component {
    ENGINE_COMPONENT(ComingSoonFeature)

    std::vector<std::string> details;  // the entries of the last fetch
    int game_id = 0;                   // the entry to read
    engine::Event<const ComingSoonData&> comingSoonDataEvent;

    template <class V>
    void fields(V& v) {
        v("game_id", game_id);
    }

    void start() override;
    // The fetch: GET of the feed with the query "id=1"; a failed request ends it quietly.
    engine::Routine loadData();
    // The value of `key` in the entry: the text after its first occurrence, up to the first "|".
    // A missing key gives the empty text.
    static std::string getDataValue(std::string_view data, std::string_view key);
    // The record of one entry.
    static ComingSoonData parseEntry(std::string_view entry);
};
