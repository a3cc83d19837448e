#pragma once
// The text a sign in the world shows (a station's name board, a speed or distance board), kept
// beside the texture it is drawn into so that the scene can be read without pixels.
#include <string>

#include "engine/core/Component.h"

class SignText : public engine::Component {
    ENGINE_COMPONENT(SignText)
  public:
    enum class Kind { stationName, speedLimit, distance };

    Kind kind = Kind::stationName;
    std::string text;
    int stationId = 0;  // station name boards: the station

    template <class V>
    void fields(V& v) {
        v("kind", kind);
        v("text", text);
        v("stationId", stationId);
    }
};
