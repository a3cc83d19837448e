#pragma once
// The driving message cards and the next-task banner of the driving scene, reached as
// InputController::messageSystem.
//
// Every part of the drive asks for a card by slot number of the 51-slot table `kind`:
//   messages->messageQueue(6);     // "Approaching ..." unless a showing card has that phrase
//   messages->messageDequeue(8);   // takes the showing "Station missed" cards away
// Each frame one queued slot is shown while at most two cards show; at a difficulty above the
// lowest only the `essential` slots are shown (a dropped slot still leaves the queue). A card is
// placed a frame after its display starts, gets its text once its symbol is in place and goes after
// its slot's duration of game time (MessageDestruct).
//
// The banner tells the player the next task: the station to reach by its arrival time, or to leave
// at its departure time (AgendaTaskController). The panel also keeps the scenario's count of
// completed tasks (TaskCompletedCount).
//
// Slot numbers outside the table and timetable positions past the stop list are logged and skipped.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/evaluation/Message.h"

#include "game/evaluation/MessageCard.h"

class MessageSystem : public engine::Component {
    ENGINE_COMPONENT(MessageSystem)
  public:
    static constexpr int kSlotCount = 51;
    // The queue step shows a slot while at most this many cards show.
    static constexpr std::size_t kShowingLimit = 2;
    // Bottom inset of the card list while the train stands at a stop, and otherwise.
    static constexpr int kStoppedInset = -100;
    static constexpr int kRunningInset = 20;
    // The banner: the fill falls by this much per second, the tick shows this long.
    static constexpr float kBannerFillRate = 0.6f;
    static constexpr float kBannerStep = 0.01f;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr float kBannerPause = 0.3f;

    std::array<std::shared_ptr<Message>, kSlotCount> kind;
    std::array<engine::Color, kPaletteSize> colors{};
    engine::Ref<engine::Object> cardSmall;              // the card template
    engine::Ref<engine::Object> ScrollContent;          // the card list, laid out by its grid
    engine::Ref<engine::Canvas> container;              // the panel's own canvas
    std::vector<engine::Ref<MessageCard>> activeCards;  // placed and not taken away, oldest first
    std::deque<int> queue;                              // slots waiting to be shown
    std::vector<std::string> categorySymbols;           // a sprite per `categories` value
    // The next-task banner.
    engine::Ref<engine::Object> taskContainer;
    engine::Ref<engine::Text> taskLabel;
    engine::Ref<engine::Object> completedTick;
    engine::Ref<engine::Text> taskCurrent;
    engine::Ref<engine::Image> taskIcon;
    // The menus' colour of unselected items (UIManager::unSel), which the registry passes on.
    engine::Color unselectedColor{0.55f, 0.55f, 0.55f, 1.0f};
    // The pause notification as the placed cards hear it (raised by PauseEventFired).
    engine::Event<bool> cardPauseEvent;

    // Takes the canvas, hides the tick, fills the table and the palette, empties the queue and
    // enables the canvas.
    void init();
    // The queue step.
    void update() override;

    void messageQueue(int q);
    void messageDequeue(int q);
    void hideMessage(int index);
    // Starts the display of a slot unless the difficulty drops it.
    void showMessage(int index);
    void TaskCompletedCount();
    // The banner: true announces the next arrival, false the departure from the current station.
    void AgendaTaskController(bool isActive);

    void PauseEventFired(bool isPause);
    void RenderCamEventFired(bool isOpen);
    void StationStopEventFired(bool isStopped);

    // The record of a slot, or null (logged) for a number outside the table.
    Message* slot(int index) const;
    // A showing card has this slot's record.
    bool isShowing(int index) const;
    // "HH:MM" of a number of hours, whole days dropped.
    static std::string formatTaskTime(float hours);
    // The display name of a station (its station-graph node's name); empty when unknown.
    static std::string stationName(int stationId);
    // The text of a localisation key in the current language (the key itself without one).
    static std::string localised(const char* key);
    // The slots the table fills, with their records.
    static const std::vector<std::pair<int, Message>>& filledSlots();

    // Builds the panel (canvas, card list, card template, banner) under `parent`.
    static MessageSystem* buildPanel(engine::World& world, engine::Object* parent);

    template <class V>
    void fields(V& v) {
        v("cardSmall", cardSmall);
        v("ScrollContent", ScrollContent);
        v("container", container);
        v("activeCards", activeCards);
        v("categorySymbols", categorySymbols);
        v("taskContainer", taskContainer);
        v("taskLabel", taskLabel);
        v("completedTick", completedTick);
        v("taskCurrent", taskCurrent);
        v("taskIcon", taskIcon);
        v("unselectedColor", unselectedColor);
    }

  private:
    engine::Routine DisplayRoutine(int index);
    engine::Routine BannerRoutine(bool isActive, std::string time, int stationId);
    bool validSlot(int index, const char* what) const;

    engine::RoutineHandle banner_;
};
