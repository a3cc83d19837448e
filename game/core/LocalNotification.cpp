/*
 * Replaces whatever notifications are scheduled with two permit reminders, so repeated calls do
 * not pile them up.
 */
#include "game/core/LocalNotification.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/PushNotification.h"

ENGINE_REGISTER_COMPONENT(LocalNotification)

void LocalNotification::pushNotification() {
    PushNotification::clearAllNotifications();
    // Delays are in seconds: 86400 is 24 * 3600, and 259200 is three times that.
    PushNotification::scheduleNotification("Velmora", "Unlock Your Permit ", 86400);
    PushNotification::scheduleNotification("Velmora ", "Unlock Your Permit Waiting", 259200);
}
