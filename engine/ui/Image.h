#pragma once
// A picture (a sprite by name, a texture made at run time, or a plain rectangle of its colour when it
// has neither), optionally filled only in part: `fillAmount` 1 shows all of it, 0 nothing.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
  public:
    std::string sprite;
    // A picture made at run time (a screen capture), drawn in place of the sprite: the front end
    // uploads its pixels again whenever their revision changes; headless it only keeps them. Not
    // stored with the scene.
    std::shared_ptr<Texture> texture;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: 0 bottom,
    // 1 right, 2 top, 3 left (for Radial90 the corners bottom-left, top-left, top-right, bottom-right).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Always within [0, 1] (NaN reads as 0).
    float fillAmount() const;
    void setFillAmount(float amount);

    template <class V>
    void fields(V& v) {
        graphicFields(v);
        v("sprite", sprite);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount_);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
    }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
