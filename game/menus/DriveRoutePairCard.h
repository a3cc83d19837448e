#pragma once
// A summary card above a free-drive page's list: the chosen locomotive, coach, payload, station,
// weather or start time, with a lock when the choice must first be bought or downloaded.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct DriveRoutePairCard {
    engine::Ref<engine::Object> root;         // the card itself
    engine::Ref<engine::Object> selectionBG;  // shown while this card is the one being chosen
    engine::Ref<engine::Object> plusSign;
    engine::Ref<engine::Image> CountryImage;
    engine::Ref<engine::Text> cityName;
    engine::Ref<engine::Image> lockedIcon;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Button> minus;
    std::string _lock;      // sprite of a locked choice
    std::string _download;  // sprite of a choice whose content must be downloaded

    template <class V>
    void fields(V& v) {
        v("root", root);
        v("selectionBG", selectionBG);
        v("plusSign", plusSign);
        v("CountryImage", CountryImage);
        v("cityName", cityName);
        v("lockedIcon", lockedIcon);
        v("btn", btn);
        v("minus", minus);
        v("_lock", _lock);
        v("_download", _download);
    }

    void setName(const std::string& name) const {
        if (engine::Text* t = cityName.get()) t->text = name;
    }
    // Shows the lock with a sprite, or hides it.
    void showLock(bool shown, const std::string& sprite = {}) const {
        engine::Image* lock = lockedIcon.get();
        if (!lock) return;
        lock->object().setActive(shown);
        if (shown && !sprite.empty()) lock->sprite = sprite;
    }
};
