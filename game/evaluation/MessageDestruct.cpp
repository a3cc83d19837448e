/*
 * Carries a placed card from its first frame to its removal. CardPlacement listens for pause
 * events, settles the symbol, writes the text and starts WaitAndDestroy, which waits and then
 * removes this component, the list entry and the card object. The card is reached through a Ref
 * that is looked up again after each wait, because the panel may have hidden it meanwhile.
 */
#include "game/evaluation/MessageDestruct.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/Game.h"
#include "game/evaluation/MessageCard.h"
#include "game/evaluation/MessageSystem.h"
#include "game/trains/TrainController.h"

ENGINE_REGISTER_COMPONENT(MessageDestruct)

namespace {

engine::RectTransform* symbolPlace(MessageCard& card) {
    engine::Image* symbol = card.messageSymbol.get();
    return symbol ? symbol->getComponent<engine::RectTransform>() : nullptr;
}

std::string named(const char* key, int stationId) {
    return MessageSystem::localised(key) + " " + MessageSystem::stationName(stationId);
}

// Gives 0 when there is no player object or it carries no TrainController.
int targetStation() {
    const engine::Object* point = Game::player.get();
    const auto* train = point ? point->getComponent<TrainController>() : nullptr;
    return train ? train->target_station : 0;
}

}  // namespace

std::string MessageDestruct::cardText(int index, const Message& kind) {
    if (index == 5) return named("MS_Reached", PlayerStopHook::stoppedStation());
    if (index == 6) return named("MS_Approaching", targetStation());
    return kind.phrase;
}

engine::Routine MessageDestruct::CardPlacement(int index, Message kind) {
    if (MessageSystem* panel = system.get())
        panel->cardPauseEvent.subscribe(this, [this](bool isPause) { PauseEventFired(isPause); });
    while (true) {
        MessageCard* c = card.get();
        engine::RectTransform* place = c ? symbolPlace(*c) : nullptr;
        if (!c || !c->isAvailable || !place) break;
        const float x = place->anchoredPosition.x;
        // Sliding goes on while x is above 55, that is 25 beyond the resting place. From x = 60, a
        // frame of 0.02 s moves the symbol by 30 to x = 30 and the loop ends. A symbol placed at 0
        // by DisplayRoutine does not slide at all.
        if (!(x > kSymbolRest && x - 25.0f > kSymbolRest)) break;
        place->anchoredPosition.x = x - kSlideSpeed * engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    MessageCard* c = card.get();
    if (!c || !c->isAvailable) {
        destroy();
        co_return;
    }
    // Sets the exact place, since the loop may stop up to 25 short of it or overshoot on a long
    // frame.
    if (engine::RectTransform* place = symbolPlace(*c)) place->anchoredPosition = {kSymbolRest, 0.0f};
    // `kind` is a copy made when placement began, so a phrase changed on the slot during the slide
    // does not reach this card.
    const std::string text = cardText(index, kind);
    if (engine::Text* field = c->messageText.get()) field->text = text;
    engine::log::debug("card " + std::to_string(index) + ": " + text);
    destory = startRoutine(WaitAndDestroy(), "MessageDestruct.WaitAndDestroy");
}

engine::Routine MessageDestruct::WaitAndDestroy() {
    MessageCard* c = card.get();
    // Read before the wait, so a later change to the slot does not alter a lifetime already
    // running. A card without a message gets 0 seconds.
    const float duration = c && c->message ? static_cast<float>(c->message->duration) : 0.0f;
    co_await engine::seconds(duration);
    if (cardPlacement) stopRoutine(cardPlacement);
    // No wait follows this call, so the rest of the clean-up completes in the same step even
    // though the component that owns the routine is being removed.
    destroy();
    if (MessageCard* shown = card.get()) {
        shown->isAvailable = false;
        if (MessageSystem* panel = system.get()) {
            auto& cards = panel->activeCards;
            // The entry is matched by pointer, so it is taken out while the card object still
            // exists. Otherwise the panel would keep counting a card that is gone.
            cards.erase(
                std::remove_if(cards.begin(), cards.end(),
                               [shown](const engine::Ref<MessageCard>& r) { return r.get() == shown; }),
                cards.end());
        }
        shown->object().setActive(false);
        shown->object().destroy();
    }
}

void MessageDestruct::PauseEventFired(bool isPause) {
    // Does nothing on a pause. The second test covers an event that arrives after this component
    // was destroyed.
    if (isPause || isDestroyed()) return;
    if (MessageCard* c = card.get(); c && c->isAvailable)
        destory = startRoutine(WaitAndDestroy(), "MessageDestruct.WaitAndDestroy");
}
