#pragma once
// The drive's one-time hints, reached as InputController::helpController. Until the hints are
// built, asking for one shows nothing; the asks are logged so that a drive shows who asked when.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"

enum class HelpType { Door = 2 };

template <>
struct engine::EnumNames<HelpType> {
    static constexpr std::pair<std::string_view, HelpType> values[] = {{"Door", HelpType::Door}};
};

class HelpController : public engine::Component {
    ENGINE_COMPONENT(HelpController)
  public:
    int asked = 0;  // hints asked for this drive

    // Shows the hint when it has never been shown (nothing yet).
    void CryForHelp(HelpType type);

    template <class V>
    void fields(V& v) {
        v("asked", asked);
    }
};
