#pragma once
// The process-wide table of translated texts, loaded from one language file per language in the
// streaming-assets folder:
//   {"items": [{"key": "VLM_Quit", "value": "Quit"}, ...]}
// Members other than these are ignored; duplicate keys resolve to their first occurrence.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Result.h"

struct LocalizationItem {
    std::string key;
    std::string value;

    template <class V>
    void fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

// A parsed language file.
struct LocalizationData {
    std::vector<LocalizationItem> items;

    template <class V>
    void fields(V& v) {
        v("items", items);
    }
};

// One row of the current table.
struct LocalizedTextData {
    std::string data;   // the key
    std::string Value;  // the text
};

class LocalizationManager : public engine::Component {
    ENGINE_COMPONENT(LocalizationManager)

    static engine::Ref<LocalizationManager> instance;
    // The language file names, in the order of the options record's language index.
    std::vector<std::string> languageName = {"English.json"};
    std::vector<LocalizedTextData> _data;
    bool isReady = false;  // set by the first successful load; never cleared
    // The file name of the last load started; cleared again when that load fails.
    static std::string previousLanguage;
    // Raised after each load.
    static engine::Event<> LangChanged;

    // Becomes the single instance (kept across scene loads), or destroys its object when another
    // instance exists.
    void awake() override;
    void onDestroy() override;

    // Loads a language file, then raises LangChanged one frame later. The same file as the last load
    // only waits the frame and raises the event. A file that is missing, cannot be fetched or is not
    // a language file is logged, keeps the current table and raises nothing; the next request for it
    // loads it again. When loads overlap, the last one started decides the table.
    engine::Routine LoadLocalizedText(std::string fileName);
    // The text of the key, or the key itself.
    std::string GetLocalizedValue(std::string_view key) const;
    bool GetIsReady() const { return isReady; }
    // Raises LangChanged when it has a subscriber.
    static void fireTranslateEvent();
    // The file name for a language index; entry 0 for an index out of range (-1: none chosen yet).
    std::string languageFile(int index) const;

    // Parses a language file's text into rows, in file order.
    static engine::Result<std::vector<LocalizedTextData>> parse(std::string_view text);

    // No instance, no remembered file, no subscribers.
    static void reset();

    template <class V>
    void fields(V& v) {
        v("languageName", languageName);
    }

  private:
    static std::uint64_t loadCounter_;  // the number of loads started (to tell which is the latest)
};
