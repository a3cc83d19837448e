#pragma once
// What the gameplay and the graphics page of the settings share: a page row is a row of toggles or a
// row of choice buttons, and the saved list holds one record per page row (a toggle state or the
// index of the chosen button).
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/FeatureManager.h"

namespace optionrows {

// The handlers a page binds, by (row, toggle or button).
struct Handlers {
    std::function<void(int, int)> toggle;
    std::function<void(int, int)> button;
    std::function<void(int, int)> recolour;
};

// Brings the saved rows up to date with the page and binds the page's widgets:
// - appends a default row for every page row the saved list lacks (button rows at 0, toggle rows on;
//   nothing is saved until the next change); extra saved rows stay;
// - a toggle row: every toggle's listeners removed, the toggle set to the saved state (no handler
//   runs), then bound to the toggle handler;
// - a button row: every button's listeners removed and bound to the button handler, then the row
//   recoloured with the saved button chosen. A saved index outside the row reads as 0 (in memory).
// A failure ends the initialisation (the rows added so far stay) and goes to the crash report.
template <class Saved, class Row>
void initialise(std::vector<Saved>& saved, const std::vector<Row>& page, bool Saved::*toggleState,
                int Saved::*buttonIndex, std::vector<engine::Ref<engine::Toggle>> Row::*toggles,
                std::vector<engine::Ref<engine::Button>> Row::*buttons, const Handlers& on,
                const std::string& pageName) {
    try {
        while (saved.size() < page.size()) {
            Saved row;
            const Row& shown = page[saved.size()];
            if ((shown.*toggles).empty())
                row.*buttonIndex = 0;
            else
                row.*toggleState = true;
            saved.push_back(row);
        }
        for (std::size_t k = 0; k < page.size(); ++k) {
            const Row& row = page[k];
            const int ki = static_cast<int>(k);
            if (!(row.*toggles).empty()) {
                for (std::size_t m = 0; m < (row.*toggles).size(); ++m) {
                    engine::Toggle& t = *(row.*toggles)[m];
                    t.onValueChanged.clear();
                    t.setIsOnWithoutNotify(saved[k].*toggleState);
                    t.onValueChanged.subscribe(
                        [h = on.toggle, ki, mi = static_cast<int>(m)](bool) { h(ki, mi); });
                }
                continue;
            }
            for (std::size_t m = 0; m < (row.*buttons).size(); ++m) {
                engine::Button& b = *(row.*buttons)[m];
                b.onClick.clear();
                b.onClick.subscribe([h = on.button, ki, mi = static_cast<int>(m)] { h(ki, mi); });
            }
            int& chosen = saved[k].*buttonIndex;
            if (chosen < 0 || chosen >= static_cast<int>((row.*buttons).size())) {
                engine::log::warning(pageName + " row " + std::to_string(k) + ": the saved choice " +
                                     std::to_string(chosen) + " is not one of its " +
                                     std::to_string((row.*buttons).size()) + " buttons; reading it as 0");
                chosen = 0;
            }
            on.recolour(ki, chosen);
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

// The label of a choice: a text on the given child of the button's parent (or a child of that name).
engine::Text* captionOf(const engine::Object& button, int childIndex);
engine::Text* captionOf(const engine::Object& button, const std::string& childName);

// Every button of a row in `unSel` with a black caption, then button `chosen` in `sel` with a white
// caption; `caption` finds a button's caption.
void recolour(const std::vector<engine::Ref<engine::Button>>& row, int chosen, const engine::Color& sel,
              const engine::Color& unSel, const std::function<engine::Text*(const engine::Object&)>& caption);

}  // namespace optionrows
