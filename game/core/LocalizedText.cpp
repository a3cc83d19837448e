/*
 * Keeps a label showing its key's text in the current language, looking it up at awake, at start
 * and on each LangChanged.
 */
#include "game/core/LocalizedText.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(LocalizedText)

void LocalizedText::awake() {
    subscription_ = LocalizationManager::LangChanged.subscribe(this, [this] { Language(); });
    text = getComponent<engine::Text>();
    Language();
}

void LocalizedText::start() {
    Language();
}

void LocalizedText::onDestroy() {
    // The callback captures this, so it must not outlive the component.
    LocalizationManager::LangChanged.unsubscribe(subscription_);
    subscription_ = {};
}

void LocalizedText::Language() {
    engine::Text* label = text.get();
    // Without a label or a manager, the shown text stays unchanged.
    if (!label || !LocalizationManager::instance) return;
    label->text = LocalizationManager::instance->GetLocalizedValue(key);
}
