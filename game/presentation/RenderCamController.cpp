/*
 * Drives the waiting-train overlay through a chain of polling routines. The path watch and the
 * red-signal watch both remember the path finder in `planner_` and lead to `RenderCamSignalFunc`,
 * which starts a card routine for a red signal with a blocking train. That routine gathers trains
 * in `dependantTrainsList`, lets `AddCards` bind them to pooled cards, and closes through
 * `TrainWaitOff`. The lists are shared by the card routines of all signals, so closing affects
 * them together. `Inititalize` belongs between `build` and the first watch, because it finds the
 * canvas that opening and closing switch.
 */
#include "game/presentation/RenderCamController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/data/TextCase.h"
#include "game/core/AllAssetManager.h"
#include "game/core/MainController.h"
#include "game/core/UiParts.h"
#include "game/track/SignalController.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"

ENGINE_REGISTER_COMPONENT(RenderCamController)
ENGINE_REGISTER_COMPONENT(TrainWaitCardData)

namespace {

// A null item, or one without a `SignalController`, counts as not red. A signal that disappears
// thus ends its card routine.
bool isRed(const TrackItem* signal) {
    const auto* s = signal ? signal->getComponent<SignalController>() : nullptr;
    return s && s->state() == SignalState::Red;
}

// A train's distance to its next station, cut to a whole number.
int stationDistance(const engine::Object& train) {
    // The cut is towards zero: 812.9 becomes 812. A train without an `AITrainManager` reports
    // `kHiddenDistance`, which `SetActiveCard` treats as too far to show.
    const auto* ai = train.getComponent<AITrainManager>();
    return ai ? static_cast<int>(ai->dist_to_trackitem[2])
              : static_cast<int>(RenderCamController::kHiddenDistance);
}

// The locomotive's picture, or a plain stand-in when the catalogue has none.
void showThumbnail(engine::Image& image, const std::string& sprite) {
    // The catalogue's name has no extension, so ".png" is added for the check on disk. White
    // leaves the picture's own colours unchanged; without a picture the image becomes a plain
    // blue-grey area.
    const bool held =
        !sprite.empty() && engine::Files::exists(engine::Paths::resources() / (sprite + ".png"));
    image.sprite = held ? sprite : std::string();
    image.color = held ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.22f, 0.3f, 0.42f, 1.0f};
}

}  // namespace

// ---------------------------------------------------------------- layout

RenderCamController* RenderCamController::build(engine::Object* parent, int cards) {
    engine::Object* root = uiparts::canvas("RenderCamController", parent, 7);
    auto* overlay = root->addComponent<RenderCamController>();
    engine::Object* band =
        uiparts::rect("overlayBand", root, {0.5f, 0.5f}, {0.0f, -50.0f}, {1280.0f, 250.0f});
    uiparts::image(band, {0.03f, 0.04f, 0.06f, 0.55f});
    uiparts::text("overlayTitle", band, {0.5f, 1.0f}, {0.0f, -24.0f}, {900.0f, 30.0f},
                  "WAITING FOR THE TRAIN AHEAD", 22, engine::colors::white);
    // Four cards need 4 * 296 + 3 * 14 = 1226, which fits into the 1240 of the row. A fifth would
    // bring that to 1536, wider than the band, so a larger pool needs a new layout.
    engine::Object* row = uiparts::rect("overlayGrid", band, {0.5f, 0.5f}, {0.0f, -14.0f}, {1240.0f, 170.0f});
    overlay->grid = row;
    for (int i = 0; i < cards; ++i) {
        // All cards are made at the centre of the row, one upon another; `AddCards` spreads out
        // those in use.
        engine::Object* card =
            uiparts::rect("card" + std::to_string(i), row, {0.5f, 0.5f}, {0.0f, 0.0f}, {kCardWidth, 160.0f});
        uiparts::image(card, {0.93f, 0.94f, 0.96f, 0.94f});
        auto* data = card->addComponent<TrainWaitCardData>();
        engine::Object* picture =
            uiparts::rect("trainPicture", card, {0.0f, 0.5f}, {64.0f, 14.0f}, {112.0f, 76.0f});
        data->trainImage = uiparts::image(picture, {1.0f, 1.0f, 1.0f, 1.0f});
        data->trainImage->preserveAspect = true;
        engine::Object* lamp =
            uiparts::rect("cardSignalLight", card, {0.0f, 0.0f}, {22.0f, 24.0f}, {18.0f, 18.0f});
        data->signalLight = uiparts::image(lamp, {0.9f, 0.08f, 0.06f, 1.0f});
        const engine::Color ink{0.08f, 0.09f, 0.12f, 1.0f};
        data->train = uiparts::text("trainName", card, {0.0f, 1.0f}, {215.0f, -26.0f}, {170.0f, 28.0f}, "",
                                    18, ink, engine::TextAnchor::MiddleLeft);
        uiparts::text("toLabel", card, {0.0f, 0.5f}, {215.0f, 14.0f}, {170.0f, 18.0f}, "TO", 12,
                      {0.35f, 0.38f, 0.45f, 1.0f}, engine::TextAnchor::MiddleLeft);
        data->station = uiparts::text("stationName", card, {0.0f, 0.5f}, {215.0f, -8.0f}, {170.0f, 24.0f}, "",
                                      16, ink, engine::TextAnchor::MiddleLeft);
        data->distance = uiparts::text("distanceText", card, {0.0f, 0.0f}, {215.0f, 24.0f}, {170.0f, 24.0f},
                                       "", 16, {0.16f, 0.3f, 0.62f, 1.0f}, engine::TextAnchor::MiddleLeft);
        overlay->trainwaitCard.push_back(data);
    }
    return overlay;
}

// ---------------------------------------------------------------- set-up

void RenderCamController::Inititalize() {
    for (auto& card : trainwaitCard)
        if (TrainWaitCardData* c = card.get()) c->object().setActive(false);
    // `build` leaves this reference unset. Until it is found here, the overlay has no canvas to
    // show.
    container = getComponent<engine::Canvas>();
    dependantTrainsList.clear();
    // The canvas starts disabled because `AddCards` takes a disabled canvas as the sign that it
    // has to open the overlay and raise the event.
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
    isRenderCamActive = false;
    // The pause menu's notification is subscribed by the registry.
}

// ---------------------------------------------------------------- the player's train

TrainPathFinder* RenderCamController::planner() const {
    return planner_.get();
}

// Read from the path finder at each call and never cached, so the routines notice between polls
// when the blocking train changes or goes.
TrainController* RenderCamController::blockingTrain() const {
    TrainPathFinder* p = planner();
    return p ? p->dependantTrain.get() : nullptr;
}

bool RenderCamController::standing() const {
    TrainPathFinder* p = planner();
    const TrainController* train = p ? p->getComponent<TrainController>() : nullptr;
    // Compared with exactly zero: a train that still creeps is not standing. Without a path finder
    // or a train the answer is false.
    return train && train->current_speed == 0.0f;
}

// ---------------------------------------------------------------- watches

void RenderCamController::RenderCamNoPathFunc(TrainPathFinder* pathFinder) {
    // Each call starts a further watch. Two watches that find the same signal still lead to one
    // card routine, thanks to the check in `RenderCamSignalFunc`.
    startRoutine(RenderCamNoPathRoutine(pathFinder), "RenderCamController.RenderCamNoPathRoutine");
}

// Waits for the path search to finish, then polls the signal ahead every half second. The path
// finder is held as a `Ref`, so its destruction during a wait ends the watch instead of leaving a
// dangling pointer.
engine::Routine RenderCamController::RenderCamNoPathRoutine(engine::Ref<TrainPathFinder> pathFinder) {
    if (pathFinder) planner_ = pathFinder;
    currentTarget = {};
    while (pathFinder && pathFinder->status == PathFinderStatus::started) co_await engine::nextFrame();
    co_await engine::nextFrame();
    while (TrainPathFinder* p = pathFinder.get()) {
        TrackItem* signal = p->hasSelectedPath() ? p->getNextSignalItem() : nullptr;
        // Without a selected path there is no next signal to ask for, so the signal slot of the
        // train itself is used.
        if (!p->hasSelectedPath())
            if (const auto* train = p->getComponent<TrainController>())
                signal = train->track_item[static_cast<std::size_t>(TrackItemType::Signal)].get();
        if (isRed(signal)) {
            // With a blocking train the watch goes on polling, even after the cards have started,
            // so it can act again at a later signal.
            if (blockingTrain()) {
                if (standing()) RenderCamSignalFunc(p, signal);
            } else if (p->hasSelectedPath()) {
                // Red, but nobody blocks: the red-signal watch takes over and this one ends. The
                // path finder is fetched again because it may have gone during the frame. The new
                // watch lasts only while there is a blocking train, so one must have turned up by
                // its first check.
                co_await engine::nextFrame();
                if (TrainPathFinder* again = pathFinder.get())
                    SignalRendercamConditionFunc(again, again->getNextSignalItem());
                co_return;
            }
        }
        co_await engine::seconds(kPollSeconds);
    }
}

void RenderCamController::SignalRendercamConditionFunc(TrainPathFinder* pathFinder, TrackItem* signal) {
    if (!signal) return;
    startRoutine(SignalRendercamConditionRoutine(pathFinder, signal),
                 "RenderCamController.SignalRendercamConditionRoutine");
}

// Follows one signal until the player stands within range of it, acts once and ends. It also ends
// when the path finder or the blocking train goes.
engine::Routine RenderCamController::SignalRendercamConditionRoutine(engine::Ref<TrainPathFinder> pathFinder,
                                                                     engine::Ref<TrackItem> signal) {
    if (pathFinder) planner_ = pathFinder;
    while (pathFinder && blockingTrain()) {
        // Without a distance source the value is 201, just outside the range of 200, so the watch
        // does not act.
        const float near = signalDistance ? signalDistance() : kSignalRange + 1.0f;
        if (near <= kSignalRange && standing()) {
            currentTarget = {};
            // The signal may have changed while the train was rolling up, so its colour is checked
            // now. The watch ends whatever the outcome.
            if (isRed(signal.get()) && blockingTrain()) RenderCamSignalFunc(pathFinder.get(), signal.get());
            co_return;
        }
        co_await engine::seconds(kPollSeconds);
    }
}

void RenderCamController::RenderCamSignalFunc(TrainPathFinder* pathFinder, TrackItem* signal) {
    // Has to come before the check below, because `blockingTrain` reads `planner_`. A null
    // argument keeps the path finder known so far.
    if (pathFinder) planner_ = pathFinder;
    if (!signal || !isRed(signal) || !blockingTrain()) return;
    // One card routine per signal: it keeps polling the signal itself, so a watch that finds the
    // player still standing there has nothing to add.
    if (std::find(cardSignals_.begin(), cardSignals_.end(), signal) != cardSignals_.end()) return;
    // Entered before the routine starts, so that a second call for this signal is turned away at
    // once. The routine removes the entry when it ends.
    cardSignals_.push_back(signal);
    startRoutine(DependentTrainDisplayRoutine(signal), "RenderCamController.DependentTrainDisplayRoutine");
}

// ---------------------------------------------------------------- cards

engine::Routine RenderCamController::DependentTrainDisplayRoutine(engine::Ref<TrackItem> signal) {
    // The raw address serves only for comparison. Should the signal be destroyed, the `Ref` turns
    // null, yet its entry in `cardSignals_` can still be found and removed.
    const TrackItem* key = signal.get();
    for (;;) {
        while (doorTaskHandled && !doorTaskHandled()) co_await engine::nextFrame();
        // Together with the poll at the end of the loop, a pass takes about 1.5 seconds, plus any
        // wait for the doors.
        co_await engine::seconds(1.0f);
        StoreDependentTrain();
        const int status = pathStatus();
        // Judged after the wait and just before the cards are touched, so a signal that cleared in
        // the meantime gets no new card.
        if (dependantTrainsList.empty() || !isRed(signal.get()) || status == kStationMissed ||
            status == kSignalMissed)
            break;
        AddCards();
        co_await engine::seconds(kPollSeconds);
    }
    // This closes the overlay for other signals too. Their routines go on and can fill the emptied
    // lists again on their next pass.
    TrainWaitOff();
    // Without this removal the signal would count as being handled for good and could not open the
    // overlay again.
    cardSignals_.erase(std::remove(cardSignals_.begin(), cardSignals_.end(), key), cardSignals_.end());
}

void RenderCamController::StoreDependentTrain() {
    TrainController* blocking = blockingTrain();
    if (!blocking) return;
    // Trains are told apart by their object, so one that blocks over many passes is listed once.
    // Listed trains stay until the overlay closes, even when another train becomes the blocker.
    engine::Object* train = &blocking->object();
    for (const auto& listed : dependantTrainsList)
        if (listed.get() == train) return;
    dependantTrainsList.emplace_back(train);
}

void RenderCamController::AddCards() {
    // Fewer cards than listed trains means that a train is new. One card at most is added per
    // call, for the train at the back of the list.
    if (allCards.size() < dependantTrainsList.size()) {
        // The reference is tested as well as `isUsed`, since a pooled card may have been
        // destroyed.
        auto free = std::find_if(trainwaitCard.begin(), trainwaitCard.end(),
                                 [](const engine::Ref<TrainWaitCardData>& c) { return c && !c->isUsed; });
        engine::Object* train = dependantTrainsList.back().get();
        if (free == trainwaitCard.end()) {
            // Every card shows a train already: the newest train waits for a card to come free.
            engine::log::warning("waiting-train overlay: no free card for a further train");
        } else if (train) {
            temp = *free;
            TrainWaitCardData* card = temp.get();
            card->isUsed = true;
            const auto* ai = train->getComponent<AITrainManager>();
            const auto* controller = train->getComponent<TrainController>();
            const AllAssetManager* catalogue = MainController::allAssetManager.get();
            if (engine::Text* t = card->train.get())
                t->text = engine::upperCase(ai ? ai->trainRealName : train->name);
            if (engine::Text* t = card->station.get()) {
                const CityClass* city = catalogue && controller
                                            ? catalogue->GetCityClassFromID(controller->target_station)
                                            : nullptr;
                t->text = city ? engine::upperCase(city->object().name) : std::string();
            }
            if (engine::Image* image = card->trainImage.get()) {
                const AssetBundleClass* entry =
                    catalogue && ai ? catalogue->GetAssetFromID(ai->trainId) : nullptr;
                showThumbnail(*image, entry ? entry->ThumbnailImage : std::string());
            }
            if (engine::Text* t = card->distance.get()) t->text = std::to_string(stationDistance(*train));
            card->RenderData = train;
            card->object().setActive(true);
            engine::log::debug("waiting-train card: " + card->train->text + " to " + card->station->text +
                               ", " + card->distance->text);
            allCards.push_back(temp);
            // The cards in use stand side by side, centred.
            const float first = -static_cast<float>(allCards.size() - 1) * (kCardWidth + kCardGap) / 2.0f;
            for (std::size_t i = 0; i < allCards.size(); ++i)
                if (TrainWaitCardData* c = allCards[i].get())
                    if (auto* r = c->getComponent<engine::RectTransform>())
                        r->anchoredPosition = {first + static_cast<float>(i) * (kCardWidth + kCardGap), 0.0f};
        }
    }
    // Later passes find the canvas enabled and skip this, so listeners do not get the event again
    // with each pass.
    if (engine::Canvas* c = container.get(); c && !c->enabled()) {
        c->setEnabled(true);
        isRenderCamActive = true;
        engine::log::debug("waiting-train overlay opened");
        renderCamEvent.raise(true);
    }
    // A pass that is still waiting is left alone, so at most one distance pass runs at a time.
    if (!engine::World::current().isRunning(distance))
        distance = startRoutine(SetActiveCard(), "RenderCamController.SetActiveCard");
}

// One pass over the cards, not a loop: `AddCards` starts the next one. Trains and cards are paired
// by index, and the shorter list sets the end, as there may be more trains than cards.
engine::Routine RenderCamController::SetActiveCard() {
    for (std::size_t i = 0; i < dependantTrainsList.size() && i < allCards.size(); ++i) {
        const engine::Object* train = dependantTrainsList[i].get();
        TrainWaitCardData* card = allCards[i].get();
        if (!train || !card) continue;
        const int d = stationDistance(*train);
        // 4999 is still shown, 5000 hides the card.
        if (static_cast<float>(d) < kHiddenDistance) {
            if (engine::Text* t = card->distance.get()) t->text = std::to_string(d);
        } else if (card->object().activeSelf()) {
            card->object().setActive(false);
        }
    }
    co_await engine::seconds(kPollSeconds);
    // Marks the pass as finished, so that `TrainWaitOff` has nothing to stop.
    distance = {};
}

// ---------------------------------------------------------------- closing

void RenderCamController::TrainWaitOff() {
    // Open means shown, or hidden under the pause menu while open.
    engine::Canvas* c = container.get();
    // Makes a second close harmless: the event is not raised again when another signal's routine
    // ends later.
    if (!isRenderCamActive && !(c && c->enabled())) return;
    if (c) c->setEnabled(false);
    // Cleared before the event goes out, so that a listener reading the flag already finds the
    // overlay closed.
    isRenderCamActive = false;
    engine::log::debug("waiting-train overlay closed");
    renderCamEvent.raise(false);
    ObjectDestory();
    if (distance) {
        // A pass may still be in its wait; it belongs to the cards just released and must not
        // outlive them.
        stopRoutine(distance);
        distance = {};
    }
}

void RenderCamController::ObjectDestory() {
    for (auto& card : allCards)
        if (TrainWaitCardData* c = card.get()) {
            c->object().setActive(false);
            // Returns the card to the pool, where `AddCards` can pick it again. This has to happen
            // before `allCards` is cleared, which tells which cards are in use.
            c->isUsed = false;
        }
    dependantTrainsList.clear();
    allCards.clear();
}

void RenderCamController::PauseEventFired(bool isPause) {
    // `isRenderCamActive` is left alone during a pause. On resuming, an overlay that was open
    // comes back, and a closed one stays hidden.
    if (engine::Canvas* c = container.get()) c->setEnabled(!isPause && isRenderCamActive);
}
