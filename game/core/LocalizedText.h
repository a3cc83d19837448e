#pragma once
// A translated label: shows the text of its key in the current language and follows every change
// of language.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)

    std::string key;
    engine::Ref<engine::Text> text;  // the label's text element, taken when the component is made

    // Subscribes to LocalizationManager::LangChanged, takes the text element and refreshes.
    void awake() override;
    // Refreshes again, for labels whose key was set after they were made.
    void start() override;
    void onDestroy() override;

    // Sets the text element to the key's text; does nothing when the element is gone.
    void Language();

    template <class V>
    void fields(V& v) {
        v("key", key);
    }

  private:
    engine::Subscription subscription_;
};
