/*
 * Helpers shared by the free-drive pages: they look up the menu, game and permit objects, store
 * the player's choices and dress the Next button and the cards. The lookups read the registries
 * afresh on each call and can give null, so callers test the result before using it. The pages
 * mostly pass in their own cards, lists and saved positions, and the functions here change those
 * in place without keeping any state between calls.
 */
#include "game/menus/DrivePages.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/DriverData.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizedText.h"
#include "game/core/MainController.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/DriverConformationCard.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"

namespace DrivePages {

UIManager* ui() {
    return MenuController::ui_manager.get();
}

GameData* gameData() {
    return Game::gameData.get();
}

PermitController* permits() {
    return MainController::permitController.get();
}

AllAssetManager* catalogue() {
    return MainController::allAssetManager.get();
}

DriveScreenController* host() {
    UIManager* menus = ui();
    return menus ? dynamic_cast<DriveScreenController*>(menus->screen(ScreenNames::drive)) : nullptr;
}

void save() {
    // A failed write is only logged; the caller is not told and carries on with the choices in
    // memory.
    if (MainController::driverData) {
        if (const engine::Status s = MainController::driverData->SerializedDriverData(); !s)
            engine::log::error("free drive: the choices were not saved: " + s.error());
    }
}

void setNextSprite(int sprite) {
    static constexpr const char* kKeys[] = {"VLM_Next", "VLM_Buy", "VLM_Get"};
    UIManager* menus = ui();
    if (!menus || sprite < 0 || sprite > 2) return;
    engine::Image* image = menus->nextButtonImage.get();
    if (!image) return;
    // A short sprite list leaves the old picture in place, while the colour and the caption below
    // still change to the new state.
    if (static_cast<std::size_t>(sprite) < menus->nextButtonSprites.size())
        image->sprite = menus->nextButtonSprites[static_cast<std::size_t>(sprite)];
    image->color = sprite == 0 ? menus->sel : (sprite == 1 ? menus->dustypink : menus->hudGreen);
    if (engine::Object* label = image->object().child("Label"))
        if (auto* words = label->getComponent<LocalizedText>()) {
            words->key = kKeys[sprite];
            words->Language();
        }
}

// Built-in content passes without a lookup. Otherwise the download store decides, and when there
// is no store the entry answers for itself.
bool usableNow(const AssetBundleClass& entry) {
    if (entry.downloadState == DownloadState::built_in) return true;
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    return store ? store->checkIfLocal(entry) : entry.isOnDevice();
}

bool purchased(const Permit* permit) {
    return permit && permit->state == PermitState::purchased;
}

// The name is hashed by xor and a wrapping unsigned multiply, so one name gives the same colour
// each time. Three different bytes of the hash feed the channels; a byte of 0 gives 0.35 and 255
// gives 0.85, which avoids both black and white.
engine::Color standInColour(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    auto channel = [&](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return engine::Color{channel(0), channel(8), channel(16), 1.0f};
}

void showPicture(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->sprite = sprite;
    const bool held =
        !sprite.empty() && engine::Files::exists(engine::Paths::resources() / (sprite + ".png"));
    image->color = held ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : standInColour(sprite);
}

// The corrected position is also written back through the reference: 7 saved with 3 cards becomes
// 2. With a count of 0 only the lower bound applies, so a saved 7 stays 7.
int clampCard(int& saved, int count) {
    if (saved < 0) saved = 0;
    if (count > 0 && saved >= count) saved = count - 1;
    return saved;
}

DriverConformationCard* addStopRow(const DriverConformationCard& sample, engine::Object& grid, std::size_t i,
                                   CityClass& station) {
    engine::Object* copy = grid.world().instantiate(sample.object(), &grid);
    copy->setActive(true);
    copy->name = "Stop" + std::to_string(i);
    auto* row = copy->getComponent<DriverConformationCard>();
    row->station = &station;
    if (engine::Text* t = row->stationName.get()) t->text = station.cityName();
    return row;
}

void log(const std::string& line) {
    engine::log::debug("free drive: " + line);
}

}  // namespace DrivePages
