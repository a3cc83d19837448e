#pragma once
// A permit for a camera angle, with its heads-up display icon.
#include <string>

#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class CameraPermit : public Permit {
    ENGINE_COMPONENT(CameraPermit)

    CameraPermitType type = CameraPermitType::BirdEye;
    std::string HUDIcon;  // picture: a resource path

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("HUDIcon", HUDIcon);
    }
};
