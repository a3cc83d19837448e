#pragma once
// The layout check of the UI as drawn: walks the shown canvases in draw order and lists what a
// player could not read or press. Texts are laid out as the window lays them out
// (engine::layoutText), so what it finds headless is what the window shows.
//   - a text outside its box or the panel it is drawn on (the nearest picture above it), or off the
//     screen;
//   - a word broken (cut with an ellipsis because it does not fit even at the smallest size);
//   - markup shown as typed, a language key shown in place of its text, or a text of another
//     language;
//   - two texts, two buttons, or a text and a button not its own, overlapping;
//   - a text or button partly covered by a picture drawn over it (one wholly covered is hidden), or
//     a text across the edge of a picture drawn under it that is not its own;
//   - a picture shown whose sprite no file of the resources provides (it would draw as a flat block).
//   - an icon (an object named "icon") shown as a flat block, with no sprite at all.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace apptest {

class LayoutCheck {
  public:
    // `untranslated`: texts that must not show in the language checked (another language's).
    explicit LayoutCheck(std::set<std::string> languageKeys = {}, std::set<std::string> untranslated = {})
        : keys_(std::move(languageKeys)), untranslated_(std::move(untranslated)) {}

    // What is wrong with the UI shown now, one line each.
    std::vector<std::string> problems(engine::World& world) {
        items_.clear();
        out_.clear();
        for (engine::Canvas* canvas : engine::Canvas::drawOrder(world)) walk(canvas->object());
        judge();
        return out_;
    }

    static std::string path(const engine::Object& o) {
        std::string p = o.name;
        for (const engine::Object* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
        return p;
    }

  private:
    enum class Kind { text, button, cover, panel };  // panel: a see-through one
    struct Item {
        Kind kind;
        const engine::Object* object;
        engine::Rect rect;  // a text's: where its glyphs are
        std::string what;
        bool hidden = false;
    };

    static constexpr float kTolerance = 1.0f;  // pixels
    const engine::Rect screen_{0.0f, 0.0f, 1280.0f, 720.0f};

    static bool inside(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() >= b.xMin() - kTolerance && a.xMax() <= b.xMax() + kTolerance &&
               a.yMin() >= b.yMin() - kTolerance && a.yMax() <= b.yMax() + kTolerance;
    }
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
        const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
        return w > kTolerance && h > kTolerance;
    }
    static bool within(const engine::Object* o, const engine::Object* ancestor) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    }
    static const engine::Object* canvasOf(const engine::Object* o) {
        for (; o; o = o->parent())
            if (o->getComponent<engine::Canvas>()) return o;
        return nullptr;
    }
    static std::string describe(const engine::Rect& r) {
        return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
               " " + std::to_string(static_cast<int>(r.width)) + "x" +
               std::to_string(static_cast<int>(r.height)) + ")";
    }
    void report(const std::string& s) { out_.push_back(s); }

    void walk(const engine::Object& o) {
        if (!o.activeSelf()) return;
        if (const auto* c = o.getComponent<engine::Canvas>(); c && !c->enabled()) return;
        const float alpha = engine::CanvasGroup::effectiveAlpha(o);
        if (alpha > 0.05f) {
            engine::Rect r = engine::RectTransform::screenRectOf(o, screen_);
            const std::optional<engine::Rect> clip = engine::RectMask::clipOf(o, screen_);
            if (clip) r = cut(r, *clip);
            if (const auto* img = o.getComponent<engine::Image>(); img && img->enabled()) {
                if (!img->sprite.empty() && !img->texture && img->color.a * alpha > 0.05f &&
                    overlap(r, screen_) && !provided(img->sprite))
                    report("the picture \"" + img->sprite + "\" (" + path(o) + ") is provided by no file");
                if (img->sprite.empty() && !img->texture && img->color.a * alpha > 0.05f &&
                    overlap(r, screen_) && (o.name == "icon" || o.name == "Icon"))
                    report("the icon " + path(o) + " is a flat block: it shows no picture");
                // A veil over the whole screen (a box's dimmed background) hides what is under it.
                if (img->color.a * alpha >= 0.5f && inside(screen_, r)) {
                    for (Item& under : items_) under.hidden = true;
                } else if (img->color.a * alpha >= 0.9f && img->fillAmount() >= 1.0f) {
                    items_.push_back({Kind::cover, &o, r, ""});
                } else if (img->color.a * alpha >= 0.5f) {
                    items_.push_back({Kind::panel, &o, r, ""});
                }
            }
            if (const auto* sel = o.getComponent<engine::Selectable>();
                sel && sel->enabled() && overlap(r, screen_))
                items_.push_back({Kind::button, &o, r, "button " + path(o)});
            if (const auto* t = o.getComponent<engine::Text>();
                t && t->enabled() && !t->text.empty() && t->color.a * alpha > 0.05f)
                text(o, *t, engine::RectTransform::screenRectOf(o, screen_), clip);
        }
        for (int i = 0; i < o.childCount(); ++i) walk(*o.childAt(i));
    }

    bool provided(const std::string& sprite) {
        auto [it, fresh] = provided_.try_emplace(sprite, false);
        if (fresh) it->second = std::filesystem::exists(engine::Paths::resources() / (sprite + ".png"));
        return it->second;
    }

    // What of `r` a mask lets through.
    static engine::Rect cut(const engine::Rect& r, const engine::Rect& clip) {
        const float x0 = std::max(r.xMin(), clip.xMin()), y0 = std::max(r.yMin(), clip.yMin());
        const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    // A text under a mask is judged by what the mask lets through of it.
    void text(const engine::Object& o, const engine::Text& t, const engine::Rect& box,
              const std::optional<engine::Rect>& clip) {
        const float scale = engine::RectTransform::screenScaleOf(o, screen_).y;
        engine::TextLayout layout = engine::layoutText(t, box, scale);
        if (clip) {
            if (!overlap(layout.bounds, *clip)) return;  // slid out of view
            layout.bounds = cut(layout.bounds, *clip);
        }
        std::string shown;
        for (const std::string& line : layout.lines) shown += (shown.empty() ? "" : " / ") + line;
        const std::string name = "\"" + shown + "\" (" + path(o) + ")";
        if (layout.runs.empty() || !overlap(layout.bounds, screen_)) return;  // off the screen: not shown
        items_.push_back({Kind::text, &o, layout.bounds, name});
        if (layout.overflows) report(name + " is taller than its box " + describe(box));
        if (layout.cut)
            report(name + " is cut: a word broken or lines left out of \"" + engine::plainText(t.text) +
                   "\"");
        if (!inside(layout.bounds, box))
            report(name + " at " + describe(layout.bounds) + " lies outside its box " + describe(box));
        if (!inside(layout.bounds, screen_)) report(name + " lies partly off the screen");
        // A text lies on its own canvas's panels (the screen's backdrop aside, a panel of another
        // canvas under it is another system's, laid over it), and wholly on those of its group (a
        // caption on a sibling picture), not across their edges.
        const engine::Object* group = o.parent() ? o.parent()->parent() : nullptr;
        std::size_t from = 0;  // what lies under the text's own panel does not show through it
        for (std::size_t i = items_.size(); i-- > 0;) {
            const Item& own = items_[i];
            if ((own.kind == Kind::cover || own.kind == Kind::panel) && within(&o, own.object) &&
                inside(layout.bounds, own.rect)) {
                from = i + 1;
                break;
            }
        }
        for (std::size_t i = from; i < items_.size(); ++i) {
            const Item& under = items_[i];
            // What a veil hides (a full-screen panel drawn over it) does not show through.
            if (under.kind == Kind::text || under.kind == Kind::button || under.hidden ||
                within(&o, under.object))
                continue;
            if (!overlap(layout.bounds, under.rect) || inside(screen_, under.rect)) continue;
            if (canvasOf(under.object) != canvasOf(&o))
                report(name + " lies on " + path(*under.object) + " " + describe(under.rect) +
                       ", not its own");
            else if (group && within(under.object, group) && !inside(layout.bounds, under.rect))
                report(name + " lies across the edge of " + path(*under.object) + " " + describe(under.rect));
        }
        static const std::regex tag(R"(</?[A-Za-z]+(=[^>]*)?>)");
        for (const std::string& line : layout.lines) {
            if (std::regex_search(line, tag)) report(name + " shows markup");
            if (keys_.count(line)) report(name + " shows the language key \"" + line + "\"");
            if (untranslated_.count(line)) report(name + " is not translated");
        }
    }

    void judge() {
        // What a picture drawn later covers (opaque, or dark enough to hide a text: half opaque):
        // wholly, it is hidden; in part, it is covered.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& a = items_[i];
            if (a.kind == Kind::cover || a.kind == Kind::panel) continue;
            for (std::size_t j = i + 1; j < items_.size() && !a.hidden; ++j) {
                const Item& c = items_[j];
                if ((c.kind != Kind::cover && c.kind != Kind::panel) || within(c.object, a.object) ||
                    !overlap(a.rect, c.rect))
                    continue;
                if (inside(a.rect, c.rect))
                    a.hidden = true;
                else
                    report(a.what + " is partly covered by " + path(*c.object) + " " + describe(c.rect));
            }
        }
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& a = items_[i];
            if (a.kind == Kind::cover || a.kind == Kind::panel || a.hidden) continue;
            for (std::size_t j = i + 1; j < items_.size(); ++j) {
                const Item& b = items_[j];
                if (b.kind == Kind::cover || b.kind == Kind::panel || b.hidden || !overlap(a.rect, b.rect))
                    continue;
                // A button on a button is either part of it or a cover laid wholly over it, in the
                // same group; a text on a button is its caption (a child, or a sibling it lies within).
                if (a.kind == Kind::button && b.kind == Kind::button) {
                    if (within(a.object, b.object) || within(b.object, a.object)) continue;
                    if (a.object->parent() == b.object->parent() &&
                        (inside(a.rect, b.rect) || inside(b.rect, a.rect)))
                        continue;
                }
                if (a.kind != b.kind) {
                    const Item& button = a.kind == Kind::button ? a : b;
                    const Item& label = a.kind == Kind::button ? b : a;
                    if (within(label.object, button.object)) continue;
                    if (button.object->parent() && within(label.object, button.object->parent()) &&
                        inside(label.rect, button.rect))
                        continue;
                }
                report(a.what + " " + describe(a.rect) + " overlaps " + b.what + " " + describe(b.rect));
            }
        }
    }

    std::set<std::string> keys_;
    std::set<std::string> untranslated_;
    std::vector<Item> items_;
    std::vector<std::string> out_;
    std::map<std::string, bool> provided_;
};

}  // namespace apptest
