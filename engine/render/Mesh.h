#pragma once
// Mesh descriptions: a primitive with its size, a ribbon extruded along a line of points (track),
// or explicit triangles. Geometry is made from the description on demand.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/EnumNames.h"
#include "engine/physics/Bounds.h"

namespace engine {

// The names are the ones prefab and scenery data use.
ENGINE_ENUM(MeshShape, none, box, cylinder, plane, sphere, ribbon, custom);

struct Mesh {
    MeshShape shape = MeshShape::none;
    // Box: the full size. Cylinder: diameter in x and z, height in y (axis along y).
    // Plane: x and z extent, facing +y. Sphere: diameter in x, y and z.
    glm::vec3 size{1.0f};
    // Ribbon: the centre line, a flat band `width` wide and `thickness` high whose top lies on the
    // points, shifted sideways by `offset` (positive to the right of the direction of travel).
    std::vector<glm::vec3> points;
    float width = 1.0f;
    float thickness = 0.1f;
    float offset = 0.0f;
    // Cylinder and sphere: segments around.
    int segments = 16;
    // Custom: triangles (three indices each), with optional per-vertex normals, colours (which
    // multiply the material's colour) and texture coordinates.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;

    static Mesh box(const glm::vec3& size);
    static Mesh cylinder(float diameter, float height, int segments = 16);
    static Mesh plane(float sizeX, float sizeZ);
    static Mesh sphere(float diameter, int segments = 16);
    static Mesh ribbon(std::vector<glm::vec3> points, float width, float thickness = 0.1f,
                       float offset = 0.0f);

    // A hash of everything that shapes the geometry (the same description gives the same value).
    std::uint64_t contentHash() const;

    template <class V>
    void fields(V& v) {
        v("shape", shape);
        v("size", size);
        v("points", points);
        v("width", width);
        v("thickness", thickness);
        v("offset", offset);
        v("segments", segments);
        v("vertices", vertices);
        v("indices", indices);
        v("colors", colors);
        v("uvs", uvs);
    }
};

// Triangles (three indices each) with outward normals, texture coordinates and colours (white
// unless a custom mesh gives its own).
struct MeshGeometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;

    Bounds bounds() const;
};

MeshGeometry buildGeometry(const Mesh& mesh);
// The local bounds of the mesh's geometry (empty at the origin for no geometry).
Bounds localBounds(const Mesh& mesh);

}  // namespace engine
