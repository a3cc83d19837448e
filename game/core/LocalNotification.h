#pragma once
// Schedules the two "unlock your permit" reminders.
#include "engine/core/Component.h"

class LocalNotification : public engine::Component {
    ENGINE_COMPONENT(LocalNotification)

    // Clears every notification, then schedules the one-day and the three-day reminder.
    void pushNotification();

    template <class V>
    void fields(V&) {}
};
