// The UI text's markup and layout: tags drawn as looks and never shown, malformed ones shown as
// typed, lines broken between words, too wide or too tall texts shrunk and then cut, never out of
// their box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

// Other fields keep Text's defaults; a test that needs another alignment sets it afterwards.
engine::Text text(std::string s, int size = 20) {
    engine::Text t;
    t.text = std::move(s);
    t.fontSize = size;
    return t;
}

// The slack of 0.05 is there because text shrunk to fit can touch an edge and round slightly past
// it.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.05f;
    return inner.xMin() >= outer.xMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMin() >= outer.yMin() - e && inner.yMax() <= outer.yMax() + e;
}

// The bar marks each break, so a word split over two lines cannot compare equal to the whole word.
std::string joined(const engine::TextLayout& l) {
    std::string out;
    for (const std::string& line : l.lines) out += (out.empty() ? "" : "|") + line;
    return out;
}

}  // namespace

TEST(RichText, PairedTagsAreLooksAndEverythingElseIsText) {
    struct Case {
        const char* in;
        const char* plain;
    };
    // A tag vanishes when it is half of a valid pair. In the crossed case </b> does not match the
    // innermost open tag and stays as text; </i> then closes i, and <b> is left without an end, so
    // both b tags show. A bad value such as size=abc leaves its closing tag visible too.
    const std::vector<Case> cases = {
        {"Stop at <b><size=20>1</size></b> <b>stations</b> in this scenario",
         "Stop at 1 stations in this scenario"},
        {"Turn on the <b>Cab light</b>", "Turn on the Cab light"},
        {"<color=#FF8000>orange</color> and <i>slanted</i>", "orange and slanted"},
        {"<color=#FF800080>see-through</color>", "see-through"},
        {"a <b>never closed", "a <b>never closed"},
        {"closes </b>nothing", "closes </b>nothing"},
        {"<u>unknown</u> tag", "<u>unknown</u> tag"},
        {"<b><i>crossed</b></i>", "<b>crossed</b>"},
        {"<size=abc>x</size> <color=#12>y</color>", "<size=abc>x</size> <color=#12>y</color>"},
        {"5 < 6 > 4 <", "5 < 6 > 4 <"},
        {"<<b>x</b>>", "<x>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::plainText(c.in), c.plain) << c.in;

    const std::vector<engine::RichSpan> spans =
        engine::parseRichText("a <b>b<size=30>c</size></b><color=#00FF00>d</color>");
    // The spans hold "a ", "b", "c" and "d", split where the look changes. The third takes bold
    // from the tag around it; size 0 means that no size tag applies, and six colour digits give
    // full alpha.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_FALSE(spans[0].bold);
    EXPECT_TRUE(spans[1].bold);
    EXPECT_EQ(spans[1].size, 0);
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(spans[2].size, 30);
    EXPECT_FALSE(spans[3].bold);
    ASSERT_TRUE(spans[3].color);
    EXPECT_EQ(*spans[3].color, (engine::Color{0, 1, 0, 1}));
}

TEST(TextLayout, WrapsBetweenWordsAndShowsNoMarkup) {
    engine::Text t = text("Stop at <b><size=26>1</size></b> <b>stations</b> in this scenario", 20);
    const engine::Rect box{10, 10, 200, 200};
    const engine::TextLayout l = engine::layoutText(t, box);
    EXPECT_FALSE(l.cut);
    // Fit 1 means nothing was shrunk, which is why the exact comparison with 26 below can hold.
    EXPECT_EQ(l.fit, 1.0f);
    EXPECT_GT(l.lines.size(), 1u);
    // Joining the lines with single spaces must give back the plain text, so a break may replace a
    // space but neither split a word nor lose one.
    std::string all;
    for (const std::string& line : l.lines) {
        EXPECT_EQ(line.find('<'), std::string::npos) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        all += (all.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(all, "Stop at 1 stations in this scenario");  // no word broken
    EXPECT_TRUE(inside(l.bounds, box));
    bool big = false, bold = false;
    for (const engine::TextRun& r : l.runs) {
        big |= r.size == 26.0f;
        bold |= r.bold && r.text.find("stations") != std::string::npos;
    }
    EXPECT_TRUE(big);
    EXPECT_TRUE(bold);
    // Runs of one line share a baseline whatever their size.
    const engine::TextRun& first = l.runs.front();
    // Runs whose top less size comes within 8 of the first run's are taken to be on its line. With
    // y growing upwards the baseline is the top less the ascent, so a bigger run has a higher top
    // but the same baseline.
    for (const engine::TextRun& r : l.runs) {
        if (std::abs(r.top - r.size - (first.top - first.size)) < 8.0f && r.size != first.size) {
            EXPECT_NEAR(r.top - engine::FontMetrics::ui(r.bold).ascent(r.size),
                        first.top - engine::FontMetrics::ui(first.bold).ascent(first.size), 0.01f);
        }
    }
}

TEST(TextLayout, AWordWiderThanItsBoxShrinksTheTextThenIsCut) {
    engine::Text t = text("Thunderstorm", 30);
    // Measuring the word first lets the boxes be shares of its real width, whatever the font. A
    // height of 60 leaves room for size 30, so the width is what forces the shrinking.
    const float wide = engine::FontMetrics::ui(false).width("Thunderstorm", 30);
    // A little too wide: drawn smaller, whole.
    engine::Rect box{0, 0, wide * 0.85f, 60};
    engine::TextLayout l = engine::layoutText(t, box);
    EXPECT_LT(l.fit, 1.0f);
    EXPECT_GE(l.fit, engine::kTextFitFloor);
    EXPECT_FALSE(l.cut);
    EXPECT_EQ(joined(l), "Thunderstorm");
    EXPECT_TRUE(inside(l.bounds, box));
    // Far too wide: at the floor, cut with an ellipsis inside the box.
    box.width = wide * 0.3f;
    l = engine::layoutText(t, box);
    EXPECT_EQ(l.fit, engine::kTextFitFloor);
    EXPECT_TRUE(l.cut);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_TRUE(l.lines[0].ends_with("\u2026")) << l.lines[0];
    EXPECT_TRUE(inside(l.bounds, box));
}

TEST(TextLayout, TooManyLinesShrinkThenEndInAnEllipsisAndAlignmentHolds) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    engine::Text t = text(words, 20);
    t.alignment = engine::TextAnchor::LowerRight;
    const engine::Rect box{100, 50, 120, 28};
    const engine::TextLayout l = engine::layoutText(t, box);
    EXPECT_TRUE(l.cut);
    // Cutting is what keeps the text in its box, so a cut text does not count as overflowing.
    EXPECT_FALSE(l.overflows);
    EXPECT_TRUE(inside(l.bounds, box));
    EXPECT_TRUE(l.lines.back().ends_with("\u2026"));
    EXPECT_NEAR(l.bounds.yMin(), box.yMin(), 0.5f);  // the lines sit at the bottom
    // A button's label too tall for its button is drawn smaller to fit, not clipped.
    engine::Text label = text("Watch Ad to unlock", 40);
    label.alignment = engine::TextAnchor::MiddleCenter;
    // The height of 30 is less than the font size of 40, so the label has to shrink even if its
    // width fits.
    const engine::Rect button{0, 0, 400, 30};
    const engine::TextLayout b = engine::layoutText(label, button);
    EXPECT_FALSE(b.cut);
    EXPECT_LT(b.fit, 1.0f);
    EXPECT_TRUE(inside(b.bounds, button));
    // Explicit line breaks are kept; sizes follow the canvas's scale.
    const engine::TextLayout two = engine::layoutText(text("A\nB", 20), {0, 0, 300, 300}, 0.5f);
    ASSERT_EQ(two.lines.size(), 2u);
    // 20 * 0.5 = 10: the scale applies to the font size, and in this roomy box no shrinking comes
    // on top.
    EXPECT_EQ(two.runs.front().size, 10.0f);
}
