/*
 * Builds a small menu from JSON prefab text, instantiates it in a World and checks that the data
 * reached the widgets' fields. The fixture registers the UI component types under their static
 * names before the test, because the JSON picks each component by its "type" string, and empties
 * the registry again afterwards. The checks read the instantiated copy and not the loaded
 * template, so they also cover what instantiation does to references between widgets.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {
struct UiPrefabTest : ::testing::Test {
    void SetUp() override {
        ComponentRegistry::reset();
        forEachUiComponentType(
            []<class T>() { ComponentRegistry::registerComponent<T>(T::staticTypeName()); });
    }
    void TearDown() override { ComponentRegistry::reset(); }
};
}  // namespace

TEST_F(UiPrefabTest, PrefabDataSetsTheWidgetsFields) {
    World world;
    PrefabLoader loader(world);
    Object* tpl = loader.loadText(R"({
        "name": "Menu",
        "components": [{"type": "Canvas", "sortOrder": 3}, {"type": "RectTransform"}],
        "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                 "sizeDelta": [0, 80]},
                {"type": "Image", "sprite": "ui/bar", "color": "#FF000080", "fillMethod": "Radial360",
                 "fillAmount": 0.25},
                {"type": "HorizontalLayoutGroup", "spacing": 4, "padding": {"left": 8}, "childAlignment": "MiddleCenter"}]},
            {"name": "Cargo", "components": [
                {"type": "Dropdown", "options": [{"text": "Coal"}, {"text": "Empty", "image": "ui/none"}], "value": 1,
                 "captionText": "Cargo/Label"}],
             "children": [{"name": "Label", "components": [{"type": "Text", "fontSize": 20, "alignment": "LowerRight",
                                                             "color": [0.1, 0.2, 0.3, 0.4]}]}]},
            {"name": "Hour", "components": [{"type": "Slider", "minValue": 6, "maxValue": 18, "wholeNumbers": true,
                                             "value": 30, "interactable": false}]},
            {"name": "Units", "components": [{"type": "ToggleGroup"},
                                              {"type": "Toggle", "isOn": true, "group": "Units"}]}
        ]
    })",
                                  "Menu");
    Object* menu = instantiate(*tpl);

    EXPECT_EQ(menu->getComponent<Canvas>()->sortOrder, 3);
    auto* bar = menu->child("Bar");
    // The anchors span the full width at the bottom edge, so sizeDelta adds 0 to the 1024 width
    // and gives the height of 80; pivot y 0 makes the bar grow upwards from y 0.
    EXPECT_EQ(bar->getComponent<RectTransform>()->screenRect({0, 0, 1024, 768}), (Rect{0, 0, 1024, 80}));
    auto* image = bar->getComponent<Image>();
    EXPECT_EQ(image->sprite, "ui/bar");
    // The last hex pair is alpha: 0x80 is 128, hence 128/255 and not exactly one half.
    EXPECT_EQ(image->color, (Color{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    auto* row = bar->getComponent<HorizontalLayoutGroup>();
    EXPECT_EQ(row->spacing, 4.0f);
    // Only "left" is given in the data; the sides left out stay at 0.
    EXPECT_EQ(row->padding, (RectOffset{8, 0, 0, 0}));
    EXPECT_EQ(row->childAlignment, TextAnchor::MiddleCenter);

    auto* cargo = menu->child("Cargo")->getComponent<Dropdown>();
    auto* label = menu->findPath("Cargo/Label")->getComponent<Text>();
    EXPECT_EQ(cargo->value(), 1);
    // The path "Cargo/Label" must lead to the label inside this copy.
    EXPECT_EQ(cargo->captionText.get(), label);
    EXPECT_EQ(label->text, "Empty");  // shown as the copy woke
    EXPECT_EQ(cargo->options[1].image, "ui/none");
    EXPECT_EQ(label->fontSize, 20);
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(label->color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));

    auto* hour = menu->child("Hour")->getComponent<Slider>();
    // The data asks for 30 with a range of 6 to 18, so the value is clamped to 18.
    EXPECT_EQ(hour->value(), 18.0f);
    EXPECT_FALSE(hour->isInteractable());

    Object* units = menu->child("Units");
    auto* toggle = units->getComponent<Toggle>();
    // The group is named by the object that holds it, here the toggle's own object.
    EXPECT_EQ(toggle->group(), units->getComponent<ToggleGroup>());
    EXPECT_EQ(units->getComponent<ToggleGroup>()->toggles(), (std::vector<Toggle*>{toggle}));
}
