#pragma once
// The permit card's panel for an owned permit: its icon, name and category, and the purchase sound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SequenceCard : public engine::Component {
    ENGINE_COMPONENT(SequenceCard)

    engine::Ref<engine::Object> container;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Category;
    engine::Ref<engine::AudioSource> _audio;

    template <class V>
    void fields(V& v) {
        v("container", container);
        v("icon", icon);
        v("Name", Name);
        v("Category", Category);
        v("_audio", _audio);
    }
};
