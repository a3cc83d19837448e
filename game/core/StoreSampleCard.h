#pragma once
// A permit price card (the shop's and the debriefing's suggestions): the permit's name, price,
// category, picture and currency sign, its button and a claim marker. It has no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Permit.h"

class StoreSampleCard : public engine::Component {
    ENGINE_COMPONENT(StoreSampleCard)
  public:
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> category;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> currency;
    engine::Ref<engine::Button> button;
    engine::Ref<Permit> p;
    engine::Ref<engine::Object> claim;

    template <class V>
    void fields(V& v) {
        v("value", value);
        v("price", price);
        v("category", category);
        v("icon", icon);
        v("currency", currency);
        v("button", button);
        v("p", p);
        v("claim", claim);
    }
};
