/*
 * Turns a mesh description into triangles, and gives its hash and bounds. The factories only fill
 * in a description; buildGeometry picks the builder for its shape, which writes into the arrays of
 * one Builder, and then fills in missing colours with white. contentHash and localBounds switch on
 * the same shape, so a new shape needs a case in all three. Positions, normals, texture
 * coordinates and colours are parallel arrays addressed by the indices.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshGeometry g;
    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        g.positions.push_back(p);
        g.normals.push_back(n);
        g.uvs.push_back(uv);
        return static_cast<std::uint32_t>(g.positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        g.indices.insert(g.indices.end(), {a, b, c});
    }
    // A flat quad a-b-c-d (in order around its edge) with normal n.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& n, float u0 = 0, float u1 = 1, float v0 = 0, float v1 = 1) {
        // Each quad has four vertices of its own: a corner shared with a neighbouring face would
        // have to share its normal too, and the edge would look rounded.
        std::uint32_t i0 = vertex(a, n, {u0, v0});
        std::uint32_t i1 = vertex(b, n, {u1, v0});
        std::uint32_t i2 = vertex(c, n, {u1, v1});
        std::uint32_t i3 = vertex(d, n, {u0, v1});
        triangle(i0, i1, i2);
        triangle(i0, i2, i3);
    }
};

void buildBox(Builder& b, const glm::vec3& size) {
    glm::vec3 e = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n{0.0f};
            n[axis] = static_cast<float>(sign);
            // The other two axes in cyclic order: for axis 1 they are 2 and 0. With size (2, 4, 6)
            // the +y face then has du = (0, 0, 3), dv = (1, 0, 0) and its first corner at (-1, 2,
            // -3).
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 du{0.0f}, dv{0.0f};
            du[u] = e[u];
            dv[v] = e[v];
            glm::vec3 c = n * e[axis];
            b.quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
}

void buildPlane(Builder& b, const glm::vec3& size) {
    float x = size.x * 0.5f, z = size.z * 0.5f;
    b.quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
}

void buildCylinder(Builder& b, const glm::vec3& size, int segments) {
    segments = std::max(3, segments);
    float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y * 0.5f;
    std::uint32_t first = static_cast<std::uint32_t>(b.g.positions.size());
    // One column more than there are segments: the last lies on the first but has u = 1, so the
    // texture does not run backwards across the closing segment.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
        glm::vec3 p{dir.x * rx, 0.0f, dir.z * rz};
        float u = static_cast<float>(i) / static_cast<float>(segments);
        b.vertex(p + glm::vec3(0, -h, 0), dir, {u, 0});
        b.vertex(p + glm::vec3(0, h, 0), dir, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds two vertices, bottom then top, so column i starts at 2i and the next
        // one is at k + 2 and k + 3.
        std::uint32_t k = first + static_cast<std::uint32_t>(2 * i);
        b.triangle(k, k + 1, k + 3);
        b.triangle(k, k + 3, k + 2);
    }
    // The caps repeat the rim's points because their normals point along y, not outwards.
    for (int cap = -1; cap <= 1; cap += 2) {
        glm::vec3 n{0.0f, static_cast<float>(cap), 0.0f};
        std::uint32_t centre = b.vertex({0, h * cap, 0}, n, {0.5f, 0.5f});
        std::uint32_t ring = static_cast<std::uint32_t>(b.g.positions.size());
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            b.vertex({std::cos(a) * rx, h * cap, std::sin(a) * rz}, n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) b.triangle(centre, ring + i, ring + i + 1);
    }
}

void buildSphere(Builder& b, const glm::vec3& size, int segments) {
    segments = std::max(4, segments);
    // Half as many rings as segments keeps the angle steps about equal: 16 segments give 8 rings,
    // that is 9 rows of 17 vertices.
    int rings = std::max(2, segments / 2);
    glm::vec3 r = size * 0.5f;
    std::uint32_t first = static_cast<std::uint32_t>(b.g.positions.size());
    for (int y = 0; y <= rings; ++y) {
        float phi = kPi * static_cast<float>(y) / static_cast<float>(rings);
        for (int x = 0; x <= segments; ++x) {
            float theta = 2.0f * kPi * static_cast<float>(x) / static_cast<float>(segments);
            // phi runs from the bottom pole (y = -1) to the top, so v grows upwards. The vertices
            // of a pole row share one point but keep their own u.
            glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.vertex(n * r, n, {static_cast<float>(x) / segments, static_cast<float>(y) / rings});
        }
    }
    std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int y = 0; y < rings; ++y) {
        for (int x = 0; x < segments; ++x) {
            std::uint32_t k = first + static_cast<std::uint32_t>(y) * row + static_cast<std::uint32_t>(x);
            b.triangle(k, k + row, k + row + 1);
            b.triangle(k, k + row + 1, k + 1);
        }
    }
}

void buildRibbon(Builder& b, const Mesh& m) {
    // Drop repeated points: they have no direction.
    std::vector<glm::vec3> pts;
    for (const glm::vec3& p : m.points)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    if (pts.size() < 2) return;
    const std::size_t n = pts.size();
    std::vector<glm::vec3> left(n), right(n), up(n);
    float half = m.width * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from the point before it to the one after; at the
        // ends only the one neighbour is used.
        glm::vec3 t = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        t = glm::normalize(t);
        glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), t);
        // A vertical direction is parallel to the y axis and leaves a zero cross product, so +x
        // stands in.
        side = glm::length(side) < 1e-6f ? glm::vec3(1, 0, 0) : glm::normalize(side);
        up[i] = glm::normalize(glm::cross(t, side));
        glm::vec3 c = pts[i] + side * m.offset;
        // Heading along +z, side is +x: width 4 and offset 1 put the left edge at x = -1 and the
        // right edge at x = 3, relative to the point.
        left[i] = c - side * half;
        right[i] = c + side * half;
    }
    // Straight down in y, not against up, so the side walls stay vertical on a slope.
    glm::vec3 down = glm::vec3(0, -m.thickness, 0);
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float seg = glm::length(pts[i + 1] - pts[i]);
        // The texture repeats once per width of length travelled: at width 4 a first segment of 10
        // runs from 0 to 2.5, and the next goes on from there. Length is measured along the
        // points, not along the shifted band.
        float u0 = along / std::max(m.width, 1e-3f), u1 = (along + seg) / std::max(m.width, 1e-3f);
        along += seg;
        glm::vec3 faceUp = glm::normalize(up[i] + up[i + 1]);
        glm::vec3 sideDir = glm::normalize(right[i] - left[i] + right[i + 1] - left[i + 1]);
        b.quad(left[i], right[i], right[i + 1], left[i + 1], faceUp, 0, 1, u0, u1);
        if (m.thickness > 0) {
            b.quad(right[i], right[i] + down, right[i + 1] + down, right[i + 1], sideDir, 0, 1, u0, u1);
            b.quad(left[i + 1], left[i + 1] + down, left[i] + down, left[i], -sideDir, 0, 1, u0, u1);
            b.quad(left[i] + down, left[i + 1] + down, right[i + 1] + down, right[i] + down, -faceUp, 0, 1,
                   u0, u1);
        }
    }
    if (m.thickness > 0) {
        glm::vec3 t0 = glm::normalize(pts[0] - pts[1]);
        b.quad(left[0], left[0] + down, right[0] + down, right[0], t0);
        glm::vec3 t1 = glm::normalize(pts[n - 1] - pts[n - 2]);
        b.quad(right[n - 1], right[n - 1] + down, left[n - 1] + down, left[n - 1], t1);
    }
}

void buildCustom(Builder& b, const Mesh& m) {
    b.g.positions = m.vertices;
    for (std::uint32_t i : m.indices)
        if (i < m.vertices.size()) b.g.indices.push_back(i);
    // Cuts off a last, incomplete triangle: 8 indices become 6.
    b.g.indices.resize(b.g.indices.size() / 3 * 3);
    if (m.normals.size() == m.vertices.size()) {
        b.g.normals = m.normals;
    } else {
        b.g.normals.assign(m.vertices.size(), glm::vec3(0.0f));
        for (std::size_t t = 0; t + 2 < b.g.indices.size(); t += 3) {
            std::uint32_t i0 = b.g.indices[t], i1 = b.g.indices[t + 1], i2 = b.g.indices[t + 2];
            // Left unnormalised: its length is twice the triangle's area, so larger triangles
            // weigh more in the sum at a shared vertex.
            glm::vec3 n = glm::cross(m.vertices[i1] - m.vertices[i0], m.vertices[i2] - m.vertices[i0]);
            b.g.normals[i0] += n;
            b.g.normals[i1] += n;
            b.g.normals[i2] += n;
        }
        // A vertex in no triangle, or only in ones without area, has a zero sum and gets +y.
        for (glm::vec3& n : b.g.normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    if (m.uvs.size() == m.vertices.size())
        b.g.uvs = m.uvs;
    else
        b.g.uvs.assign(m.vertices.size(), glm::vec2(0.0f));
    if (m.colors.size() == m.vertices.size()) b.g.colors = m.colors;
}

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        // Hashes the bytes in memory, so T must have no padding, and 0.0 and -0.0 count as
        // different.
        bytes(&v, sizeof v);
    }
    template <class T>
    void list(const std::vector<T>& v) {
        // The length goes in first; otherwise two vertices and one normal could feed the same
        // bytes as one vertex and two normals.
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
};
}  // namespace

Mesh Mesh::box(const glm::vec3& s) {
    Mesh m;
    m.shape = MeshShape::box;
    m.size = s;
    return m;
}

Mesh Mesh::cylinder(float diameter, float height, int segs) {
    Mesh m;
    m.shape = MeshShape::cylinder;
    m.size = {diameter, height, diameter};
    m.segments = segs;
    return m;
}

Mesh Mesh::plane(float sizeX, float sizeZ) {
    Mesh m;
    m.shape = MeshShape::plane;
    m.size = {sizeX, 0.0f, sizeZ};
    return m;
}

Mesh Mesh::sphere(float diameter, int segs) {
    Mesh m;
    m.shape = MeshShape::sphere;
    m.size = glm::vec3(diameter);
    m.segments = segs;
    return m;
}

Mesh Mesh::ribbon(std::vector<glm::vec3> pts, float w, float t, float off) {
    Mesh m;
    m.shape = MeshShape::ribbon;
    m.points = std::move(pts);
    m.width = w;
    m.thickness = t;
    m.offset = off;
    return m;
}

std::uint64_t Mesh::contentHash() const {
    Hasher h;
    h.value(shape);
    // Only the fields of the shape in use count, so a box with leftover points hashes like one
    // without. A field that a builder starts to read must be added here. Segments go in before
    // clamping: spheres with 2 and 4 segments differ in hash but not in geometry.
    switch (shape) {
        case MeshShape::none:
            break;
        case MeshShape::box:
        case MeshShape::plane:
            h.value(size);
            break;
        case MeshShape::cylinder:
        case MeshShape::sphere:
            h.value(size);
            h.value(segments);
            break;
        case MeshShape::ribbon:
            h.list(points);
            h.value(width);
            h.value(thickness);
            h.value(offset);
            break;
        case MeshShape::custom:
            h.list(vertices);
            h.list(normals);
            h.list(indices);
            h.list(colors);
            h.list(uvs);
            break;
    }
    return h.h;
}

namespace {
Bounds boundsOf(const std::vector<glm::vec3>& positions) {
    if (positions.empty()) return Bounds();
    // Starting from the first point rather than zero keeps the origin out of the bounds of a mesh
    // away from it.
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}
}  // namespace

Bounds MeshGeometry::bounds() const {
    return boundsOf(positions);
}

MeshGeometry buildGeometry(const Mesh& mesh) {
    Builder b;
    switch (mesh.shape) {
        case MeshShape::none:
            break;
        case MeshShape::box:
            buildBox(b, mesh.size);
            break;
        case MeshShape::plane:
            buildPlane(b, mesh.size);
            break;
        case MeshShape::cylinder:
            buildCylinder(b, mesh.size, mesh.segments);
            break;
        case MeshShape::sphere:
            buildSphere(b, mesh.size, mesh.segments);
            break;
        case MeshShape::ribbon:
            buildRibbon(b, mesh);
            break;
        case MeshShape::custom:
            buildCustom(b, mesh);
            break;
    }
    b.g.colors.resize(b.g.positions.size(), glm::vec4(1.0f));
    // g is a member of a local, which a plain return would copy.
    return std::move(b.g);
}

Bounds localBounds(const Mesh& mesh) {
    switch (mesh.shape) {
        case MeshShape::none:
            return Bounds();
        case MeshShape::box:
        case MeshShape::cylinder:
        case MeshShape::sphere:
            // Taken from the size without building anything; abs covers negative sizes. A coarse
            // cylinder or sphere may not quite fill these bounds.
            return Bounds(glm::vec3(0.0f), glm::abs(mesh.size));
        case MeshShape::plane:
            return Bounds(glm::vec3(0.0f), glm::vec3(std::abs(mesh.size.x), 0.0f, std::abs(mesh.size.z)));
        case MeshShape::ribbon:
            return buildGeometry(mesh).bounds();
        case MeshShape::custom:
            return boundsOf(mesh.vertices);  // every vertex is a position of the geometry
    }
    return Bounds();
}

}  // namespace engine
