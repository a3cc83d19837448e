#pragma once
// Puts a vehicle body between its two spline points once per frame, after all movement of the
// frame. The bodies of a computer-driven train whose driver runs without sound (far from the main
// camera) are parked out of sight until the driver is active again.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class AITrainManager;

class PhysicalPosition : public engine::Component {
    ENGINE_COMPONENT(PhysicalPosition)
  public:
    static constexpr glm::vec3 kParking{1000.0f, 1000.0f, 1000.0f};

    // Slot 0: the vehicle's front spline point; slot 1: its rear spline point.
    std::array<engine::Ref<engine::Object>, 2> reference;
    bool isAI = false;

    void start() override;
    void update() override;
    void lateUpdate() override;

    bool parked() const { return isParked; }
    // Places the body between its points now (nothing to do when neither the points nor the body
    // moved since the last placing).
    void place();

    template <class V>
    void fields(V& v) {
        v("reference", reference);
        v("isAI", isAI);
    }

  private:
    engine::Routine decide();
    // Whether the decision can be taken yet, and takes it.
    bool tryDecide();
    void park();
    bool driverActive() const;

    bool isParked = false;
    // The world versions of the front point, the rear point and the body after the last placing.
    std::array<std::uint64_t, 3> placed_{};
    engine::Ref<AITrainManager> aitrainmanager;
};
