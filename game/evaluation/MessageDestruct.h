#pragma once
// The lifetime of one placed message card, added to the card by MessageSystem's display routine:
// the placement routine writes the card's text once its symbol is in place and starts the lifetime
// routine, which takes the card away after the slot's duration of game time (it stands still while
// the game is paused). A resume while the card still shows starts a second full lifetime beside the
// first; whichever ends first takes the card away. Removing this component ends both.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/evaluation/Message.h"

class MessageCard;
class MessageSystem;

class MessageDestruct : public engine::Component {
    ENGINE_COMPONENT(MessageDestruct)
  public:
    // Where the symbol settles, and how fast it slides there (units per second).
    static constexpr float kSymbolRest = 30.0f;
    static constexpr float kSlideSpeed = 1500.0f;

    engine::Ref<MessageCard> card;
    engine::Ref<MessageSystem> system;  // the panel whose list holds the card
    engine::RoutineHandle cardPlacement;
    engine::RoutineHandle destory;

    engine::Routine CardPlacement(int index, Message kind);
    engine::Routine WaitAndDestroy();
    void PauseEventFired(bool isPause);

    // The text a card of a slot shows: the phrase, or for slots 5 and 6 the localised key and the
    // station's name.
    static std::string cardText(int index, const Message& kind);

    template <class V>
    void fields(V& v) {
        v("card", card);
        v("system", system);
    }
};
