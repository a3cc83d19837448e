#pragma once
// How the player's train and its station stops reach the run evaluation beside them: penalties
// (ScoreController::CalculatePenalty with a PenaltyType value), a stop's ratings (the accuracy trio
// CalculateAccuracy, StoreAccuracyScore, DisplayAccuracyScore, and the timeliness trio), and the
// message cards and next-task banner (MessageSystem::messageQueue, messageDequeue,
// AgendaTaskController, hiding MessageSystem::taskContainer, enabling MessageSystem::container,
// TaskCompletedCount) and the career objectives (TaskController::CompletedTask).
// ScoreController::Initialize and MessageSystem::init point these at themselves; tests point them at
// their own. Unset, the calls do nothing.
#include <functional>
#include <string>

struct RunEvaluationHook {
    static inline std::function<void(int)> calculatePenalty;
    static inline std::function<void()> rateAccuracy;
    static inline std::function<void()> rateTimeliness;
    static inline std::function<void(int)> messageQueue;
    static inline std::function<void(int)> messageDequeue;
    static inline std::function<void(bool)> agendaTask;
    static inline std::function<void()> hideTaskBanner;
    static inline std::function<void()> showCards;
    // A task of the trip is done (MessageSystem::TaskCompletedCount: a stop's door work).
    static inline std::function<void()> taskCompleted;
    // TaskController::CompletedTask: the objectives of a type (an AgendaType value) re-checked
    // against a reached value.
    static inline std::function<void(int, int)> completedTask;
    // Rewrites the phrase of a message slot (the station stop's "Reached" card).
    static inline std::function<void(int, const std::string&)> setPhrase;

    static void penalty(int type) {
        if (calculatePenalty) calculatePenalty(type);
    }
    static void queue(int slot) {
        if (messageQueue) messageQueue(slot);
    }
    static void dequeue(int slot) {
        if (messageDequeue) messageDequeue(slot);
    }
    static void call(const std::function<void()>& f) {
        if (f) f();
    }

    static void reset() {
        calculatePenalty = nullptr;
        rateAccuracy = nullptr;
        rateTimeliness = nullptr;
        messageQueue = nullptr;
        messageDequeue = nullptr;
        agendaTask = nullptr;
        hideTaskBanner = nullptr;
        showCards = nullptr;
        taskCompleted = nullptr;
        completedTask = nullptr;
        setPhrase = nullptr;
    }
};
