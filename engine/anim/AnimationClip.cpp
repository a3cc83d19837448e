/*
 * Evaluates key-framed curves and writes the results straight into an object tree, one property
 * per track. Nothing is remembered between calls, so wrapping and clamping the time are left to
 * the caller.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Object.h"

namespace engine {

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            // Keys at 1 s (value 10) and 3 s (value 20) give 12.5 at 1.5 s.
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

void AnimationClip::sample(Object& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        Object* o = track.path.empty() ? &root : root.findPath(track.path);
        if (!o) continue;
        float value = track.curve.evaluate(time);
        const std::string& p = track.property;
        if (p == "active") {
            // Curves are interpolated, so a flag keyed 0 then 1 switches on halfway between the
            // keys.
            o->setActive(value >= 0.5f);
            continue;
        }
        auto dot = p.rfind('.');
        // Exactly one character must follow the last dot; x, y, z become 0, 1, 2, and other names
        // are skipped silently.
        if (dot == std::string::npos || dot + 2 != p.size()) continue;
        int axis = p[dot + 1] - 'x';
        if (axis < 0 || axis > 2) continue;
        std::string base = p.substr(0, dot);
        Transform& t = o->transform;
        if (base == "localPosition") {
            t.localPosition[axis] = value;
        } else if (base == "localScale") {
            t.localScale[axis] = value;
        } else if (base == "localEulerAngles") {
            // All three angles are read and written back so that the other two axes are kept.
            glm::vec3 e = t.localEulerAngles();
            e[axis] = value;
            t.setLocalEulerAngles(e);
        }
    }
}

}  // namespace engine
