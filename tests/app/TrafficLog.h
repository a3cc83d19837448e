#pragma once
// What the computer trains of a drive said in the program's log, read line by line as the drive
// goes: each train's departures ("computer train NAME departs for station N") and the wait it is in
// ("computer train NAME waits at ITEM: held by TRAIN", ended by "computer train NAME goes on after
// N s" or by its departure), and whether a named holder really holds the named item in the track
// registry.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/TrainController.h"

namespace traffictest {

struct Wait {
    std::string item;
    std::string holder;
};

struct TrainRecord {
    int departures = 0;
    std::optional<Wait> wait;  // the wait the train is in, as it last said
};

class TrafficLog {
  public:
    std::map<std::string, TrainRecord> trains;

    // Reads the lines logged since the last call.
    void read(const engine::LogCapture& log) {
        const auto& lines = log.lines();
        for (; next_ < lines.size(); ++next_) take(lines[next_].text);
    }

  private:
    void take(const std::string& text) {
        static const std::string prefix = "computer train ";
        if (text.rfind(prefix, 0) != 0) return;
        auto nameBefore = [&](const std::string& marker) -> std::optional<std::string> {
            const std::size_t at = text.find(marker, prefix.size());
            if (at == std::string::npos) return std::nullopt;
            return text.substr(prefix.size(), at - prefix.size());
        };
        if (auto departing = nameBefore(" departs for ")) {
            trains[*departing].departures += 1;
            trains[*departing].wait.reset();
        } else if (auto going = nameBefore(" goes on after ")) {
            trains[*going].wait.reset();
        } else if (auto waiting = nameBefore(" waits at ")) {
            const std::string rest =
                text.substr(prefix.size() + waiting->size() + std::string(" waits at ").size());
            const std::size_t colon = rest.find(": held by ");
            if (colon != std::string::npos)
                trains[*waiting].wait = Wait{rest.substr(0, colon), rest.substr(colon + 10)};
        }
    }
    std::size_t next_ = 0;
};

// Whether the train named `holder` ("the player's train" or a train's name) holds the item that a wait
// line names: a reservation of it (the switch's queue for a switch), or one of its vehicles standing
// next to it. Empty when it does; else what the registry shows.
inline std::string checkHold(const Wait& wait) {
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    if (!registry) return "no track registry";
    TrainController* holder = nullptr;
    for (const auto& t : registry->train_list)
        if (TrainController* train = t.get();
            train &&
            (wait.holder == "the player's train" ? train->isPlayer : train->object().name == wait.holder))
            holder = train;
    if (!holder) return "no train " + wait.holder;
    std::string found;
    for (const auto& track : registry->tracks) {
        if (!track) continue;
        for (const auto& r : track->track_items) {
            TrackItem* item = r.get();
            if (!item || item->isTrainPoint() || AITrainAssistant::waitItemName(*item) != wait.item) continue;
            for (int k = 0; k < item->getSubscribedNumber(); ++k)
                if (item->getSubscribedItem(k) == holder->ownItem()) return "";
            for (const auto& side : item->adjacent_track_items)
                if (TrackItem* n = side.get(); n && n->isTrainPoint() && n->getTrainController() == holder)
                    return "";
            found = item->name() + " is neither reserved by " + wait.holder + " nor beside it";
        }
    }
    return found.empty() ? "no item " + wait.item : found;
}

}  // namespace traffictest
