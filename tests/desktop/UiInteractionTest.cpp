// The UI toolkit drawn and worked through SDL mouse events in a window.
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DesktopTestSupport.h"

#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/data/Utf8.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/FontMetrics.h"
#include "engine/services/Toast.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using desktoptest::pixel;
using desktoptest::pushMouse;

namespace {
struct UiFixture : ::testing::Test {
    World world;
    desktop::DesktopFrontEnd fe{world};
    Object* canvas = nullptr;

    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>()->stretch();
        desktop::DesktopOptions options;
        options.audio = false;
        options.fixedFrameTime = true;
        options.window.width = 800;
        options.window.height = 600;
        ASSERT_TRUE(fe.open(options));
        fe.setKeepFrame(true);
        ASSERT_TRUE(fe.step());
    }

    // A widget object under the canvas: anchored at `anchor` (both corners), its centre moved by `offset`.
    Object* widget(const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Color color) {
        Object* o = world.createObject(name, canvas);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = offset;
        rt->sizeDelta = size;
        o->addComponent<Image>()->color = color;
        return o;
    }
    int height() { return fe.window().drawableSize().y; }
    void click(glm::vec2 at) {
        pushMouse(SDL_MOUSEMOTION, at, height());
        pushMouse(SDL_MOUSEBUTTONDOWN, at, height());
        ASSERT_TRUE(fe.step());
        pushMouse(SDL_MOUSEBUTTONUP, at, height());
        ASSERT_TRUE(fe.step());
    }
    glm::vec2 centreOf(Object* o) {
        glm::ivec2 s = fe.window().drawableSize();
        return RectTransform::screenRectOf(*o, Rect{0, 0, float(s.x), float(s.y)}).center();
    }
};
}  // namespace

TEST_F(UiFixture, AClickThroughSdlFiresTheButtonAndAnchorsFollowAResize) {
    // Top-right corner, 20 pixels in from both edges.
    Object* b = widget("Pause", {1, 1}, {-70, -40}, {100, 40}, {0.9f, 0.1f, 0.1f, 1});
    auto* button = b->addComponent<Button>();
    int clicks = 0;
    button->onClick.subscribe([&] { ++clicks; });
    ASSERT_TRUE(fe.step());
    glm::vec2 at = centreOf(b);
    EXPECT_NEAR(at.x, 800 - 70, 1.0f);
    glm::ivec3 drawn = pixel(fe.lastFrame(), static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(drawn.r, 200);
    EXPECT_LT(drawn.g, 60);

    click(at);
    EXPECT_EQ(clicks, 1);
    click({400, 300});  // elsewhere
    EXPECT_EQ(clicks, 1);

    // A press that leaves the button before the release is no click.
    pushMouse(SDL_MOUSEBUTTONDOWN, at, height());
    ASSERT_TRUE(fe.step());
    pushMouse(SDL_MOUSEMOTION, {400, 300}, height());
    pushMouse(SDL_MOUSEBUTTONUP, {400, 300}, height());
    ASSERT_TRUE(fe.step());
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    click(at);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;

    SDL_SetWindowSize(fe.window().sdlWindow(), 1000, 500);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fe.step());
    glm::ivec2 s = fe.window().drawableSize();
    ASSERT_EQ(s.x, 1000);
    glm::vec2 moved = centreOf(b);
    EXPECT_NEAR(moved.x, s.x - 70, 1.0f);
    EXPECT_NEAR(moved.y, s.y - 40, 1.0f);
    click(moved);
    EXPECT_EQ(clicks, 2);
}

// While an input script plays, the window's own pointer and focus are not the player's: the
// pointer entering the window between a scripted press and its release (another window closing
// above it) must not turn the click into a miss, nor a lost focus release what the script holds.
TEST_F(UiFixture, AScriptedClickHoldsWhileTheWindowsOwnPointerMoves) {
    Object* b = widget("Next", {1, 1}, {-70, -40}, {100, 40}, {0.9f, 0.1f, 0.1f, 1});
    auto* button = b->addComponent<Button>();
    int clicks = 0;
    button->onClick.subscribe([&] { ++clicks; });
    ASSERT_TRUE(fe.step());
    const glm::vec2 at = centreOf(b);
    Input& input = Input::of(world);
    const long long press = input.frame() + 2;
    input.play(InputScript().click(press, at).pointer(press + 4, {400, 300}));
    while (input.frame() <= press) ASSERT_TRUE(fe.step());
    ASSERT_TRUE(input.getMouseButtonUp(0));  // the frame of the press is over; its release is next
    pushMouse(SDL_MOUSEMOTION, {400, 300}, height());
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(fe.window().sdlWindow());
    SDL_PushEvent(&lost);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fe.step());
    EXPECT_EQ(clicks, 1);

    // Once the script is over, the window's pointer is the player's again.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(fe.step());
    ASSERT_EQ(input.pendingScriptEvents(), 0u);
    click(at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, TogglesSlidersDropDownsAndFillImagesWork) {
    Object* t = widget("Shadows", {0, 0}, {60, 60}, {40, 40}, colors::white);
    auto* toggle = t->addComponent<Toggle>();
    bool seen = true;
    toggle->onValueChanged.subscribe([&](bool on) { seen = on; });
    click(centreOf(t));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(seen);

    Object* s = widget("Volume", {0.5f, 0.5f}, {0, 0}, {200, 20}, {0.2f, 0.2f, 0.2f, 1});
    auto* slider = s->addComponent<Slider>();
    slider->setRange(0, 10);
    glm::vec2 c = centreOf(s);
    pushMouse(SDL_MOUSEMOTION, {c.x + 50, c.y}, height());  // three quarters along
    pushMouse(SDL_MOUSEBUTTONDOWN, {c.x + 50, c.y}, height());
    ASSERT_TRUE(fe.step());
    EXPECT_NEAR(slider->value(), 7.5f, 0.1f);
    pushMouse(SDL_MOUSEMOTION, {c.x - 300, c.y}, height());  // dragged past the left end
    ASSERT_TRUE(fe.step());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    pushMouse(SDL_MOUSEBUTTONUP, {c.x - 300, c.y}, height());
    ASSERT_TRUE(fe.step());

    Object* d = widget("Quality", {0.5f, 1}, {0, -50}, {160, 30}, {0.3f, 0.3f, 0.3f, 1});
    auto* dropdown = d->addComponent<Dropdown>();
    dropdown->addOptions({"Low", "Medium", "High"});
    int chosen = -1;
    dropdown->onValueChanged.subscribe([&](int v) { chosen = v; });
    glm::vec2 dc = centreOf(d);
    click(dc);                     // opens the list below it
    click({dc.x, dc.y - 30 * 3});  // the third row
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dropdown->selectedText(), "High");

    // A bar filled to a quarter from the left: drawn at the left, empty at the right.
    Object* bar = widget("Progress", {0.5f, 0}, {0, 100}, {400, 20}, {0, 1, 0, 1});
    auto* img = bar->getComponent<Image>();
    img->setFillAmount(0.25f);
    ASSERT_TRUE(fe.step());
    glm::vec2 bc = centreOf(bar);
    glm::ivec3 filled = pixel(fe.lastFrame(), static_cast<int>(bc.x - 150), static_cast<int>(bc.y));
    glm::ivec3 empty = pixel(fe.lastFrame(), static_cast<int>(bc.x + 150), static_cast<int>(bc.y));
    EXPECT_TRUE(filled.g > 200 && filled.r < 40) << filled.r << "," << filled.g;
    EXPECT_GT(empty.r, 150);  // the sky shows through
}

TEST_F(UiFixture, ADialogIsDrawnOverTheUiTakesTheClicksAndIsDismissedWithTheMouse) {
    Object* b = widget("Under", {0.5f, 0.5f}, {0, 0}, {600, 400}, colors::blue);
    int under = 0;
    b->addComponent<Button>()->onClick.subscribe([&] { ++under; });
    int pressed = 0;
    Dialogs::of(world).show("No Internet Connection", "Check your connection and try again.", "OK",
                            [&] { ++pressed; });
    Toast::current().show("Saved");
    ASSERT_TRUE(fe.step());
    const Rect button = fe.ui().dialogButton();
    ASSERT_GT(button.width, 0.0f);
    glm::ivec3 face =
        pixel(fe.lastFrame(), static_cast<int>(button.x - 60), static_cast<int>(button.center().y));
    EXPECT_GT(face.r, 200);  // the dialog's light face covers the blue widget
    EXPECT_GT(face.b, 200);

    click({400, 300});  // on the dialog's face, over the widget: nothing happens
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(Dialogs::of(world).isShowing());
    click(button.center());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Dialogs::of(world).isShowing());
    click({400, 300});
    EXPECT_EQ(under, 1);
}

TEST_F(UiFixture, SpritesAreDrawnFromTheResourcePicturesAndFilledInPart) {
    // A 2 x 1 picture: red on the left, blue on the right.
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "UI");
    desktop::Image picture;
    picture.width = 2;
    picture.height = 1;
    picture.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(desktop::writePng(picture, (dir / "UI" / "halves.png").string()));
    Paths::setResources(dir);

    Object* whole = widget("Whole", {0.25f, 0.5f}, {0, 0}, {200, 100}, colors::white);
    whole->getComponent<Image>()->sprite = "UI/halves";
    Object* part = widget("Part", {0.75f, 0.5f}, {0, 0}, {200, 100}, colors::white);
    auto* partImage = part->getComponent<Image>();
    partImage->sprite = "UI/halves";
    partImage->fillMethod = FillMethod::Horizontal;
    partImage->fillOrigin = 1;  // from the right
    partImage->setFillAmount(0.5f);
    Object* missing = widget("Missing", {0.5f, 0.9f}, {0, 0}, {100, 30}, colors::green);
    missing->getComponent<Image>()->sprite = "UI/none";
    ASSERT_TRUE(fe.step());

    glm::vec2 w = centreOf(whole), p = centreOf(part), m = centreOf(missing);
    glm::ivec3 left = pixel(fe.lastFrame(), static_cast<int>(w.x - 60), static_cast<int>(w.y));
    glm::ivec3 right = pixel(fe.lastFrame(), static_cast<int>(w.x + 60), static_cast<int>(w.y));
    EXPECT_TRUE(left.r > 200 && left.b < 60) << left.r << "," << left.b;
    EXPECT_TRUE(right.b > 200 && right.r < 60) << right.r << "," << right.b;
    glm::ivec3 kept = pixel(fe.lastFrame(), static_cast<int>(p.x + 60), static_cast<int>(p.y));
    glm::ivec3 cut = pixel(fe.lastFrame(), static_cast<int>(p.x - 60), static_cast<int>(p.y));
    EXPECT_TRUE(kept.b > 200 && kept.r < 60) << kept.r << "," << kept.b;  // the right half is shown
    EXPECT_FALSE(cut.r > 200 && cut.b < 60);                              // the red half is cut away
    EXPECT_GT(pixel(fe.lastFrame(), static_cast<int>(m.x), static_cast<int>(m.y)).g, 200);  // plain colour
    Paths::reset();
}

TEST_F(UiFixture, ATextureMadeAtRunTimeIsDrawnTheRightWayUpAndUploadedAgainWhenItChanges) {
    // 1 x 2: red in the bottom row, blue in the top one (a texture's rows run from the bottom).
    auto texture = std::make_shared<Texture>("runtime", 1, 2);
    texture->setPixel(0, 0, colors::red);
    texture->setPixel(0, 1, colors::blue);
    Object* o = widget("Picture", {0.5f, 0.5f}, {0, 0}, {100, 200}, colors::white);
    o->getComponent<Image>()->texture = texture;
    ASSERT_TRUE(fe.step());
    const glm::vec2 c = centreOf(o);
    auto at = [&](float dy) {
        return pixel(fe.lastFrame(), static_cast<int>(c.x), static_cast<int>(c.y + dy));
    };
    EXPECT_TRUE(at(-70).r > 200 && at(-70).b < 60) << at(-70).r << "," << at(-70).b;
    EXPECT_TRUE(at(70).b > 200 && at(70).r < 60) << at(70).r << "," << at(70).b;

    texture->fill(colors::green);  // a new capture into the same texture
    ASSERT_TRUE(fe.step());
    EXPECT_GT(at(-70).g, 200);
    EXPECT_GT(at(70).g, 200);
}

TEST_F(UiFixture, TextIsDrawnAsTheHeadlessLayoutPlacesItMarkupAsLooksAndInsideItsBox) {
    // The window's faces measure as the layout measures (the layout checks run headless), and hold
    // every letter of the language files.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ASSERT_GT(atlas->Fonts.Size, 2) << "no UI faces in the window";
    for (bool bold : {false, true}) {
        ImFont* font = atlas->Fonts[bold ? 2 : 1];
        for (const char* s : {"Aldenbrück", "BESTÄTIGEN", "Straße über Öl", "Thunderstorm 116 km/h", "Café…"})
            EXPECT_NEAR(font->CalcTextSizeA(24.0f, FLT_MAX, 0.0f, s).x, FontMetrics::ui(bold).width(s, 24.0f),
                        0.5f)
                << s;
    }
    int letters = 0;
    for (const auto& file : std::filesystem::directory_iterator(VELMORA_SOURCE_ASSETS "/streaming")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = nextCodePoint(text, i);
            if (c < 0x20) continue;
            ++letters;
            EXPECT_NE(atlas->Fonts[1]->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << file.path() << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_TRUE(FontMetrics::ui(false).hasGlyph(c)) << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_GT(letters, 100);

    // White text on black, one word far too wide for its box: no ink outside the box, none of the
    // markup drawn (the plain text's run is shorter than the typed one would be).
    widget("Back", {0, 0}, {400, 300}, {800, 600}, colors::black);
    Object* o = world.createObject("Label", canvas);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {160, -100};
    rt->sizeDelta = {90, 60};
    auto* t = o->addComponent<Text>();
    t->text = "<b>Thunderstorm</b> and <size=30>rain</size> over Aldenbrück";
    t->fontSize = 24;
    t->color = colors::white;
    ASSERT_TRUE(fe.step());
    const Rect box = RectTransform::screenRectOf(*o, Rect{0, 0, 800, 600});
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (pixel(fe.lastFrame(), x, y).r < 100) continue;
            const bool in =
                x >= box.xMin() - 1 && x <= box.xMax() + 1 && y >= box.yMin() - 1 && y <= box.yMax() + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    const TextLayout layout = layoutText(*t, box);
    EXPECT_TRUE(layout.cut);
    for (const std::string& line : layout.lines) EXPECT_EQ(line.find('<'), std::string::npos) << line;
}

// A drawn frame lays out only the texts that changed since the last: their string, box or size.
TEST_F(UiFixture, AFrameLaysOutOnlyTheTextsThatChanged) {
    auto label = [&](const char* name, const char* words, glm::vec2 offset) {
        Object* o = widget(name, {0.5f, 0.5f}, offset, {220, 80}, colors::black);
        auto* t = world.createObject("Text", o)->addComponent<Text>();
        t->object().addComponent<RectTransform>()->stretch();
        t->text = words;
        t->fontSize = 22;
        return t;
    };
    Text* rich = label("Rich", "<b>Stop at</b> <size=30>3</size> stations before Aldenbrück", {-200, 100});
    Text* plain = label("Plain", "Thunderstorm over the valley line", {200, 100});
    label("Still", "Nothing changes here", {0, -150});
    ASSERT_TRUE(fe.step());
    const std::uint64_t first = textLayoutsMade();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fe.step());
    EXPECT_EQ(textLayoutsMade(), first) << "unchanged texts laid out again";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"its string", [&] { rich->text = "<b>Stop at</b> <size=30>4</size> stations before Aldenbrück"; }},
        {"its box",
         [&] {
             plain->object().parent()->getComponent<RectTransform>()->sizeDelta = {180, 90};
         }},
        {"its size", [&] { plain->fontSize = 18; }},
        {"its style", [&] { rich->fontStyle = FontStyle::Italic; }},
    };
    for (const Change& c : changes) {
        c.make();
        const std::uint64_t before = textLayoutsMade();
        ASSERT_TRUE(fe.step());
        EXPECT_EQ(textLayoutsMade() - before, 1u) << "after a change of " << c.what;
        ASSERT_TRUE(fe.step());
        EXPECT_EQ(textLayoutsMade() - before, 1u) << "the frame after a change of " << c.what;
    }
}
