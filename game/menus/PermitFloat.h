#pragma once
// A floating permit offer for developers (a drive run with --developer): each press of D shows a
// permit drawn at random from the permit manager's list, with its category and credit price and a
// ring when the player has more credits than that; Buy only closes the window.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Permit;

class PermitFloat : public engine::Component {
    ENGINE_COMPONENT(PermitFloat)

    engine::Ref<engine::Object> floatingWindow, creditRing;
    engine::Ref<engine::Text> permitName, permitCategory, creditPrice;
    engine::Ref<engine::Image> permitImage;  // not filled
    engine::Ref<engine::Button> buy;

    template <class V>
    void fields(V& v) {
        v("floatingWindow", floatingWindow);
        v("creditRing", creditRing);
        v("permitName", permitName);
        v("permitCategory", permitCategory);
        v("creditPrice", creditPrice);
        v("permitImage", permitImage);
        v("buy", buy);
    }

    // Lays the window out in code on a canvas of its own under `parent`.
    static PermitFloat* build(engine::Object& parent);
    void start() override;
    void update() override;
    void ShowFloatingPermit(Permit& p);
    void AssignPermit(const Permit& p);
    void buyPermit();
    bool shown() const;
    // The first permits the key draws from.
    static constexpr std::size_t kDrawLimit = 30;
};
