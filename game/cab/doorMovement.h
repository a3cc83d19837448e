#pragma once
// How far a door moves: outward from the body, then along it, and how far a step folds (degrees).
struct doorMovement {
    float outDistance = 0.0f;
    float slideDistance = 0.0f;
    float rotateAngle = 0.0f;

    constexpr doorMovement() = default;
    constexpr doorMovement(float out, float slide, float rotate)
        : outDistance(out), slideDistance(slide), rotateAngle(rotate) {}
};
