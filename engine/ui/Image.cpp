#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// The loader writes the field directly, so reading clamps as well.
float Image::fillAmount() const {
    return clamp01(fillAmount_);
}
void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

}  // namespace engine
