#pragma once
// Makes a track visible: keeps a flat band along the Spline of its object as that object's Renderer
// mesh, rebuilt whenever the curve changes. Header-only, so that the render library needs no spline
// library (whoever uses it links both).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineRibbon : public Component {
    ENGINE_COMPONENT(SplineRibbon)
  public:
    float width = 3.0f;      // across the band
    float thickness = 0.3f;  // below the curve
    float offset = 0.0f;     // sideways, positive to the right of increasing distance
    float step = 2.0f;       // curve distance between samples
    Color color{0.36f, 0.27f, 0.2f, 1.0f};
    std::string material;  // a material library name; empty: a material of `color`

    // World-space points along the curve every `step` (both ends included).
    static std::vector<glm::vec3> sample(const Spline& spline, float step) {
        std::vector<glm::vec3> out;
        float length = spline.length();
        step = std::max(step, 0.05f);
        int n = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int i = 0; i <= n; ++i)
            out.push_back(spline.pointAt(length * static_cast<float>(i) / static_cast<float>(n)));
        return out;
    }

    // Rebuilds the mesh when the curve changed since the last time; true when it did.
    bool refresh() {
        if (!hasObject()) return false;
        Spline* spline = object().getComponent<Spline>();
        if (!spline || spline->pointCount() < 2) return false;
        std::uint64_t v = spline->version();
        if (v == version_) return false;
        version_ = v;
        Renderer* r = object().getComponent<Renderer>();
        if (!r) r = object().addComponent<Renderer>();
        std::vector<glm::vec3> points = sample(*spline, step);
        for (glm::vec3& p : points) p = transform().inverseTransformPoint(p);
        r->mesh = Mesh::ribbon(std::move(points), width, thickness, offset);
        if (!r->sharedMaterial()) {
            std::shared_ptr<Material> m =
                material.empty() ? nullptr : MaterialLibrary::of(world()).find(material);
            r->setSharedMaterial(m ? m : std::make_shared<Material>("Track", color));
        }
        return true;
    }

    void awake() override { refresh(); }
    void lateUpdate() override { refresh(); }

    template <class V>
    void fields(V& v) {
        v("width", width);
        v("thickness", thickness);
        v("offset", offset);
        v("step", step);
        v("color", color);
        v("material", material);
    }

  private:
    std::uint64_t version_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace engine
