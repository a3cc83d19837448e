#pragma once
// What the free-drive pages share: the registries they read, the saved choices, the Next button's
// three states, the card pictures and the one log line per page opening or choice.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

class AllAssetManager;
class AssetBundleClass;
class CityClass;
class DriverConformationCard;
class DriveScreenController;
class GameData;
class Permit;
class PermitController;
class UIManager;

namespace DrivePages {

UIManager* ui();
GameData* gameData();
PermitController* permits();
AllAssetManager* catalogue();
// The free-drive screen, when the menu scene has one.
DriveScreenController* host();

// Writes MainController::driverData to "DriverData".
void save();
// The Next button's picture and caption: 0 next, 1 buy, 2 get.
void setNextSprite(int sprite);
// A catalogue entry whose content can be used now: built in, or its package is on the device.
bool usableNow(const AssetBundleClass& entry);
// A permit that exists and is purchased; a missing permit counts as locked.
bool purchased(const Permit* permit);
// Shows a picture; a picture the resources do not hold is drawn as a plain stand-in colour
// made from its name.
void showPicture(engine::Image* image, const std::string& sprite);
engine::Color standInColour(std::string_view name);
// A saved card position brought onto the cards: below 0 reads as 0, past the last as the last.
int clampCard(int& saved, int count);
// Hides and destroys the objects of copied cards and empties the list.
template <class T>
void destroyAll(std::vector<engine::Ref<T>>& cards) {
    for (const auto& c : cards)
        if (T* card = c.get()) {
            card->object().setActive(false);
            card->object().destroy();
        }
    cards.clear();
}
// A copy of the sample stop row in `grid` for station `station`, row i: named "Stop" + i, shown,
// with the station's name.
DriverConformationCard* addStopRow(const DriverConformationCard& sample, engine::Object& grid, std::size_t i,
                                   CityClass& station);
// One line of the free-drive log.
void log(const std::string& line);

}  // namespace DrivePages
