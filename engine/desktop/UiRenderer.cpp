/*
 * Draws a world's interface into ImGui's foreground draw list, in layers from the canvases at the
 * bottom to the toast on top. A recursive walk over each canvas tree turns images, texts and
 * sliders into ImGui primitives, with one painter converting from coordinates that run up to
 * ImGui's, which run down. Textures are made on first use and cached, by name for files and by
 * address for pictures made at run time; the latter are dropped when stale. An ImGui frame must be
 * under way, and the GL context must be current for drawing and for releasing the textures.
 */
#include "engine/desktop/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <stb_image.h>

#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/desktop/Gl.h"
#include "engine/input/Input.h"
#include "engine/render/FontMetrics.h"
#include "engine/services/Toast.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

namespace engine::desktop {

// Carries the draw list and the one place where y is flipped. Callers pass rectangles with y
// running up; since ImGui wants the upper left corner first, the corners handed over are (xMin,
// yMax) and (xMax, yMin).
struct Painter {
    ImDrawList* list;
    float height;  // UI y runs up from the bottom, ImGui y down from the top
    ImVec2 p(glm::vec2 ui) const { return ImVec2(ui.x, height - ui.y); }
    static ImU32 col(const Color& c, float alpha = 1.0f) {
        // Clamping comes before scaling because an out-of-range channel would spill into its
        // neighbours in the packed colour; 0.5 becomes 128.
        auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
    }
    void rect(const Rect& r, ImU32 c) const {
        list->AddRectFilled(p({r.xMin(), r.yMax()}), p({r.xMax(), r.yMin()}), c);
    }
    void frame(const Rect& r, ImU32 c, float thickness = 1.0f) const {
        list->AddRect(p({r.xMin(), r.yMax()}), p({r.xMax(), r.yMin()}), c, 0.0f, 0, thickness);
    }
};

namespace {
constexpr float kPi = 3.14159265f;
// A picture made at run time and not drawn for this many frames gives its texture back.
constexpr long long kRuntimeSpriteFrames = 120;

// Texture coordinates of a point of the image's rectangle `r` (ImGui's v runs down).
ImVec2 uvOf(const Rect& r, glm::vec2 q, const UiRenderer::Sprite& s) {
    // Rows of file sprites are stored from the top, so v is turned round for them; bottom-up
    // pictures use the height fraction as it is.
    const float v = (q.y - r.y) / r.height;
    return ImVec2((q.x - r.x) / r.width, s.bottomUp ? v : 1.0f - v);
}

// Where a ray from `c` at angle `a` (radians, counter-clockwise from +x) leaves the rectangle.
glm::vec2 edgePoint(const Rect& r, glm::vec2 c, float a) {
    glm::vec2 d{std::cos(a), std::sin(a)};
    // The smallest distance to a side the ray is heading for wins. From the centre of a 100 by 100
    // square at angle 0 only the right side qualifies, at distance 50. Directions almost parallel
    // to a side skip it, which avoids dividing by nearly zero.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    // A fan centre lying on an edge can give a slightly negative distance through rounding; the
    // ray then stays at the centre.
    return c + d * std::max(t, 0.0f);
}

// Draws part of the image: `f` inside the image's rectangle `r` (plain colour without a sprite).
void drawPart(const Painter& p, const Rect& r, const Rect& f, ImU32 c, const UiRenderer::Sprite* s) {
    if (!s) {
        p.rect(f, c);
        return;
    }
    // Coordinates are taken relative to the whole image `r`, not the part `f`, so a partial fill
    // uncovers the picture instead of squeezing it.
    auto uv = [&](glm::vec2 q) { return uvOf(r, q, *s); };
    ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(s->texture));
    p.list->AddImage(id, p.p({f.xMin(), f.yMax()}), p.p({f.xMax(), f.yMin()}), uv({f.xMin(), f.yMax()}),
                     uv({f.xMax(), f.yMin()}), c);
}

// Fits the image to its rectangle, then draws it whole, as a cut-down rectangle or as a fan of
// triangles, depending on the fill. The rectangle is passed by value because the aspect correction
// shrinks it, and the fill is then measured on the shrunken one.
void drawImage(const Painter& p, const Image& img, Rect r, float alpha, const UiRenderer::Sprite* s) {
    const float fill = img.fillAmount();
    // The size check also protects the divisions by width and height, here and in uvOf.
    if (fill <= 0.0f || r.width <= 0 || r.height <= 0) return;
    if (s && img.preserveAspect && s->width > 0 && s->height > 0) {
        float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
        glm::vec2 mid = r.center();
        // The side that is too long is shortened and the result centred again: a square sprite in
        // a 200 by 100 rectangle is drawn 100 by 100, 50 in from the left.
        if (r.width / r.height > aspect)
            r.width = r.height * aspect;
        else
            r.height = r.width / aspect;
        r.x = mid.x - r.width / 2;
        r.y = mid.y - r.height / 2;
    }
    ImU32 c = Painter::col(img.color, alpha);
    if (fill >= 1.0f) {
        drawPart(p, r, r, c, s);
        return;
    }
    if (img.fillMethod == FillMethod::Horizontal) {
        Rect f = r;
        f.width = r.width * fill;
        // Origin 1 fills from the right edge; other values keep the left edge fixed.
        if (img.fillOrigin == 1) f.x = r.xMax() - f.width;
        drawPart(p, r, f, c, s);
        return;
    }
    if (img.fillMethod == FillMethod::Vertical) {
        Rect f = r;
        f.height = r.height * fill;
        if (img.fillOrigin == 1) f.y = r.yMax() - f.height;
        drawPart(p, r, f, c, s);
        return;
    }
    // Radial fills: a fan from the centre (360), an edge's middle (180) or a corner (90).
    glm::vec2 centre = r.center();
    float start = 0, sweep = 0;
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: -1 becomes 3, and the tables below are not read out of bounds.
    int o = ((img.fillOrigin % 4) + 4) % 4;
    if (img.fillMethod == FillMethod::Radial360) {
        const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = starts[o];
        sweep = 2 * kPi * fill;
    } else if (img.fillMethod == FillMethod::Radial180) {
        // Origins run bottom, left, top, right. From the bottom edge's middle, a clockwise fill
        // starts at pi, pointing left, and falls through pi / 2, pointing up, towards 0.
        const glm::vec2 centres[] = {
            {centre.x, r.yMin()}, {r.xMin(), centre.y}, {centre.x, r.yMax()}, {r.xMax(), centre.y}};
        const float starts[] = {kPi, kPi / 2, 0, -kPi / 2};
        centre = centres[o];
        start = starts[o];
        sweep = kPi * fill;
    } else {
        // Corners run lower left, upper left, upper right, lower right. From the lower left, a
        // clockwise quarter starts pointing up and falls towards the right.
        const glm::vec2 corners[] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        const float starts[] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = corners[o];
        start = starts[o];
        sweep = kPi / 2 * fill;
    }
    // Clockwise on screen is a falling angle with y up; the 180 and 90 fills start on the side
    // that makes clockwise sweep into the rectangle.
    float dir = img.fillClockwise ? -1.0f : 1.0f;
    // A counter-clockwise fill starts at the far end of the same half or quarter turn, so its
    // rising angle covers the same area. From the bottom edge it starts at 0 and rises towards pi.
    if (img.fillMethod != FillMethod::Radial360 && !img.fillClockwise)
        start -= kPi / (img.fillMethod == FillMethod::Radial180 ? 1.0f : 2.0f);
    // The number of slices grows with the angle, at 64 for a full turn plus 2: a half turn takes
    // 34. At least two are drawn however small the fill.
    const int steps = std::max(2, static_cast<int>(64 * sweep / (2 * kPi)) + 2);
    glm::vec2 prev = edgePoint(r, centre, start);
    for (int i = 1; i <= steps; ++i) {
        float a = start + dir * sweep * static_cast<float>(i) / static_cast<float>(steps);
        glm::vec2 next = edgePoint(r, centre, a);
        if (s) {
            auto uv = [&](glm::vec2 q) { return uvOf(r, q, *s); };
            ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(s->texture));
            // ImGui's draw list has no call for a textured triangle, so a quad with its last
            // corner repeated stands in for one.
            p.list->AddImageQuad(id, p.p(centre), p.p(prev), p.p(next), p.p(next), uv(centre), uv(prev),
                                 uv(next), uv(next), c);
        } else {
            p.list->AddTriangleFilled(p.p(centre), p.p(prev), p.p(next), c);
        }
        prev = next;
    }
}

// The UI's faces when the window has them (see DesktopWindow), else the built-in font.
ImFont* fontFor(bool bold) {
    // Face 1 is the regular one and face 2 the bold one. Without a bold face, bold text falls back
    // to the regular one.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (bold && atlas->Fonts.Size > 2) return atlas->Fonts[2];
    if (atlas->Fonts.Size > 1) return atlas->Fonts[1];
    return ImGui::GetFont();
}

// How far italic glyphs lean: x moved per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;

// Draws the runs of the text's layout (TextLayout, which headless layout checks read too), kept to
// the text's rectangle; the layout is the cache's, worked out again only when the text changes.
// `dim` darkens it (the text of a widget that cannot be worked).
void drawText(const Painter& p, TextLayoutCache& layouts, const Text& t, const Rect& r, float alpha,
              float pixelsPerUnit = 1.0f, float dim = 1.0f) {
    if (t.text.empty()) return;
    const TextLayout& layout = layouts.layout(t, r, pixelsPerUnit);
    // This rectangle is already in ImGui's coordinates, hence the swapped yMax and yMin. One unit
    // of margin on each side spares glyph edges that just touch the border.
    ImVec4 clip(r.x - 1, p.height - r.yMax() - 1, r.xMax() + 1, p.height - r.yMin() + 1);
    for (const TextRun& run : layout.runs) {
        Color c = run.color;
        // A run with a colour of its own still follows the text's transparency: an opaque red run
        // in a half-transparent text is drawn at 0.5. Runs in the text's own colour already carry
        // that alpha and must not get it twice.
        if (c != t.color) c.a *= t.color.a;
        c = Color(glm::vec3(c) * dim, c.a);
        // AddText appends its vertices, so those from this index on belong to this run and can be
        // slanted without touching earlier drawing.
        const int first = p.list->VtxBuffer.Size;
        p.list->AddText(fontFor(run.bold), run.size, p.p({run.x, run.top}), Painter::col(c, alpha),
                        run.text.c_str(), run.text.c_str() + run.text.size(), 0.0f, &clip);
        if (!run.italic) continue;
        // Subtracting the ascent from the top gives the baseline with y running up; it is then
        // flipped, because the vertices below are in ImGui's coordinates.
        const float baseline = p.height - (run.top - FontMetrics::ui(run.bold).ascent(run.size));
        for (int i = first; i < p.list->VtxBuffer.Size; ++i) {
            ImDrawVert& v = p.list->VtxBuffer[i];
            // A vertex 10 units above the baseline moves 2 to the right, one on it stays put, and
            // one below it moves left.
            v.pos.x += (baseline - v.pos.y) * kItalicSlant;
        }
    }
}

// Draws an object and then its children, depth first, so children lie over their parent and later
// siblings over earlier ones. `dim` goes down by value: a change made for one object reaches its
// subtree but not its siblings.
struct Walk {
    UiRenderer& ui;
    const Painter& painter;
    Rect screen;

    void object(const Object& o, float dim) {
        // Returning here leaves out the whole subtree, since the children are reached only from
        // this call.
        if (!Canvas::isShown(o)) return;
        const Rect r = RectTransform::screenRectOf(o, screen);
        const float alpha = CanvasGroup::effectiveAlpha(o);
        const Selectable* sel = o.getComponent<Selectable>();
        // Set rather than multiplied, so a disabled widget inside another disabled one does not
        // get darker still.
        if (sel && !sel->isInteractable()) dim = 0.5f;
        const RectMask* mask = o.getComponent<RectMask>();
        const bool clips = mask && mask->enabled();
        // The last argument intersects with the clip already in force, so a nested mask can narrow
        // the visible area but not widen it. The matching pop comes after the children; a return
        // added in between would leave the clip on the list.
        if (clips)
            painter.list->PushClipRect(painter.p({r.xMin(), r.yMax()}), painter.p({r.xMax(), r.yMin()}),
                                       true);
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                // Shading is done on a copy, because the component keeps its own colour and is
                // read again next frame. Its alpha is left alone; only the colour darkens.
                Image shaded = *img;
                shaded.color = glm::vec4(glm::vec3(img->color) * dim, img->color.a);
                // A run-time texture takes precedence over a sprite name. With neither, or when
                // the picture cannot be had, `s` is null and a plain coloured area is drawn.
                const UiRenderer::Sprite* s = img->texture          ? ui.runtimeSprite(img->texture)
                                              : img->sprite.empty() ? nullptr
                                                                    : ui.sprite(img->sprite);
                drawImage(painter, shaded, r, alpha, s);
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                drawText(painter, ui.layouts(), *text, r, alpha, RectTransform::screenScaleOf(o, screen).y,
                         dim);
            }
        }
        if (auto* slider = o.getComponent<Slider>()) {
            // The track and the handle at the value.
            bool vertical = slider->direction == SliderDirection::BottomToTop ||
                            slider->direction == SliderDirection::TopToBottom;
            bool reversed = slider->direction == SliderDirection::RightToLeft ||
                            slider->direction == SliderDirection::TopToBottom;
            float f = reversed ? 1.0f - slider->normalizedValue() : slider->normalizedValue();
            Rect track = r, fill = r;
            if (vertical) {
                track.x = r.center().x - 2;
                track.width = 4;
                fill = track;
                fill.height = r.height * f;
                if (reversed) fill.y = r.yMax() - fill.height;
            } else {
                track.y = r.center().y - 2;
                track.height = 4;
                fill = track;
                fill.width = r.width * f;
                if (reversed) fill.x = r.xMax() - fill.width;
            }
            painter.rect(track, Painter::col({0.2f * dim, 0.2f * dim, 0.2f * dim, 0.8f}, alpha));
            painter.rect(fill, Painter::col({0.3f * dim, 0.6f * dim, 1.0f * dim, 1.0f}, alpha));
            glm::vec2 h = vertical ? glm::vec2(r.center().x, r.y + r.height * (reversed ? 1 - f : f))
                                   : glm::vec2(r.x + r.width * (reversed ? 1 - f : f), r.center().y);
            // The handle's radius is 0.4 of the shorter side but at least 4, so it stays visible
            // on thin sliders; a 200 by 20 slider gets 8.
            painter.list->AddCircleFilled(painter.p(h), std::max(4.0f, std::min(r.width, r.height) * 0.4f),
                                          Painter::col({0.9f * dim, 0.9f * dim, 0.9f * dim, 1.0f}, alpha));
        }
        for (int i = 0; i < o.childCount(); ++i) object(*o.childAt(i), dim);
        if (clips) painter.list->PopClipRect();
    }
};

}  // namespace

// Looks the name up in the cache and loads the PNG on a miss. A failed load is stored too, with
// texture 0, so a missing file is tried once and not on each frame, until releaseTextures()
// empties the cache.
const UiRenderer::Sprite* UiRenderer::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Sprite s;
        std::string path = (Paths::resources() / (name + ".png")).string();
        int w = 0, h = 0, n = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds, which matches the
        // upload format below; `n` receives the file's own channel count and is not used.
        if (unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4)) {
            glGenTextures(1, &s.texture);
            glBindTexture(GL_TEXTURE_2D, s.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
            // The GL default for shrinking expects mip maps, which are not made here; without this
            // line the texture would be incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            stbi_image_free(data);
            s.width = w;
            s.height = h;
        }
        it = sprites_.emplace(name, s).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

// Returns the GL copy of a picture made at run time, uploading it again when its revision has
// moved on. Asking for it also stamps it with the current frame, which keeps evictRuntimeSprites()
// from dropping it.
const UiRenderer::Sprite* UiRenderer::runtimeSprite(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->hasPixels()) return nullptr;
    RuntimeSprite& r = runtime_[texture.get()];
    r.lastUsed = frame_;
    // The map is keyed by address, and a new Texture may land where a destroyed one was, even with
    // the same revision. Comparing the weak owner tells the two apart.
    if (r.sprite.texture && r.revision == texture->revision() && r.owner.lock() == texture) return &r.sprite;
    r.owner = texture;
    r.revision = texture->revision();
    r.sprite.width = texture->width();
    r.sprite.height = texture->height();
    r.sprite.bottomUp = true;
    // A changed picture reuses its texture name, so a new upload replaces the old contents and
    // leaves nothing to delete.
    if (!r.sprite.texture) glGenTextures(1, &r.sprite.texture);
    glBindTexture(GL_TEXTURE_2D, r.sprite.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // A picture the size of the screen is mostly drawn smaller: mip maps keep it smooth.
    glGenerateMipmap(GL_TEXTURE_2D);
    // This filter reads the mip levels, which is why they are made anew after each upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &r.sprite;
}

void UiRenderer::evictRuntimeSprites() {
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        // An entry goes when its picture no longer exists or has rested too long: last drawn in
        // frame 100, it is deleted in frame 221. One drawn in the current frame has age 0, so its
        // texture remains for the draw list that refers to it.
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > kRuntimeSpriteFrames) {
            if (it->second.sprite.texture) glDeleteTextures(1, &it->second.sprite.texture);
            it = runtime_.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the GL textures of both caches. Clearing the maps as well keeps stale names from being
// handed out; a later draw loads the pictures again.
void UiRenderer::releaseTextures() {
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    sprites_.clear();
    for (auto& [texture, r] : runtime_)
        if (r.sprite.texture) glDeleteTextures(1, &r.sprite.texture);
    runtime_.clear();
}

void UiRenderer::draw(World& world, glm::ivec2 screenSize) {
    // Advanced before anything is drawn, since runtimeSprite() stamps entries with this number and
    // eviction measures their age against it.
    ++frame_;
    const glm::vec2 pointer = Input::of(world).mousePosition();
    Painter painter{ImGui::GetForegroundDrawList(), static_cast<float>(screenSize.y)};
    const Rect screen{0, 0, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)};
    // The order of these calls is the stacking order, because later shapes in the one draw list
    // cover earlier ones.
    drawCanvases(world, painter, screen);
    drawOpenList(world, painter, screen, pointer);
    drawDebugPanels(world, painter, pointer);
    drawDialog(world, painter, screen, pointer);
    drawToast(painter, screen);
    // Both clean-ups wait until the layers are drawn, when the pictures and layouts of this frame
    // have been asked for.
    evictRuntimeSprites();
    layouts_.endFrame();
}

void UiRenderer::drawCanvases(World& world, const Painter& painter, const Rect& screen) {
    Walk walk{*this, painter, screen};
    for (Canvas* canvas : Canvas::drawOrder(world)) walk.object(canvas->object(), 1.0f);
}

// The open drop-down list, over every canvas.
void UiRenderer::drawOpenList(World& world, const Painter& painter, const Rect& screen, glm::vec2 pointer) {
    UiPointer& pass = UiPointer::of(world);
    Dropdown* list = pass.openList();
    if (!list) return;
    const Rect listRect = RectTransform::screenRectOf(list->object(), screen);
    const int hoveredRow = pass.listRowAt(pointer, screen);
    for (int i = 0; i < static_cast<int>(list->options.size()); ++i) {
        Rect row = UiPointer::listRow(listRect, i);
        // The chosen row keeps its colour under the pointer, because the value is tested before
        // the hover.
        painter.rect(row, Painter::col(i == list->value() ? Color{0.25f, 0.4f, 0.7f, 1}
                                       : i == hoveredRow  ? Color{0.3f, 0.3f, 0.35f, 1}
                                                          : Color{0.15f, 0.15f, 0.18f, 1}));
        // A throwaway Text carries the row's style into drawText; it belongs to no object.
        Text t;
        t.text = list->options[static_cast<std::size_t>(i)].text;
        t.color = colors::white;
        // Letters take 0.6 of the row height, kept between 10 and 24: a row 30 high gives 18.
        t.fontSize = static_cast<int>(std::max(10.0f, std::min(row.height * 0.6f, 24.0f)));
        t.alignment = TextAnchor::MiddleLeft;
        Rect inner = row;
        inner.x += 6;
        inner.width -= 12;
        drawText(painter, layouts_, t, inner, 1.0f);
    }
}

// The debug panels of the immediate-mode interface, over the widget trees.
void UiRenderer::drawDebugPanels(World& world, const Painter& painter, glm::vec2 pointer) {
    const ImmediateGui* gui = world.findService<ImmediateGui>();
    if (!gui) return;
    for (const ImmediateGui::Control& c : gui->controls()) {
        // Control areas measure y down from the top, so it is flipped here: in a screen 600 high,
        // an area at y 10 with height 30 gets its lower edge at 560.
        const Rect r{c.area.x, painter.height - c.area.y - c.area.height, c.area.width, c.area.height};
        const float alpha = c.enabled ? 1.0f : 0.45f;
        Text t;
        t.text = c.text;
        t.color = colors::white;
        t.fontSize = static_cast<int>(std::clamp(r.height * 0.4f, 12.0f, 22.0f));
        Rect inner = r;
        switch (c.kind) {
            case ImmediateGui::Control::Kind::box:
                painter.rect(r, IM_COL32(20, 24, 32, 255));  // opaque: nothing under it shows through
                painter.frame(r, IM_COL32(224, 138, 30, 255), 2.0f);
                t.fontSize = 22;
                t.fontStyle = FontStyle::Bold;
                t.alignment = TextAnchor::UpperCenter;
                // With y running up, this moves the heading 8 units down, off the frame's top
                // line.
                inner.y -= 8;
                break;
            case ImmediateGui::Control::Kind::button:
                // A disabled button does not light up under the pointer, and its faded alpha
                // applies to face and text but not to the frame.
                painter.rect(r, Painter::col(r.contains(pointer) && c.enabled ? Color{0.3f, 0.42f, 0.6f, 1}
                                                                              : Color{0.2f, 0.28f, 0.4f, 1},
                                             alpha));
                painter.frame(r, IM_COL32(120, 140, 170, 255));
                t.alignment = TextAnchor::MiddleCenter;
                break;
            case ImmediateGui::Control::Kind::label:
                t.fontSize = 18;
                t.alignment = TextAnchor::UpperLeft;
                break;
        }
        drawText(painter, layouts_, t, inner, alpha);
    }
}

// The dialog on top of everything; while it is open nothing under it can be worked.
void UiRenderer::drawDialog(World& world, const Painter& painter, const Rect& screen, glm::vec2 pointer) {
    const Dialog* dialog = Dialogs::of(world).currentDialog();
    // Reset before the early return, so that no button rectangle from an earlier dialog remains
    // once none is open.
    dialogButton_ = Rect{};
    if (!dialog) return;
    const UiPointer::DialogLayout layout = UiPointer::dialogLayout(screen);
    // A translucent black over the whole screen darkens the layers drawn so far and sets the
    // dialog off from them.
    painter.rect(screen, IM_COL32(0, 0, 0, 110));
    const Rect& box = layout.box;
    painter.rect(box, IM_COL32(245, 245, 245, 255));
    painter.frame(box, IM_COL32(60, 60, 60, 255), 2.0f);
    Text title;
    title.text = dialog->title.empty() ? UiTheme::current().untitledDialog : dialog->title;
    title.fontSize = 22;
    title.color = colors::black;
    title.fontStyle = FontStyle::Bold;
    drawText(painter, layouts_, title, layout.title, 1.0f);
    Text message;
    message.text = dialog->message;
    message.fontSize = 16;
    message.color = {0.15f, 0.15f, 0.15f, 1};
    drawText(painter, layouts_, message, layout.message, 1.0f);
    const Rect& buttonRect = layout.button;
    dialogButton_ = buttonRect;
    bool hover = buttonRect.contains(pointer);
    painter.rect(buttonRect, hover ? IM_COL32(40, 110, 200, 255) : IM_COL32(30, 90, 170, 255));
    Text label;
    label.text = dialog->buttonText.empty() ? "OK" : dialog->buttonText;
    label.fontSize = 18;
    label.color = colors::white;
    label.alignment = TextAnchor::MiddleCenter;
    drawText(painter, layouts_, label, buttonRect, 1.0f);
}

// The toast: a short line near the bottom.
void UiRenderer::drawToast(const Painter& painter, const Rect& screen) {
    Toast& toast = Toast::current();
    if (!toast.isShowing()) return;
    Text t;
    t.text = toast.text();
    t.fontSize = 18;
    t.color = colors::white;
    t.alignment = TextAnchor::MiddleCenter;
    // The text is laid out once just to measure it, within 80% of the screen, and the box is then
    // built round the result. `bounds` is copied, so the later layout request in drawText cannot
    // disturb it.
    const Rect extent = layouts_.layout(t, Rect{0, 0, screen.width * 0.8f, screen.height * 0.8f}).bounds;
    // The text gets 18 units of padding left and right and 10 above and below. On an 800 by 600
    // screen, a text of 200 by 20 gives a box at (282, 60), 236 by 40.
    Rect box{(screen.width - extent.width) / 2 - 18, screen.height * 0.1f, extent.width + 36,
             extent.height + 20};
    painter.list->AddRectFilled(painter.p({box.xMin(), box.yMax()}), painter.p({box.xMax(), box.yMin()}),
                                IM_COL32(40, 40, 40, 220), 12.0f);
    drawText(painter, layouts_, t, box, 1.0f);
}

}  // namespace engine::desktop
