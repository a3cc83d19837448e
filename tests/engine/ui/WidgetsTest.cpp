/*
 * Exercises the UI widgets by calling their methods directly, with no pointer input. Tests on the
 * fixture start from a fresh World holding one canvas, and make() hangs a new object with the
 * wanted component under it. Several tests walk a table of cases and compare the resulting value,
 * while others subscribe a listener that records events, so that both the state and the
 * notifications are checked. The last test needs no World: it default-constructs the listed
 * component types and compares their names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {
struct WidgetsTest : ::testing::Test {
    World world;
    // Must stay declared after world: members are initialised in declaration order, and this one
    // already calls into world.
    Object* canvas = world.createObject("Canvas");
    void SetUp() override { canvas->addComponent<Canvas>(); }
    template <class T>
    T* make(const char* name, Object* parent = nullptr) {
        // Without a parent the object goes under the canvas.
        return world.createObject(name, parent ? parent : canvas)->addComponent<T>();
    }
};

// Writes a value into the "fillAmount" field, as a loader would.
struct FillWriter {
    float value;
    // For a float field this non-template overload wins over the template below, and it still
    // checks the name so that other floats stay untouched.
    void operator()(const char* name, float& f) {
        if (std::string(name) == "fillAmount") f = value;
    }
    // Swallows fields of other types, so the writer can be handed to a fields() visit whatever the
    // component holds.
    template <class T>
    void operator()(const char*, T&) {}
};
}  // namespace

// In each case click()'s result, the number of events and isInteractable() must agree.
TEST_F(WidgetsTest, ButtonClickFiresOnlyWhenInteractableActiveAndEnabled) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing; what they change
        // comes in through the arguments.
        void (*setUp)(Button*, Object* parent);
        bool fires;
    };
    std::vector<Case> cases = {
        {"plain", [](Button*, Object*) {}, true},
        {"not interactable", [](Button* b, Object*) { b->interactable = false; }, false},
        {"disabled", [](Button* b, Object*) { b->setEnabled(false); }, false},
        {"object inactive", [](Button* b, Object*) { b->object().setActive(false); }, false},
        {"parent inactive", [](Button*, Object* p) { p->setActive(false); }, false},
        {"group not interactable",
         [](Button*, Object* p) { p->addComponent<CanvasGroup>()->interactable = false; }, false},
        {"disabled group has no say",
         [](Button*, Object* p) {
             auto* g = p->addComponent<CanvasGroup>();
             g->interactable = false;
             g->setEnabled(false);
         },
         true},
        {"group below ignores the one above",
         [](Button* b, Object* p) {
             // The parent's group would block the click, but the button's own group stops the walk
             // upwards before it is reached.
             p->addComponent<CanvasGroup>()->interactable = false;
             b->object().addComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"marked for destruction", [](Button* b, Object*) { b->destroy(); }, false},
    };
    for (const Case& c : cases) {
        Object* panel = world.createObject("panel", canvas);
        auto* button = make<Button>("button", panel);
        int clicks = 0;
        // Subscribed before setUp, so a case expecting no event really has a listener that could
        // have been called.
        button->onClick.subscribe([&] { ++clicks; });
        c.setUp(button, panel);
        EXPECT_EQ(button->click(), c.fires) << c.name;
        EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(button->isInteractable(), c.fires) << c.name;
        // Each case gets its own panel; destroying it and running a frame keeps one case's groups
        // and inactive objects away from the next.
        panel->destroy();
        world.runFrame();
    }
}

TEST_F(WidgetsTest, CopiesKeepFieldsAndInnerReferencesButNotListeners) {
    Object* original = world.createObject("toggle", canvas);
    auto* check = world.createObject("check", original)->addComponent<Image>();
    auto* toggle = original->addComponent<Toggle>();
    // The check mark is a child of the toggle, so the reference points inside the copied subtree.
    toggle->graphic = check;
    toggle->interactable = false;
    int calls = 0;
    toggle->onValueChanged.subscribe([&](bool) { ++calls; });

    Object* copy = instantiate(*original, canvas);
    auto* copyToggle = copy->getComponent<Toggle>();
    EXPECT_FALSE(copyToggle->interactable);
    // The copy's graphic is the copy's own child. Were it still the original's image, switching
    // the copy off would hide the wrong check mark.
    EXPECT_EQ(copyToggle->graphic.get(), copy->child("check")->getComponent<Image>());
    EXPECT_FALSE(copyToggle->onValueChanged.hasSubscribers());
    // setIsOn still works on a toggle that is not interactable; that flag holds back click()
    // alone.
    copyToggle->setIsOn(false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(copy->child("check")->getComponent<Image>()->enabled());
    EXPECT_TRUE(check->enabled());
}

// A new toggle starts on. The click turns it off and raises the one recorded event;
// setIsOnWithoutNotify turns it on again, check mark included, without an event; the refused click
// then changes nothing. So seen holds a single false.
TEST_F(WidgetsTest, ToggleRaisesOnChangeAndShowsItsCheckMark) {
    auto* toggle = make<Toggle>("t");
    auto* check = make<Image>("check", &toggle->object());
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.subscribe([&](bool on) { seen.push_back(on); });
    toggle->setIsOn(true);  // already on: no event
    EXPECT_TRUE(toggle->click());
    EXPECT_FALSE(check->enabled());
    toggle->setIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    toggle->interactable = false;
    EXPECT_FALSE(toggle->click());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    auto* group = make<ToggleGroup>("group");
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        auto* toggle = make<Toggle>("t", &group->object());
        // The first toggle is on and the others off before they join. New toggles start on, so
        // joining as they are would make each one take over from the last.
        toggle->setIsOnWithoutNotify(i == 0);
        toggle->setGroup(group);
        t.push_back(toggle);
    }
    std::vector<int> changes;
    // An event is recorded as i for on and -i - 1 for off, which keeps toggle 0 going off (-1)
    // apart from toggle 0 going on (0).
    for (int i = 0; i < 3; ++i)
        t[i]->onValueChanged.subscribe([&, i](bool on) { changes.push_back(on ? i : -i - 1); });

    t[2]->click();
    EXPECT_EQ((std::vector<bool>{t[0]->isOn(), t[1]->isOn(), t[2]->isOn()}),
              (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, (std::vector<int>{-1, 2}));  // the old one off, then the new one on

    // With allowSwitchOff false, a click on the only toggle that is on leaves it on.
    t[2]->click();  // the last one on stays on
    EXPECT_TRUE(t[2]->isOn());
    group->allowSwitchOff = true;
    t[2]->click();
    EXPECT_FALSE(group->anyTogglesOn());

    // Put into the group while on, a toggle takes over...
    t[1]->setIsOn(true);
    // Starts on and active, so joining the group switches t[1] off.
    auto* late = make<Toggle>("late", &group->object());
    late->setGroup(group);
    EXPECT_TRUE(late->isOn());
    EXPECT_FALSE(t[1]->isOn());
    // ...but one that joins as it is enabled (as loaded content does) yields to the one already on.
    auto* loaded = make<Toggle>("loaded", &group->object());
    // Made inactive before setGroup, so that it joins only when the object becomes active again.
    // It is on at that moment, yet gives way to late.
    loaded->object().setActive(false);
    loaded->setGroup(group);
    loaded->object().setActive(true);
    EXPECT_FALSE(loaded->isOn());
    EXPECT_TRUE(late->isOn());
    loaded->setEnabled(false);

    // Disabled toggles leave the group.
    late->setEnabled(false);
    // Five toggles joined; loaded and late are disabled, which leaves the three in t.
    EXPECT_EQ(group->toggles().size(), 3u);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesChanges) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // With whole numbers, 3.6 would round to 4, but 4 lies beyond 3.7, so the result is 3;
    // likewise 0 is below 0.5 and ends at 1, the first whole number inside. NaN falls back to the
    // lower bound instead of being stored.
    std::vector<Case> cases = {
        {0, 1, false, 0.25f, 0.25f},
        {0, 1, false, 2.0f, 1.0f},
        {0, 1, false, -3.0f, 0.0f},
        {5, 10, false, 0.0f, 5.0f},
        {0, 10, true, 3.4f, 3.0f},
        {0, 10, true, 3.6f, 4.0f},
        {0.5f, 3.7f, true, 3.6f, 3.0f},  // the nearest whole number inside the range
        {0.5f, 3.7f, true, 0.0f, 1.0f},
        {10, 0, false, 20.0f, 10.0f},  // a reversed range still bounds the value
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        auto* s = make<Slider>("s");
        s->setRange(c.min, c.max);
        s->setWholeNumbers(c.whole);
        // Set last, so that both the range and the rounding are in force when the value arrives.
        s->setValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }

    auto* s = make<Slider>("s");
    std::vector<float> seen;
    s->onValueChanged.subscribe([&](float v) { seen.push_back(v); });
    s->setRange(0, 24);
    // The events that follow: 12 is new; 30 is clamped to 24; 40 is 24 again and silent; the range
    // 6 to 18 pulls 24 down to 18; 7 is set silently; normalized 0.5 gives 6 + 0.5 * 12 = 12,
    // which differs from 7 and so is raised.
    s->setValue(12);
    s->setValue(30);
    s->setValue(40);     // still 24: no event
    s->setRange(6, 18);  // brought into the new range
    s->setValueWithoutNotify(7);
    s->setNormalizedValue(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{12, 24, 18, 12}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
    s->interactable = false;
    // slideTo is refused while the slider is not interactable, whereas the setters above do not
    // depend on that flag.
    EXPECT_FALSE(s->slideTo(6));
    EXPECT_EQ(s->value(), 12);
}

TEST_F(WidgetsTest, DropdownClampsItsIndexAndShowsTheChoice) {
    auto* d = make<Dropdown>("d");
    auto* caption = make<Text>("caption", &d->object());
    d->captionText = caption;
    std::vector<int> seen;
    d->onValueChanged.subscribe([&](int v) { seen.push_back(v); });
    // With no options the index is still 0 and the text is empty, so both can be read before
    // anything is added.
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->selectedText(), "");
    // Adding options refreshes the caption at once, though the index stays 0 and no event is
    // raised.
    d->addOptions(std::vector<std::string>{"Coal", "Grain", "Empty"});
    EXPECT_EQ(caption->text, "Coal");
    d->setValue(2);
    EXPECT_EQ(caption->text, "Empty");
    d->setValue(9);   // clamped to 2: no change
    d->setValue(-1);  // clamped to 0
    EXPECT_TRUE(d->select(1));
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(d->selectedText(), "Grain");
    // Clearing moves the index from 1 to 0 and empties the caption silently: seen still has its
    // three entries.
    d->clearOptions();
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(seen.size(), 3u);
}

// Infinity counts as full and NaN as empty, so fillAmount() returns a number from 0 to 1 in each
// case.
TEST_F(WidgetsTest, ImageFillAmountIsClamped) {
    auto* image = make<Image>("bar");
    struct Case {
        float set, expected;
    };
    for (const Case& c : std::vector<Case>{{0.3f, 0.3f},
                                           {1.5f, 1.0f},
                                           {-0.2f, 0.0f},
                                           {0.0f, 0.0f},
                                           {1.0f, 1.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        image->setFillAmount(c.set);
        EXPECT_EQ(image->fillAmount(), c.expected) << c.set;
    }
    // A value written straight into the field (as the loader does) still reads clamped.
    FillWriter writer{7.0f};
    // This bypasses setFillAmount, so the clamp has to be applied on reading too: 7 reads as 1.
    image->fields(writer);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(WidgetsTest, ColoursAreStoredExactly) {
    auto* image = make<Image>("i");
    auto* text = make<Text>("t");
    // Compared exactly, with no tolerance. Rounding to 8 bits would fail 0.1 (25.5 of 255), and
    // clamping to 0..1 would fail 2.5 and -0.5.
    for (Color c :
         {Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{1.0f / 3.0f, 0.7f, 0.999f, 0.001f},
          Color{2.5f, -0.5f, 0.0f, 1.0f}, Color{12 / 255.0f, 34 / 255.0f, 56 / 255.0f, 78 / 255.0f}}) {
        image->color = c;
        text->color = c;
        // Read through the base class as well, to show that Image and Graphic share one colour
        // field.
        Graphic* g = image;
        EXPECT_EQ(g->color.r, c.r);
        EXPECT_EQ(image->color, c);
        EXPECT_EQ(text->color, c);
    }
    EXPECT_EQ(Image().color, colors::white);
    EXPECT_EQ(Text().color, UiTheme::current().text) << "light on the dark panels";
}

TEST_F(WidgetsTest, CanvasesDrawBySortOrderThenTreeOrder) {
    auto addCanvas = [&](const char* name, int order, Object* parent = nullptr) {
        auto* c = world.createObject(name, parent)->addComponent<Canvas>();
        c->sortOrder = order;
        return c;
    };
    Canvas* first = canvas->getComponent<Canvas>();  // order 0
    Canvas* hud = addCanvas("hud", 5);
    Canvas* pause = addCanvas("pause", -1);
    Canvas* card = addCanvas("card", 0);
    addCanvas("nested", 99, &card->object());  // drawn with its root canvas
    Canvas* hidden = addCanvas("hidden", 1);
    hidden->setEnabled(false);
    addCanvas("off", 2)->object().setActive(false);
    // Sorted by -1, 0, 0, 5; the two at 0 keep their tree order, first before card. Nested is left
    // out despite its 99, as are the disabled canvas and the one on an inactive object.
    EXPECT_EQ(Canvas::drawOrder(world), (std::vector<Canvas*>{pause, first, card, hud}));

    Object* label = world.createObject("label", &hidden->object());
    // The label itself is active; the disabled canvas above it is what hides it.
    EXPECT_FALSE(Canvas::isShown(*label));
    EXPECT_TRUE(Canvas::isShown(card->object()));
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesUpToAnIgnoringGroup) {
    Object* a = world.createObject("a", canvas);
    Object* b = world.createObject("b", a);
    Object* c = world.createObject("c", b);
    a->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* gb = b->addComponent<CanvasGroup>();
    gb->alpha = 0.5f;
    // c has no group of its own, so it gets the product of those above: 0.5 * 0.5 = 0.25. Once b's
    // group ignores its parents, only its own 0.5 counts.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*c), 0.25f);
    gb->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*c), 0.5f);
}

TEST(UiComponents, EveryTypeIsListedOnceUnderItsOwnName) {
    std::vector<std::string> names;
    forEachUiComponentType([&]<class T>() {
        T component;
        names.push_back(component.typeName());
        EXPECT_EQ(std::string(T::staticTypeName()), component.typeName());
    });
    // The order is compared too, so a type added to the list or moved within it needs the same
    // change here.
    EXPECT_EQ(names, (std::vector<std::string>{"RectTransform", "Canvas", "CanvasGroup", "CanvasScaler",
                                               "Text", "Image", "Button", "Toggle", "ToggleGroup", "Slider",
                                               "Dropdown", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                                               "GridLayoutGroup", "RectMask"}));
}
