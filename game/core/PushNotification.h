#pragma once
// Local-notification facade. The platform schedules nothing on this build: scheduling answers 0
// and clearing does nothing; a notification id handed in is passed on to the subscribers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PushNotification : public engine::Component {
    ENGINE_COMPONENT(PushNotification)

    engine::Event<int> openNotificationEvent;

    static void clearAllNotifications() {}
    // Schedules nothing; answers the notification id 0.
    static int scheduleNotification(const std::string& title, const std::string& content, int delaySeconds);
    void checkIfOpenedViaNotification() {}
    // Raises openNotificationEvent with the id when it has a subscriber.
    void OnNotificationIdLoaded(int id);

    template <class V>
    void fields(V&) {}
};
