/*
 * Shows driving messages as cards and the next task as a banner. Requests arrive as slot numbers
 * through the RunEvaluationHook functions that init installs; messageQueue stores them, update
 * takes one per frame, and DisplayRoutine clones the card template and hands the copy to a
 * MessageDestruct. The shared records in `kind` tie this together, since a card is recognised by
 * the record it points to. The banner has its own routine, of which one runs at a time. buildPanel
 * creates the objects and sets the references that the other methods use.
 */
#include "game/evaluation/MessageSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/TimeData.h"
#include "game/evaluation/MessageBlink.h"
#include "game/evaluation/MessageCard.h"
#include "game/evaluation/MessageDestruct.h"
#include "game/evaluation/RunEvaluationHook.h"

ENGINE_REGISTER_COMPONENT(MessageSystem)
ENGINE_REGISTER_COMPONENT(MessageCard)

namespace {

// Leaves `position` at its default of 0; the other fields of Message are set from the arguments.
Message row(const char* key, const char* phrase, int duration, categories category, polarities polarity,
            color tint, priorities priority, content kind, int helpType) {
    Message m;
    m.key = key;
    m.phrase = phrase;
    m.duration = duration;
    m.category = category;
    m.polarity = polarity;
    m.color = tint;
    m.priority = priority;
    m.content = kind;
    m.helpType = helpType;
    return m;
}

// The record of a slot the table leaves empty.
Message emptySlot() {
    // The defaults matter: content is essential, so the difficulty test in showMessage does not
    // turn such a slot away, and its phrase is empty.
    return Message{};
}

constexpr engine::Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

int difficulty() {
    const OptionsData* options = MainController::optionData.get();
    // Missing options count as 0, the level at which `skip` messages are shown.
    if (!options || options->gamePlayData.empty()) return 0;
    return options->gamePlayData[0].gamePlayButton;
}

}  // namespace

std::string MessageSystem::stationName(int stationId) {
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const CityClass* city = catalogue ? catalogue->GetCityClassFromID(stationId) : nullptr;
    // An unknown station gives an empty string, so texts built from it have a blank where the name
    // would be.
    return city ? city->object().name : std::string();
}

std::string MessageSystem::localised(const char* key) {
    const LocalizationManager* texts = LocalizationManager::instance.get();
    // Without a localisation manager the key itself is shown, which keeps the text non-empty.
    return texts ? texts->GetLocalizedValue(key) : std::string(key);
}

const std::vector<std::pair<int, Message>>& MessageSystem::filledSlots() {
    using c = categories;
    using p = polarities;
    using k = color;
    using r = priorities;
    using n = content;
    // Built once, on the first call, and never altered: init copies the rows into `kind`, so
    // setPhrase changes the copy and the next init restores the original wording. Slots 7, 25 and
    // 29 have no row. Of the rows here, only 3 and 40 are essential; the others are dropped at
    // difficulty 1 and above.
    static const std::vector<std::pair<int, Message>> table = {
        {1, row("MS_SignalCaution", "Caution - red signal ahead", 3, c::signal, p::neutral, k::yellow,
                r::medium, n::skip, 2)},
        {2, row("MS_BrokeSignal", "Broke Signal", 100, c::signal, p::negative, k::red, r::ultimate, n::skip,
                -1)},
        {3,
         row("MS_GoodGoing", "Good going", 3, c::signal, p::positive, k::green, r::high, n::essential, 11)},
        {4, row("MS_NextStop", "Next Stop", 3, c::station, p::neutral, k::blue, r::low, n::skip, 11)},
        {5, row("MS_Reached", "Reached", 3, c::station, p::positive, k::blue, r::medium, n::skip, 3)},
        {6, row("MS_Approaching", "Approaching", 7, c::station, p::neutral, k::blue, r::medium, n::skip, 6)},
        {8, row("MS_StationMissed", "Station missed", 100, c::station, p::negative, k::grey, r::ultimate,
                n::skip, 12)},
        {9, row("MS_WaitSignal", "Wait for Green Signal", 100, c::signal, p::neutral, k::yellow, r::ultimate,
                n::skip, -1)},
        {10, row("MS_Overspeeding", "Overspeeding", 5, c::speed, p::neutral, k::orange, r::task, n::skip, 8)},
        {11, row("MS_SkippedStation", "Skipped station: End of Simulation", 6, c::lose, p::neutral, k::red,
                 r::high, n::skip, -1)},
        {12, row("MS_EmergencyBrake", "Emergency brake applied", 2, c::speed, p::negative, k::red, r::low,
                 n::skip, -1)},
        {13, row("MS_BufferCrash", "Crashed into buffer: End of Simulation", 5, c::lose, p::neutral, k::red,
                 r::high, n::skip, -1)},
        {14, row("MS_AverageAccuracy", "Average Accuracy", 3, c::station, p::neutral, k::green, r::high,
                 n::skip, -1)},
        {15,
         row("MS_GoodAccuracy", "Good Accuracy", 3, c::station, p::positive, k::green, r::high, n::skip, -1)},
        {16, row("MS_ExcellentAccuracy", "Excellent Accuracy", 3, c::station, p::negative, k::green, r::high,
                 n::skip, -1)},
        {17, row("MS_PerfectAccuracy", "Perfect Accuracy", 3, c::station, p::negative, k::green, r::high,
                 n::skip, -1)},
        {18, row("MS_AverageTimeliness", "Average Timeliness", 3, c::station, p::neutral, k::green, r::high,
                 n::skip, -1)},
        {19, row("MS_GoodTimeliness", "Good Timeliness", 3, c::station, p::positive, k::green, r::high,
                 n::skip, -1)},
        {20, row("MS_ExcellentTimeliness", "Excellent Timeliness", 3, c::station, p::negative, k::green,
                 r::high, n::skip, -1)},
        {21, row("MS_PerfectTimeliness", "Perfect Timeliness", 3, c::station, p::negative, k::green, r::high,
                 n::skip, -1)},
        {22, row("MS_SimCompleted", "Simulation completed", 2, c::win, p::neutral, k::greener, r::high,
                 n::skip, -1)},
        {23, row("MS_PassengersBoarding", "Passengers are boarding the train", 3, c::station, p::neutral,
                 k::blue, r::medium, n::skip, -1)},
        {24, row("MS_PassengersBoarded", "Passengers have boarded", 3, c::route, p::neutral, k::lightBlue,
                 r::low, n::skip, -1)},
        {26, row("MS_RouteClearProceed", "Your route is clear, you may now proceed", 3, c::route, p::positive,
                 k::lightBlue, r::low, n::skip, -1)},
        {27, row("MS_TrackSwitch", "Track switch ahead", 3, c::trackChange, p::neutral, k::maroon, r::low,
                 n::skip, 4)},
        {28, row("MS_GoodsLoading", "Goods are being loaded onto the train", 100, c::station, p::neutral,
                 k::blue, r::ultimate, n::skip, -1)},
        {30, row("MS_GoodsLoaded", "Goods have been loaded; you may proceed", 3, c::route, p::neutral,
                 k::lightBlue, r::low, n::skip, -1)},
        {31, row("MS_TrainWandered", "Wandered off path: End of Simulation", 7, c::lose, p::neutral, k::red,
                 r::high, n::skip, -1)},
        {32, row("MS_CrashedBuffer", "Crashed into buffer", 3, c::station, p::neutral, k::red, r::high,
                 n::skip, -1)},
        {33, row("MS_HardAcceleration", "Hard Acceleration", 5, c::speed, p::negative, k::red, r::medium,
                 n::skip, 1)},
        {34, row("MS_WaitingSignal", "Waiting for signal to proceed", 100, c::signal, p::neutral, k::red,
                 r::ultimate, n::skip, 10)},
        {35,
         row("MS_SharpBraking", "Sharp braking", 5, c::speed, p::negative, k::red, r::medium, n::skip, 7)},
        {36, row("MS_DoorClosedWhileBoarding", "Door closed while passengers were boarding", 5, c::station,
                 p::negative, k::red, r::medium, n::skip, 0)},
        {37, row("MS_DoorsOpen", "Departed without closing doors", 5, c::station, p::negative, k::red,
                 r::medium, n::skip, -1)},
        {38, row("MS_DoorStillClosed", "Open the doors", 100, c::station, p::negative, k::red, r::ultimate,
                 n::skip, 5)},
        {39, row("MS_TrainsEnRoute", "Waiting view shows trains occupying your route", 5, c::route,
                 p::neutral, k::lightBlue, r::ultimate, n::skip, -1)},
        {40,
         row("MS_Panto", "Pantograph Not Lifted", 5, c::speed, p::neutral, k::red, r::high, n::essential, 8)},
    };
    return table;
}

void MessageSystem::init() {
    container = getComponent<engine::Canvas>();
    if (engine::Object* tick = completedTick.get()) tick->setActive(false);
    // Each slot needs a record of its own, because isShowing and hideMessage compare record
    // addresses. Sharing one blank record would make hiding one unused slot remove the cards of
    // another. This must come before the table is copied in, as that step writes through these
    // pointers.
    for (auto& record : kind) record = std::make_shared<Message>(emptySlot());
    // The order follows the `color` enum, since DisplayRoutine uses the enum value as the index:
    // red is 1 and picks rgb(208, 16, 3). A new colour must be added at the same position in both.
    colors = {rgb(255, 207, 0), rgb(208, 16, 3), rgb(3, 240, 72),  rgb(50, 83, 159),   rgb(182, 90, 84),
              rgb(73, 73, 73),  rgb(0, 152, 1),  rgb(202, 93, 22), rgb(255, 255, 255), rgb(76, 161, 178)};
    queue.clear();
    for (const auto& [index, record] : filledSlots()) *kind[static_cast<std::size_t>(index)] = record;
    if (engine::Canvas* canvas = container.get()) canvas->setEnabled(true);
    // The hooks capture a Ref, so calls made after the panel is gone do nothing. Running init on
    // another panel replaces them, and requests then go to that one.
    engine::Ref<MessageSystem> self(this);
    RunEvaluationHook::messageQueue = [self](int slot) {
        if (MessageSystem* m = self.get()) m->messageQueue(slot);
    };
    RunEvaluationHook::messageDequeue = [self](int slot) {
        if (MessageSystem* m = self.get()) m->messageDequeue(slot);
    };
    RunEvaluationHook::agendaTask = [self](bool isActive) {
        if (MessageSystem* m = self.get()) m->AgendaTaskController(isActive);
    };
    RunEvaluationHook::hideTaskBanner = [self] {
        if (engine::Object* banner = self ? self->taskContainer.get() : nullptr) banner->setActive(false);
    };
    // Changes the slot's record in place. Cards placed afterwards take the new phrase; one already
    // showing keeps its text, but the duplicate test in messageQueue compares against the new
    // phrase.
    RunEvaluationHook::setPhrase = [self](int slot, const std::string& phrase) {
        if (Message* record = self ? self->slot(slot) : nullptr) record->phrase = phrase;
    };
    RunEvaluationHook::showCards = [self] {
        if (engine::Canvas* canvas = self ? self->container.get() : nullptr) canvas->setEnabled(true);
    };
    RunEvaluationHook::taskCompleted = [self] {
        if (MessageSystem* m = self.get()) m->TaskCompletedCount();
    };
}

// Unlike isShowing, which answers false quietly, this logs a warning for a number outside the
// table. A slot without a table row still passes, because init gives it a record.
bool MessageSystem::validSlot(int index, const char* what) const {
    if (index >= 0 && index < kSlotCount && kind[static_cast<std::size_t>(index)]) return true;
    engine::log::warning(std::string("message ") + what + ": no slot " + std::to_string(index) + ", skipped");
    return false;
}

Message* MessageSystem::slot(int index) const {
    return validSlot(index, "slot") ? kind[static_cast<std::size_t>(index)].get() : nullptr;
}

bool MessageSystem::isShowing(int index) const {
    if (index < 0 || index >= kSlotCount) return false;
    const Message* record = kind[static_cast<std::size_t>(index)].get();
    // Compares records and not phrases, so two slots that happen to have the same wording are told
    // apart.
    return std::any_of(activeCards.begin(), activeCards.end(), [record](const engine::Ref<MessageCard>& c) {
        return c && c->message.get() == record;
    });
}

void MessageSystem::update() {
    // One request is taken per frame, and the queue waits while more than kShowingLimit cards are
    // listed. With exactly that many listed, another is still let through.
    if (queue.empty() || activeCards.size() > kShowingLimit) return;
    const int next = queue.front();
    // Removed before it is shown, so a message that showMessage turns down for its difficulty is
    // used up and does not block those behind it.
    queue.pop_front();
    showMessage(next);
}

void MessageSystem::messageQueue(int q) {
    if (!validSlot(q, "queued")) return;
    const std::string& phrase = kind[static_cast<std::size_t>(q)]->phrase;
    // Compares wording, so a message is refused while any listed card has the same phrase, even
    // from another slot. It looks at placed cards and not at requests still waiting in `queue`.
    for (const auto& ref : activeCards)
        if (const MessageCard* c = ref.get(); c && c->message && c->message->phrase == phrase) return;
    queue.push_back(q);
}

// Acts on cards already placed. A request still waiting in `queue` stays there and is shown in its
// turn.
void MessageSystem::messageDequeue(int q) {
    hideMessage(q);
}

void MessageSystem::hideMessage(int index) {
    if (!validSlot(index, "hidden")) return;
    const Message* record = kind[static_cast<std::size_t>(index)].get();
    // Removes the cards of this record and also entries whose card no longer exists. With cards
    // for slots 9 and 39 and one empty entry, hiding 9 leaves just 39. erase returns the next
    // position, so the iterator advances by hand only when an entry is kept.
    for (auto it = activeCards.begin(); it != activeCards.end();) {
        MessageCard* c = it->get();
        if (c && c->message.get() != record) {
            ++it;
            continue;
        }
        if (c) {
            c->isAvailable = false;
            // The lifetime component goes first, so that its routines do not act on a card being
            // taken away here.
            if (MessageDestruct* d = c->getComponent<MessageDestruct>()) d->destroy();
            c->object().setActive(false);
            c->object().destroy();
        }
        it = activeCards.erase(it);
    }
}

void MessageSystem::showMessage(int index) {
    if (!validSlot(index, "shown")) return;
    // Difficulty is read when the message leaves the queue, so a change made while it waited
    // applies.
    if (kind[static_cast<std::size_t>(index)]->content == content::skip && difficulty() >= 1) return;
    startRoutine(DisplayRoutine(index), "MessageSystem.DisplayRoutine");
}

engine::Routine MessageSystem::DisplayRoutine(int index) {
    // The shared pointer keeps the record alive across the waits below, and the card is given this
    // same pointer so that hideMessage can match it.
    const std::shared_ptr<Message> record = kind[static_cast<std::size_t>(index)];
    const engine::Object* original = cardSmall.get();
    engine::Object* parent = ScrollContent.get();
    // Without a card template the request is dropped silently.
    if (!original) co_return;
    engine::Ref<engine::Object> copy = engine::instantiate(*original, parent);
    // The copy stays hidden until its text, picture and parent are set, so the template's own
    // contents do not flash up.
    copy->setActive(false);
    co_await engine::nextFrame();
    engine::Ref<MessageCard> card;
    try {
        card = copy->getComponent<MessageCard>();
        if (!card) card = copy->addComponent<MessageCard>();
        // Blank for now; CardPlacement writes the text once the symbol has settled.
        if (engine::Text* text = card->messageText.get()) text->text.clear();
        card->message = record;
        engine::Image* symbol = card->messageSymbol.get();
        const auto category = static_cast<std::size_t>(record->category);
        // When there is no picture for the category, the sprite and tint of the template are both
        // left alone.
        if (symbol && category < categorySymbols.size() && !categorySymbols[category].empty()) {
            symbol->sprite = categorySymbols[category];
            symbol->color = colors[static_cast<std::size_t>(record->color)];
        }
        // Both marks are set together: CardPlacement gives up on a card that is not available, and
        // the duplicate and limit tests look at the list.
        card->isAvailable = true;
        activeCards.push_back(card);
        copy->setParent(ScrollContent.get(), false);
        copy->transform.localScale = glm::vec3(1.0f);
        if (symbol)
            if (auto* place = symbol->getComponent<engine::RectTransform>())
                place->anchoredPosition = {0.0f, 0.0f};
        copy->setActive(true);
    } catch (const std::exception& e) {
        engine::log::warning(std::string("message card not placed: ") + e.what());
    }
    co_await engine::nextFrame();
    try {
        // The card may have been hidden and destroyed during the frame just waited, in which case
        // no lifetime is attached.
        if (MessageCard* c = card.get()) {
            auto* destruct = c->object().addComponent<MessageDestruct>();
            destruct->card = c;
            destruct->system = this;
            // Started on the new component and not on the panel, so removing that component ends
            // the placement. The handle is kept because WaitAndDestroy stops it, and the record is
            // passed as a copy.
            destruct->cardPlacement = destruct->startRoutine(destruct->CardPlacement(index, *record),
                                                             "MessageDestruct.CardPlacement");
        }
    } catch (const std::exception& e) {
        engine::log::warning(std::string("message card not placed: ") + e.what());
    }
    co_await engine::nextFrame();
}

void MessageSystem::TaskCompletedCount() {
    if (GameData* data = Game::gameData.get()) data->taskCompletedCount += 1;
}

// Hides the whole panel during a pause. The event is then passed on to the MessageDestruct
// components, which subscribed in CardPlacement and act on a resume.
void MessageSystem::PauseEventFired(bool isPause) {
    if (engine::Canvas* canvas = container.get()) canvas->setEnabled(!isPause);
    cardPauseEvent.raise(isPause);
}

// Opening queues the wait-for-signal card (9) and the occupied-route card (39). Slot 9 lasts 100
// seconds, so closing has to take it away explicitly before the route-clear message (26) is
// queued.
void MessageSystem::RenderCamEventFired(bool isOpen) {
    if (isOpen) {
        messageQueue(9);
        messageQueue(39);
    } else {
        hideMessage(9);
        hideMessage(39);
        messageQueue(26);
    }
}

void MessageSystem::StationStopEventFired(bool isStopped) {
    engine::Object* list = ScrollContent.get();
    if (auto* grid = list ? list->getComponent<engine::GridLayoutGroup>() : nullptr)
        grid->padding.bottom = isStopped ? kStoppedInset : kRunningInset;
}

std::string MessageSystem::formatTaskTime(float hours) {
    return TimeData::formatClock(hours, ":");
}

// With isActive true the task is to reach a station and uses its arrival time; with false it is to
// leave one and uses its departure time. The clock's isArrival is set first, so it changes even
// when the stop cannot be found.
void MessageSystem::AgendaTaskController(bool isActive) {
    if (TimeData* clock = Game::gameTimeData.get()) clock->isArrival = isActive;
    const GameData* data = Game::gameData.get();
    if (!data) return;
    int index = Game::next_station_index;
    // A departure from the first station concerns the stop before the next one: with
    // next_station_index at 1, position 0 is looked up. The range test below catches an index that
    // drops to -1.
    if (!isActive && PlayerStopHook::atFirstStation()) index -= 1;
    if (index < 0 || index >= static_cast<int>(data->stationid.size())) {
        engine::log::warning("next task: no stop at position " + std::to_string(index) + ", skipped");
        return;
    }
    const int station = data->stationid[static_cast<std::size_t>(index)];
    // Stays 0 when the timetable has no entry for the station, and the banner then shows that as
    // the time. If a station is listed twice, the first entry is used.
    float time = 0.0f;
    for (const TimerData& entry : data->timerData) {
        if (static_cast<int>(entry.id) != station) continue;
        time = isActive ? entry.arrivalData : entry.depatureData;
        break;
    }
    // A banner still in progress is stopped first, since two routines would write to the same icon
    // and labels.
    if (banner_) stopRoutine(banner_);
    banner_ = startRoutine(BannerRoutine(isActive, formatTaskTime(time), station), "MessageSystem.Banner");
}

// The time comes in by value because the routine outlives the call that started it. The sequence
// is tick, full bar with label, bar draining in two halves, a pause, and finally the task text.
engine::Routine MessageSystem::BannerRoutine(bool isActive, std::string time, int stationId) {
    if (engine::Text* current = taskCurrent.get()) current->text.clear();
    // At the first station the tick is skipped and the banner starts directly.
    if (!PlayerStopHook::atFirstStation()) {
        if (engine::Object* tick = completedTick.get()) tick->setActive(true);
        co_await engine::seconds(kTickSeconds);
        if (engine::Object* tick = completedTick.get()) tick->setActive(false);
    }
    if (engine::Object* banner = taskContainer.get()) banner->setActive(true);
    engine::Image* icon = taskIcon.get();
    if (icon) icon->setFillAmount(1.0f);
    if (engine::Text* label = taskLabel.get()) {
        label->object().setActive(true);
        label->color = unselectedColor;
    }
    co_await engine::nextFrame();
    // The bar drains from 1 to 0.5, where the label turns black, and then to 0. Each half ends by
    // setting its exact limit, so a step from 0.52 to 0.47 is put back to 0.5 before the second
    // half begins.
    for (const float floor : {0.5f, 0.0f}) {
        // The icon is looked up again on each turn, because it may vanish during a wait; the loop
        // then ends and the text is still written.
        while ((icon = taskIcon.get()) && icon->fillAmount() > floor) {
            icon->setFillAmount(icon->fillAmount() - kBannerFillRate * engine::Time::deltaTime());
            co_await engine::seconds(kBannerStep);
        }
        if ((icon = taskIcon.get())) icon->setFillAmount(floor);
        if (floor > 0.0f) {
            if (engine::Text* label = taskLabel.get()) label->color = engine::colors::black;
        }
    }
    co_await engine::seconds(kBannerPause);
    if (engine::Text* label = taskLabel.get()) label->object().setActive(false);
    // The name and the localised words are fetched after the animation, so they reflect the
    // language and catalogue at the moment of display.
    const std::string name = stationName(stationId);
    const std::string task =
        isActive
            ? localised("VLM_Reach the next station") + " " + name + " " + localised("VLM_by") + " " + time
            : localised("VLM_Leave current station") + " " + name + " " + localised("VLM_at") + " " + time;
    if (engine::Text* current = taskCurrent.get()) current->text = task;
    engine::log::debug("next task: " + task);
}

namespace {

engine::RectTransform* place(engine::Object* o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                             glm::vec2 size) {
    auto* r = o->addComponent<engine::RectTransform>();
    // With both anchors on one point the element does not stretch with its parent, and `size` is
    // its actual size.
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

engine::Text* label(engine::World& world, engine::Object* parent, const char* name, int size,
                    engine::TextAnchor alignment, glm::vec2 inset) {
    engine::Object* o = world.createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    r->stretch();
    // The inset holds the left margin in x and the right margin in y, which is why the right one
    // is negated. An inset of {90, 10} in a card 460 wide leaves 360 for the text.
    r->setOffsetMin({inset.x, 0.0f});
    r->setOffsetMax({-inset.y, 0.0f});
    auto* t = o->addComponent<engine::Text>();
    t->fontSize = size;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

}  // namespace

MessageSystem* MessageSystem::buildPanel(engine::World& world, engine::Object* parent) {
    engine::Object* root = world.createObject("MessageSystem", parent);
    root->addComponent<engine::RectTransform>()->stretch();
    // init finds this Canvas with getComponent and uses it to hide and show the panel, so it has
    // to sit on the same object.
    root->addComponent<engine::Canvas>()->sortOrder = 5;
    auto* panel = root->addComponent<MessageSystem>();
    // Pictures are added in the order of the `categories` enum, because DisplayRoutine uses the
    // category's value as the index. kCategoryCount must grow with the enum, or a new category
    // gets no picture.
    for (int i = 0; i < kCategoryCount; ++i)
        panel->categorySymbols.push_back("MessageSymbols/" +
                                         std::string(engine::enumName(static_cast<categories>(i))));

    // The card list, down the left side of the screen below the readouts and the pause button.
    engine::Object* list = world.createObject("ScrollContent", root);
    // Cells are 62 high with gaps of 8, so three cards take 3 * 62 + 2 * 8 = 202 of the 220 units
    // before padding is counted.
    place(list, {0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -152.0f}, {460.0f, 220.0f});
    auto* grid = list->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = {460.0f, 62.0f};
    grid->spacing = {0.0f, 8.0f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->padding.bottom = kRunningInset;
    panel->ScrollContent = list;

    // The card template: a dark strip, the tinted symbol at its left, the text beside it.
    engine::Object* card = world.createObject("cardSmall", root);
    // The template itself is never meant to appear; DisplayRoutine switches on its copies.
    card->setActive(false);
    place(card, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {460.0f, 62.0f});
    auto* strip = card->addComponent<engine::Image>();
    strip->color = {0.05f, 0.06f, 0.08f, 0.72f};
    auto* cardPart = card->addComponent<MessageCard>();
    engine::Object* symbol = world.createObject("symbol", card);
    place(symbol, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f});
    cardPart->messageSymbol = symbol->addComponent<engine::Image>();
    // The symbol is 44 wide and rests at x = 30, so it ends at 74 and the text starts 16 units
    // beyond it.
    engine::Text* text = label(world, card, "text", 20, engine::TextAnchor::MiddleLeft, {90.0f, 10.0f});
    text->color = engine::colors::white;
    cardPart->messageText = text;
    panel->cardSmall = card;

    // The next-task banner, in a row of its own under the readouts along the top of the screen.
    engine::Object* banner = world.createObject("taskContainer", root);
    // Hidden until BannerRoutine first switches it on; the hideTaskBanner hook hides it again.
    banner->setActive(false);
    place(banner, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -96.0f}, {560.0f, 44.0f});
    banner->addComponent<engine::Image>()->color = {0.95f, 0.95f, 0.95f, 0.88f};
    panel->taskContainer = banner;
    engine::Object* icon = world.createObject("taskIcon", banner);
    icon->addComponent<engine::RectTransform>()->stretch();
    auto* fill = icon->addComponent<engine::Image>();
    fill->color = {0.2f, 0.33f, 0.62f, 1.0f};
    // The horizontal fill is what lets BannerRoutine drain the bar through setFillAmount.
    fill->fillMethod = engine::FillMethod::Horizontal;
    panel->taskIcon = fill;
    panel->taskLabel = label(world, banner, "taskLabel", 22, engine::TextAnchor::MiddleCenter, {0.0f, 0.0f});
    panel->taskLabel->text = "NEXT TASK";
    // The left inset of 56 clears the tick, which spans 12 to 44.
    panel->taskCurrent =
        label(world, banner, "taskCurrent", 20, engine::TextAnchor::MiddleCenter, {56.0f, 12.0f});
    panel->taskCurrent->color = engine::colors::black;  // dark on the light banner
    engine::Object* tick = world.createObject("completedTick", banner);
    place(tick, {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {32.0f, 32.0f});
    tick->addComponent<engine::Image>()->color = {0.0f, 0.6f, 0.0f, 1.0f};
    // The tick blinks by itself whenever it is active, so BannerRoutine has only to switch it on
    // and off. init turns it off at the start.
    tick->addComponent<MessageBlink>();
    panel->completedTick = tick;
    return panel;
}
