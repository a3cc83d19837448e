#pragma once
// The driving camera's categories, in the order the category button steps through them; the
// per-category tables of the camera selector are indexed by them.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(CameraCategory, Driver = 0, Passenger = 1, Exterior = 2, Environment = 3, Station = 4);

inline constexpr int kCameraCategoryCount = 5;

// The category's caption as the panel shows it ("DRIVER", ...).
inline const char* cameraCategoryCaption(CameraCategory c) {
    switch (c) {
        case CameraCategory::Driver:
            return "DRIVER";
        case CameraCategory::Passenger:
            return "PASSENGER";
        case CameraCategory::Exterior:
            return "EXTERIOR";
        case CameraCategory::Environment:
            return "ENVIRONMENT";
        case CameraCategory::Station:
            return "STATION";
    }
    return "";
}
