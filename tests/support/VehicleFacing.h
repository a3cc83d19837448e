#pragma once
// Whether a placed vehicle body faces the way its train runs: what belongs at its front end lies
// towards its front spline point and looks ahead, what belongs at its rear lies behind, and the
// sides are the train's own (right as seen looking ahead). Each part is checked by its name
// wherever the vehicle has it: the windscreens, the head lights' beams, the tail lamps, the
// driver's, seated, front and side views, the platform-side views of the station camera, the
// pantograph view, the cab desk and the doors and steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/trains/DoorType.h"
#include "game/trains/PhysicalPosition.h"

namespace testsupport {

inline void expectFacesItsFront(const engine::Object& vehicle) {
    SCOPED_TRACE(vehicle.name);
    const auto* body = vehicle.getComponent<PhysicalPosition>();
    ASSERT_TRUE(body && body->reference[0] && body->reference[1]);
    const glm::vec3 front = body->reference[0]->transform.position();
    const glm::vec3 rear = body->reference[1]->transform.position();
    const glm::vec3 ahead = glm::normalize(front - rear);
    const glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ahead);
    const glm::vec3 centre = vehicle.transform.position();
    const float half = glm::length(front - rear) * 0.5f;
    const auto along = [&](const engine::Object& o) {
        return glm::dot(o.transform.position() - centre, ahead);
    };
    const auto side = [&](const engine::Object& o) {
        return glm::dot(o.transform.position() - centre, right);
    };
    const auto looks = [](const engine::Object& o) { return o.transform.forward(); };

    std::function<void(const engine::Object&, const std::string&)> walk = [&](const engine::Object& o,
                                                                              const std::string& holder) {
        const std::string& n = o.name;
        SCOPED_TRACE(holder + "/" + n);
        if (n == "Windscreen" || n == "CabDesk" || n == "Driver") {
            EXPECT_GT(along(o), 0.0f);
        }
        if (n == "RearWindscreen") {
            EXPECT_LT(along(o), 0.0f);
        }
        if (holder == "TailLamps") {
            EXPECT_GT(along(o), half * 0.8f);
        }
        if (holder == "RearTailLamps") {
            EXPECT_LT(along(o), -half * 0.8f);
        }
        if (n.rfind("Beam", 0) == 0 && (holder == "HeadLights" || holder == "RearHeadLights")) {
            const float sign = holder == "HeadLights" ? 1.0f : -1.0f;
            EXPECT_GT(sign * along(o), half * 0.8f);
            EXPECT_GT(sign * glm::dot(looks(o), ahead), 0.9f) << "a beam shines away from its end";
        }
        if (n == "Driver" || holder == "passengerAngles") {
            EXPECT_GT(glm::dot(looks(o), ahead), 0.9f);
        }
        if (n == "Front" && holder == "exteriorAngles") {
            EXPECT_GT(along(o), half);
            EXPECT_LT(glm::dot(looks(o), ahead), -0.9f) << "the front view looks back at the vehicle";
        }
        if (n == "Side" && holder == "exteriorAngles") {
            EXPECT_GT(glm::dot(looks(o), glm::normalize(centre - o.transform.position())), 0.9f);
        }
        if (n == "Right_campos" || n == "Left_campos") {
            EXPECT_GT((n == "Right_campos" ? 1.0f : -1.0f) * side(o), 2.0f) << "out on its platform's side";
            EXPECT_GT(along(o), half);
            EXPECT_LT(glm::dot(looks(o), ahead), -0.5f) << "looking back along the train";
        }
        if (n == "PantoCamera") {
            EXPECT_GT(glm::dot(looks(o), ahead), 0.5f);
        }
        if (const auto* door = o.getComponent<DoorType>()) {
            EXPECT_GT((door->doorSide == DoorType::Side::right ? 1.0f : -1.0f) * side(o), 1.0f);
            EXPECT_GT((door->doorPosition == DoorType::Position::front ? 1.0f : -1.0f) * along(o), 1.0f);
        }
        for (const engine::Object* c : o.children()) walk(*c, n);
    };
    walk(vehicle, "");
}

}  // namespace testsupport
