#pragma once
// The two ends of a cab item's moving part: local rotations (degrees) and local positions.
#include <glm/glm.hpp>

struct SwitchData {
    glm::vec3 onAngle{0.0f};
    glm::vec3 offAngle{0.0f};
    glm::vec3 onPos{0.0f};
    glm::vec3 offPos{0.0f};

    template <class V>
    void fields(V& v) {
        v("onAngle", onAngle);
        v("offAngle", offAngle);
        v("onPos", onPos);
        v("offPos", offPos);
    }
};

// A lever's value range and the angle range the lever functions write.
struct LerpData {
    float minimumValue = 0.0f;
    float maximumValue = 1.0f;
    float minimumAngle = 0.0f;
    float maximumAngle = 0.0f;

    template <class V>
    void fields(V& v) {
        v("minimumValue", minimumValue);
        v("maximumValue", maximumValue);
        v("minimumAngle", minimumAngle);
        v("maximumAngle", maximumAngle);
    }
};
