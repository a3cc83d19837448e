/*
 * Relays a notification id to the event's subscribers; scheduling ignores its three arguments and
 * yields the constant 0.
 */
#include "game/core/PushNotification.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PushNotification)

int PushNotification::scheduleNotification(const std::string&, const std::string&, int) {
    return 0;
}

void PushNotification::OnNotificationIdLoaded(int id) {
    if (openNotificationEvent.hasSubscribers()) openNotificationEvent.raise(id);
}
