/*
 * Turns each view of a RenderFrame into GL calls: clear its rectangle, paint the sky, then draw
 * the items in the order the frame gives, skipping those on other layers or outside the view.
 * Meshes, instance lists and textures are uploaded on first use and kept in maps, each entry
 * stamped with the frame that last used it; evict() drops the stale ones after drawing. init()
 * must succeed before draw() does anything, and shutdown() must run while the context is current.
 * Texture unit 0 is the active one between steps, and uploads rely on that.
 */
#include "engine/desktop/GlRenderer.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/desktop/Gl.h"
#include "engine/render/Texture.h"

namespace engine::desktop {
namespace {
// Locations 0 to 3 are the mesh's own vertex data, set up in meshFor. Locations 4 to 7 are the
// four columns of the instance matrix and 8 is its colour, set up in bindInstances; changing a
// number here means changing it there. An instance is placed first by its own matrix, then by
// uModel.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aInstance;
layout(location = 8) in vec4 aInstanceColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform bool uInstanced;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = uInstanced ? uModel * aInstance : uModel;
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // An instance is turned and scaled along its axes: its own turn keeps the normals of box faces.
    vNormal = uInstanced ? mat3(model) * aNormal : uNormalMat * aNormal;
    vUv = aUv;
    vColor = uInstanced ? aColor * aInstanceColor : aColor;
    gl_Position = uViewProj * world;
}
)";

// The opacity test comes first, so a cut-out fragment writes neither colour nor depth. Emission is
// added after lighting and so glows in the dark and on unlit items too. In the fog, f is the share
// of the item's own colour that remains: in mode 1 with start 10 and end 50, a point 30 away gets
// (50 - 30) / 40 = 0.5, half item and half fog. Mode 0 leaves f at 1. Fog changes the colour only,
// not the alpha.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uFogMode;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uFogColor;
uniform bool uHasTexture;
uniform bool uUnlit;
uniform sampler2D uTexture;
uniform bool uHasOpacity;
uniform sampler2D uOpacity;
uniform float uAlphaCutoff;
uniform bool uHasEmissionMap;
uniform sampler2D uEmissionMap;
out vec4 fragColor;
void main() {
    if (uHasOpacity && texture(uOpacity, vUv).a < uAlphaCutoff) discard;
    vec3 n = normalize(vNormal);
    vec4 albedo = uColor * vColor;
    if (uHasTexture) albedo *= texture(uTexture, vUv);
    float diffuse = max(dot(n, -uSunDir), 0.0);
    vec3 emission = uHasEmissionMap ? uEmission * texture(uEmissionMap, vUv).rgb : uEmission;
    vec3 lit = (uUnlit ? albedo.rgb : albedo.rgb * (uAmbient + uSunColor * diffuse)) + emission;
    float d = length(vWorld - uEye);
    float f = 1.0;
    if (uFogMode == 1) f = uFogEnd > uFogStart ? (uFogEnd - d) / (uFogEnd - uFogStart) : (d < uFogEnd ? 1.0 : 0.0);
    else if (uFogMode == 2) f = exp(-uFogDensity * d);
    else if (uFogMode == 3) f = exp(-(uFogDensity * d) * (uFogDensity * d));
    f = clamp(f, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, f), albedo.a);
}
)";

// Needs no vertex buffer: the ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole view, with the excess clipped away.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uClouds;
uniform float uCloudDrift;
uniform vec3 uCloudColor;
uniform int uHasCloudTexture;
uniform sampler2D uCloudTexture;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i) { v += a * noise(p); p *= 2.03; a *= 0.5; }
    return v;
}
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : uHorizon * (1.0 + 0.4 * up);
    if (uClouds > 0 && up > 0.0) {
        // Clouds on a plane above the scene, thinning towards the horizon.
        vec2 q = dir.xz / (up + 0.15) * 0.6;
        float cover;
        if (uClouds == 1 && uHasCloudTexture == 1) cover = texture(uCloudTexture, q * 0.25).r;
        else if (uClouds == 1) cover = smoothstep(0.25, 0.60, fbm(q * 1.4));
        else cover = smoothstep(0.35, 0.70, fbm(q * 1.8 + vec2(uCloudDrift * 30.0, uCloudDrift * 11.0)));
        cover *= smoothstep(0.0, 0.05, up);
        c = mix(c, uCloudColor * (0.75 + 0.25 * up), cover * 0.9);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Returns 0 on failure, which is never a valid shader name, after logging the driver's text (cut
// to the buffer).
unsigned compile(GLenum kind, const char* source, const char* name) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log::error(std::string("renderer: shader ") + name + " does not compile: " + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned link(const char* vs, const char* fs, const char* name) {
    unsigned v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(p, sizeof text, nullptr, text);
        log::error(std::string("renderer: program ") + name + " does not link: " + text);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The six planes of a view's volume, to leave out what lies wholly outside it.
struct Frustum {
    // Left, right, bottom, top, near and far, with the inside on the positive side. They are not
    // scaled to unit length, which touches() allows for.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns; after the transpose t[i] is row i of the matrix. A point is inside
        // the left plane when w + x >= 0 in clip space, which is row 3 plus row 0, and the others
        // follow alike.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // r is how far the box reaches along the plane's normal, in the same unscaled units as the
    // distance. For the plane (1,0,0,1) and extents of 1, a centre at x = -3 gives -2 < -1 and is
    // outside, while x = -1.5 gives -0.5 and touches. A box near a corner of the volume may pass
    // though unseen; that only costs a draw.
    bool touches(const Bounds& b) const {
        glm::vec3 c = b.center, e = b.extents;
        for (const glm::vec4& p : planes) {
            float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

// Gives -1 for a name the program does not use, which glUniform calls silently ignore. So a
// misspelt name shows up as a missing effect, not as an error.
int loc(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}
// Like every glUniform call it writes to the program in use, so p has to be the current one.
void setVec3(unsigned p, const char* n, const glm::vec3& v) {
    glUniform3fv(loc(p, n), 1, glm::value_ptr(v));
}
}  // namespace

GlRenderer::GlRenderer() = default;
// Frees nothing on the GPU; shutdown() does that while the context is still there.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    litProgram_ = link(kLitVertex, kLitFragment, "lit");
    skyProgram_ = link(kSkyVertex, kSkyFragment, "sky");
    if (!litProgram_ || !skyProgram_) return false;
    // The sky has no vertex attributes, but a core profile refuses to draw without a vertex array
    // bound.
    glGenVertexArrays(1, &skyVao_);
    ready_ = true;
    return true;
}

// The names are zeroed and the maps emptied, so a second call is harmless, and draw() does nothing
// until init() has run again.
void GlRenderer::shutdown() {
    for (auto& [hash, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes_.clear();
    for (auto& [tex, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [key, in] : instances_) glDeleteBuffers(1, &in.vbo);
    instances_.clear();
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (litProgram_) glDeleteProgram(litProgram_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    skyVao_ = litProgram_ = skyProgram_ = 0;
    ready_ = false;
}

// Finds the uploaded mesh by its content hash, so items with the same hash share one set of
// buffers, and the geometry is built only on a miss. A mesh without indices is cached as well,
// with a count of 0 that makes drawItem skip it.
GlRenderer::GpuMesh& GlRenderer::meshFor(const RenderItem& item) {
    GpuMesh& m = meshes_[item.meshHash];
    m.lastUsed = frame_;
    if (m.vao) return m;
    MeshGeometry g = buildGeometry(*item.mesh);
    // Twelve floats a vertex: position 3, normal 3, uv 2, colour 4. All four arrays are read at
    // the same index, so the geometry must supply each of them for every position.
    std::vector<float> interleaved;
    interleaved.reserve(g.positions.size() * 12);
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        interleaved.insert(interleaved.end(),
                           {g.positions[i].x, g.positions[i].y, g.positions[i].z, g.normals[i].x,
                            g.normals[i].y, g.normals[i].z, g.uvs[i].x, g.uvs[i].y, g.colors[i].r,
                            g.colors[i].g, g.colors[i].b, g.colors[i].a});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so it is made while m.vao is bound
    // and comes back with it at each draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    // 12 floats are 48 bytes; the attributes start at bytes 0, 12, 24 and 32.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(g.indices.size());
    return m;
}

// Uploads an instance list once per key. A hit does not look at the list again, so a changed list
// is only seen under a new key.
GlRenderer::GpuInstances& GlRenderer::instancesFor(const RenderItem& item) {
    GpuInstances& in = instances_[item.instancesKey];
    in.lastUsed = frame_;
    if (in.vbo) return in;
    // Twenty floats an instance: the matrix column by column, 16, then the colour, 4.
    std::vector<float> data;
    data.reserve(item.instances->size() * 20);
    for (const MeshInstance& i : *item.instances) {
        glm::mat4 m = i.matrix();
        const float* f = glm::value_ptr(m);
        data.insert(data.end(), f, f + 16);
        data.insert(data.end(), {i.color.r, i.color.g, i.color.b, i.color.a});
    }
    glGenBuffers(1, &in.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, in.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    in.count = static_cast<int>(item.instances->size());
    return in;
}

// Points the instance attributes at a list (or, with none, leaves them off).
void GlRenderer::bindInstances(const GpuInstances* in) {
    const GLsizei stride = 20 * sizeof(float);
    if (in) glBindBuffer(GL_ARRAY_BUFFER, in->vbo);
    for (unsigned a = 0; a < 5; ++a) {
        if (!in) {
            glDisableVertexAttribArray(4 + a);
            continue;
        }
        glEnableVertexAttribArray(4 + a);
        // Attribute 4 + a reads four floats at byte a * 16 of the 80-byte record: the matrix
        // columns at 0, 16, 32 and 48, the colour at 64.
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        // A divisor of 1 moves to the next record once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + a, 1);
    }
}

// Returns 0 for no texture or one without pixels, which callers turn into a switched-off uniform.
// An upload binds to the active unit, so it replaces what unit 0 held.
unsigned GlRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->hasPixels()) return 0;
    GpuTexture& t = textures_[texture.get()];
    t.lastUsed = frame_;
    // The copy is reused only if the revision matches and the entry still belongs to this very
    // texture. Otherwise the same GL name is filled again with the new pixels.
    if (t.id && t.revision == texture->revision() && t.owner.lock() == texture) return t.id;
    t.owner = texture;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // No mipmaps are uploaded, and GL's default minifying filter would need them; with it the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    t.revision = texture->revision();
    return t.id;
}

void GlRenderer::drawSky(const RenderFrame& frame, const RenderView& view) {
    // The sky is a backdrop: it neither tests nor writes depth, so everything drawn after it lands
    // on top. The depth mask is restored below, the depth test by draw().
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    glm::mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(loc(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    const RenderSettings& s = frame.settings;
    // Under fog the sky fades into the fog's colour, most at the horizon.
    glm::vec3 top = glm::vec3(frame.skyTop), horizon = glm::vec3(frame.skyHorizon);
    if (view.fog) {
        horizon = glm::vec3(s.fogColor);
        // The top keeps 40 percent of its own colour, while the horizon takes the fog colour
        // entirely.
        top = glm::mix(top, horizon, 0.6f);
    }
    setVec3(skyProgram_, "uTop", top);
    setVec3(skyProgram_, "uHorizon", horizon);
    glUniform1i(loc(skyProgram_, "uClouds"), s.clouds);
    glUniform1f(loc(skyProgram_, "uCloudDrift"), s.cloudDrift);
    setVec3(skyProgram_, "uCloudColor", glm::vec3(s.cloudColor));
    const unsigned cloudTexture = s.clouds == 1 ? textureFor(s.cloudTexture) : 0;
    glUniform1i(loc(skyProgram_, "uHasCloudTexture"), cloudTexture ? 1 : 0);
    glUniform1i(loc(skyProgram_, "uCloudTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cloudTexture);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawItem(const RenderItem& item) {
    GpuMesh& m = meshFor(item);
    if (m.indexCount == 0) return;
    glUniformMatrix4fv(loc(litProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to their surface when the model is
    // scaled unevenly. The shader uses it only for items without instances.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(loc(litProgram_, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform1i(loc(litProgram_, "uUnlit"), item.unlit ? 1 : 0);
    glUniform4fv(loc(litProgram_, "uColor"), 1, glm::value_ptr(item.color));
    setVec3(litProgram_, "uEmission", glm::vec3(item.emission));
    unsigned tex = textureFor(item.material ? item.material->mainTexture() : nullptr);
    glUniform1i(loc(litProgram_, "uHasTexture"), tex ? 1 : 0);
    // A cut-out: fragments whose opacity lies below the material's cut-off are not drawn.
    unsigned opacity = textureFor(item.material ? item.material->getTexture("_OpacityMap") : nullptr);
    glUniform1i(loc(litProgram_, "uHasOpacity"), opacity ? 1 : 0);
    if (opacity) {
        glUniform1f(loc(litProgram_, "uAlphaCutoff"), item.material->getFloat("_AlphaCutoff"));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, opacity);
        glActiveTexture(GL_TEXTURE0);
    }
    // An emission map: the emission colour lights the material where its map is light.
    unsigned emissionMap = textureFor(item.material ? item.material->getTexture("_EmissionMap") : nullptr);
    glUniform1i(loc(litProgram_, "uHasEmissionMap"), emissionMap ? 1 : 0);
    if (emissionMap) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, emissionMap);
        glActiveTexture(GL_TEXTURE0);
    }
    // Bound only now because the textureFor calls for the opacity and emission maps may have
    // uploaded through unit 0 and displaced it.
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(m.vao);
    ++drawCalls_;
    if (item.instances && !item.instances->empty()) {
        GpuInstances& in = instancesFor(item);
        glBindVertexArray(m.vao);
        bindInstances(&in);
        glUniform1i(loc(litProgram_, "uInstanced"), 1);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, in.count);
        // The attribute arrays are state of the mesh's vertex array. Left on, they would still
        // point at this list when the same mesh is next drawn without instances.
        bindInstances(nullptr);
        glUniform1i(loc(litProgram_, "uInstanced"), 0);
        glVertexAttrib4f(8, 1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlRenderer::draw(const RenderFrame& frame, int width, int height) {
    if (!ready_) return;
    ++frame_;
    // glClear ignores the viewport and obeys the scissor, so this is what keeps one view's clear
    // out of its neighbours.
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    drawCalls_ = 0;
    for (const RenderView& view : frame.views) {
        // The rectangle is in fractions of the framebuffer, counted from its lower left corner as
        // GL does. In 1280 by 720, (0.5, 0, 0.5, 1) becomes x 640, width 640, height 720. A view
        // that rounds down to no pixels is skipped.
        int x = static_cast<int>(view.rect.x * width), y = static_cast<int>(view.rect.y * height);
        int w = static_cast<int>(view.rect.z * width), h = static_cast<int>(view.rect.w * height);
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        GLbitfield clear = 0;
        // An overview view gets colour, depth and sky whatever its own flags say. Other views may
        // keep what earlier ones drew, so the order of frame.views counts.
        if (view.clearColor || view.overview) {
            glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (view.clearDepth || view.overview) clear |= GL_DEPTH_BUFFER_BIT;
        if (clear) glClear(clear);
        if (view.drawSky || view.overview) drawSky(frame, view);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(litProgram_);
        glUniform1i(loc(litProgram_, "uInstanced"), 0);
        glm::mat4 viewProj = view.projection * view.view;
        glUniformMatrix4fv(loc(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        setVec3(litProgram_, "uSunDir", frame.sunDirection);
        setVec3(litProgram_, "uSunColor", glm::vec3(frame.sunColor));
        setVec3(litProgram_, "uAmbient", glm::vec3(frame.ambient));
        setVec3(litProgram_, "uEye", view.position);
        const RenderSettings& s = frame.settings;
        glUniform1i(loc(litProgram_, "uFogMode"), view.fog ? static_cast<int>(s.fogMode) : 0);
        glUniform1f(loc(litProgram_, "uFogDensity"), s.fogDensity);
        glUniform1f(loc(litProgram_, "uFogStart"), s.fogStartDistance);
        glUniform1f(loc(litProgram_, "uFogEnd"), s.fogEndDistance);
        setVec3(litProgram_, "uFogColor", glm::vec3(s.fogColor));
        glUniform1i(loc(litProgram_, "uTexture"), 0);
        glUniform1i(loc(litProgram_, "uOpacity"), 1);
        glUniform1i(loc(litProgram_, "uEmissionMap"), 2);
        glActiveTexture(GL_TEXTURE0);
        const Frustum frustum(viewProj);
        // order_ holds indices into frame.items and is a member so that its memory can be reused
        // from view to view.
        frame.drawOrder(view, order_);
        for (std::size_t index : order_) {
            const RenderItem& item = frame.items[index];
            if (!view.drawsLayer(item.layer)) continue;
            // Items without bounds cannot be tested and are always drawn.
            if (item.hasBounds && !frustum.touches(item.bounds)) continue;
            // Transparent items come last: they test the depth of what is drawn but write none.
            glDepthMask(item.transparent ? GL_FALSE : GL_TRUE);
            drawItem(item);
        }
        // The last item may have been transparent. With the mask off, the next view's depth clear
        // would have no effect.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Runs after all views, when no reference into the maps is held any more.
    evict();
}

// Looks through the maps every 120th frame and frees what has gone unused for more than 120. At
// frame 240 an entry last used at 119 goes, while one last used at 120 stays until frame 360.
// Something needed again later is simply uploaded anew.
void GlRenderer::evict() {
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteBuffers(1, &it->second.vbo);
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
