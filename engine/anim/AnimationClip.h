#pragma once
// Key-framed animation of the transforms (and active flags) of an object and its descendants.
#include <string>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"

namespace engine {

class Object;

ENGINE_ENUM(WrapMode, Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8);

struct Keyframe {
    float time = 0;
    float value = 0;
    template <class V>
    void fields(V& v) {
        v("time", time);
        v("value", value);
    }
};

// Linear between keys, held before the first and after the last.
struct AnimationCurve {
    std::vector<Keyframe> keys;  // by rising time
    float evaluate(float time) const;
    template <class V>
    void fields(V& v) {
        v("keys", keys);
    }
};

struct AnimationTrack {
    std::string path;  // the animated object: '/'-separated child names below the animated root ("" the root)
    std::string property;  // "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z", "active"
    AnimationCurve curve;
    template <class V>
    void fields(V& v) {
        v("path", path);
        v("property", property);
        v("curve", curve);
    }
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // Puts the tracks' values at this time on the objects below `root`; missing objects are skipped.
    void sample(Object& root, float time) const;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("length", length);
        v("wrapMode", wrapMode);
        v("tracks", tracks);
    }
};

}  // namespace engine
