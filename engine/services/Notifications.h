#pragma once
// Local notifications shown after a delay. Nothing reaches the desktop: a notification is pending
// until its delay (real time) has passed, then it moves to the shown list and `shown` is raised.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/ServiceFrame.h"

namespace engine {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    double delaySeconds = 0.0;
    double dueAt = 0.0;  // the world's real time when it shows
};

class Notifications {
  public:
    // The current world's instance.
    static Notifications& current();

    // Returns the notification's id (1, 2, ...).
    int schedule(std::string title, std::string text, double delaySeconds);
    // False when no pending notification has the id.
    bool cancel(int id);
    void cancelAll();

    // Raised at the end of the frame in which a notification comes due.
    Event<const LocalNotification&> shown;

    // --- control surface
    // Pending, in the order scheduled.
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    // Shown, in the order they came due.
    const std::vector<LocalNotification>& delivered() const { return delivered_; }
    // Shows every pending notification at once (as if their delay had passed), at the end of this frame.
    void deliverAllNow();

  private:
    void attach();
    void onFrame();

    ServiceFrame frame_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> delivered_;
    int nextId_ = 1;
    bool deliverAll_ = false;
};

}  // namespace engine
