#pragma once
// One driving message card: a copy of MessageSystem::cardSmall placed in the card list. `message` is
// the table's own record of the slot it shows (hiding a slot takes away the cards of that record).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/evaluation/Message.h"

class MessageCard : public engine::Component {
    ENGINE_COMPONENT(MessageCard)
  public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> messageSymbol;
    std::shared_ptr<Message> message;
    bool isAvailable = false;  // placed and not yet taken away

    template <class V>
    void fields(V& v) {
        v("messageText", messageText);
        v("messageSymbol", messageSymbol);
        v("isAvailable", isAvailable);
    }
};
