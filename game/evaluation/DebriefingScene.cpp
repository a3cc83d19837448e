/*
 * Builds the object tree of the debriefing scene and wires its parts into the components that run
 * it. build() makes the canvas and the frame, then three pages, which the buildStage functions
 * fill while storing references in the stage components. The frame gets its pages, header texts
 * and buttons next. DebriefController comes after all of these, because its awake() starts the
 * frame, which reads those references. Texts start as placeholders or empty.
 */
#include "game/evaluation/DebriefingScene.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"
#include "game/core/StoreSampleCard.h"
#include "game/core/UiParts.h"
#include "game/evaluation/DebriefController.h"
#include "game/evaluation/DebriefingScreenController.h"
#include "game/evaluation/DebriefingStage1.h"
#include "game/evaluation/DebriefingStage2.h"
#include "game/evaluation/DebriefingStage3.h"
#include "game/evaluation/ScoreClass.h"
#include "game/evaluation/TaskController.h"
#include "game/evaluation/XPMeterRange.h"

namespace {
using uiparts::rect;
using uiparts::text;

const engine::Color kPanel{0.10f, 0.13f, 0.19f, 0.96f};
const engine::Color kCard{0.16f, 0.20f, 0.28f, 1.0f};
const engine::Color kAccent{0.25f, 0.62f, 0.95f, 1.0f};
const engine::Color kGold{0.98f, 0.80f, 0.30f, 1.0f};

// Asks the theme at each call, so the texts take the colour of the theme that is current while the
// scene is built.
engine::Color textColor() {
    return engine::UiTheme::current().text;
}

engine::Object* panel(const std::string& name, engine::Object* parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, engine::Color color = kPanel) {
    engine::Object* o = rect(name, parent, anchor, position, size);
    uiparts::image(o, color);
    return o;
}

// A page of the stage parent: page n lies n pages below the parent.
engine::Object* page(const std::string& name, engine::Object* parent, int n) {
    engine::Object* o = engine::createObject(name, parent);
    auto* r = o->addComponent<engine::RectTransform>();
    r->stretch();
    // When the stage parent has moved up by n page heights, this offset cancels out and page n
    // fills the stage area.
    r->anchoredPosition = {0.0f, -DebriefingScreenController::kPageHeight * static_cast<float>(n)};
    return o;
}

// A button under a holder object (the frame shows and hides the holder).
engine::Button* button(const std::string& name, engine::Object* parent, glm::vec2 position,
                       const std::string& label) {
    // The holder carries the position, anchored to the parent's bottom-right corner, and the
    // button is centred in it. Button and holder must stay direct child and parent, since the
    // frame finds the holder through the button's parent.
    engine::Object* holder = rect(name + "Holder", parent, {1.0f, 0.0f}, position, {220.0f, 56.0f});
    engine::Object* o = rect(name, holder, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 56.0f});
    uiparts::image(o, kAccent);
    auto* b = o->addComponent<engine::Button>();
    text("Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 56.0f}, label, 22, textColor());
    return b;
}

// Builds one score circle and returns its component with the type, circle object and value text
// already set. The type also picks the colour: red for a penalty, the accent colour for the
// others.
ScoreClass* circle(engine::Object* parent, const std::string& name, ScoreType type, float x,
                   const std::string& caption) {
    engine::Object* o = rect(name, parent, {0.5f, 0.5f}, {x, -10.0f}, {120.0f, 120.0f});
    uiparts::image(o, type == ScoreType::penalty ? engine::Color{0.75f, 0.30f, 0.28f, 1.0f} : kAccent)
        ->sprite = "Debriefing/circle";
    auto* score = o->addComponent<ScoreClass>();
    score->type = type;
    // Switching this object off hides the circle and its value but leaves the caption, which hangs
    // on the row's panel.
    score->scoreParent = o;
    score->scoreText = text("Value", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 60.0f}, "0", 34, textColor());
    // The caption under the circle, on the score row's panel.
    text("Caption", parent, {0.5f, 0.5f}, {x, -92.0f}, {140.0f, 30.0f}, caption, 18, textColor());
    return score;
}

void buildStage1(engine::Object* pageRoot, DebriefingStage1* s) {
    // The summary spans 25 to 195 pixels below the page's top and the objectives panel 25 to 435,
    // so their upper edges line up. Horizontally the summary ends at the centre line and the
    // objectives start 50 pixels right of it.
    engine::Object* summary = panel("Summary", pageRoot, {0.5f, 1.0f}, {-300.0f, -110.0f}, {600.0f, 170.0f});
    s->stage1Objects[0] = summary;
    s->journeyInfo = text("JourneyInfo", summary, {0.5f, 0.5f}, {0.0f, 0.0f}, {570.0f, 150.0f}, "", 20,
                          textColor(), engine::TextAnchor::MiddleLeft);
    engine::Object* objectives =
        panel("Objectives", pageRoot, {0.5f, 1.0f}, {330.0f, -230.0f}, {560.0f, 410.0f});
    s->stage1Objects[1] = objectives;
    text("Title", objectives, {0.5f, 1.0f}, {-80.0f, -25.0f}, {360.0f, 36.0f}, "OBJECTIVES", 24, textColor());
    s->totalTargets =
        text("TotalTargets", objectives, {0.5f, 1.0f}, {200.0f, -25.0f}, {120.0f, 36.0f}, "0/0", 24, kGold);
    engine::Object* area =
        rect("ObjectiveContentArea", objectives, {0.5f, 1.0f}, {0.0f, -90.0f}, {520.0f, 50.0f});
    s->objectiveContentArea = area;
    // A model row for the objectives list. Its picture, name, description and status mark are
    // reachable as children by name, so renaming them here affects code that looks them up.
    engine::Object* sample =
        panel("ObjectiveSample", area, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 54.0f}, kCard);
    // The objective's picture (the career screen's objective pictures, by the objective's icon) and
    // the mark of a met one.
    panel("icon", sample, {0.0f, 0.5f}, {28.0f, 0.0f}, {40.0f, 40.0f}, engine::Color{1.0f})
        ->getComponent<engine::Image>()
        ->preserveAspect = true;
    s->agendaIcon = TaskController::pictures();
    text("name", sample, {0.0f, 0.5f}, {190.0f, 10.0f}, {280.0f, 24.0f}, "", 18, textColor(),
         engine::TextAnchor::MiddleLeft);
    text("description", sample, {0.0f, 0.5f}, {190.0f, -12.0f}, {280.0f, 22.0f}, "", 14, textColor(),
         engine::TextAnchor::MiddleLeft);
    panel("status", sample, {1.0f, 0.5f}, {-28.0f, 0.0f}, {30.0f, 30.0f}, engine::Color{1.0f})
        ->getComponent<engine::Image>()
        ->sprite = "Menus/Met";
    // The model row has no texts of its own, so it stays hidden.
    sample->setActive(false);
    s->objectiveSample = sample;
    engine::Object* scores = panel("Scores", pageRoot, {0.5f, 0.0f}, {-250.0f, 150.0f}, {760.0f, 230.0f});
    s->stage1Objects[2] = scores;
    // Circles stand 150 pixels apart, the outer ones at 300 from the centre; with a radius of 60
    // they end at 360, inside the panel's half width of 380. The fifth also has type accuracy,
    // which gives it the accent colour, so its slot 4 and not its type tells it from the first.
    s->scores[0] = circle(scores, "Accuracy", ScoreType::accuracy, -300.0f, "ACCURACY");
    s->scores[1] = circle(scores, "Timeliness", ScoreType::timeliness, -150.0f, "TIMELINESS");
    s->scores[2] = circle(scores, "Penalty", ScoreType::penalty, 0.0f, "PENALTY");
    s->scores[3] = circle(scores, "Comfort", ScoreType::comfort, 150.0f, "COMFORT");
    s->scores[4] = circle(scores, "Total", ScoreType::accuracy, 300.0f, "TOTAL");
}

void buildStage2(engine::Object* pageRoot, DebriefingStage2* s) {
    engine::Object* box = panel("Rewards", pageRoot, {0.5f, 0.5f}, {0.0f, 20.0f}, {900.0f, 480.0f});
    // The order of the add() calls is the order in stage2Objects: the title at 0, the four reward
    // rows at 1 to 4, the meter at 5. Moving a call changes these indexes.
    auto add = [&](engine::Object* o) { s->stage2Objects.emplace_back(o); };
    // Makes a reward row with its label at the left and its number at the right. `value` is a
    // reference to the stage's own member, so the assignment below is what connects the row to the
    // stage.
    auto row = [&](const std::string& label, float y, engine::Ref<engine::Text>& value) {
        engine::Object* r = rect(label, box, {0.5f, 1.0f}, {0.0f, y}, {800.0f, 40.0f});
        text("Label", r, {0.0f, 0.5f}, {200.0f, 0.0f}, {400.0f, 40.0f}, label, 22, textColor(),
             engine::TextAnchor::MiddleLeft);
        value = text("Value", r, {1.0f, 0.5f}, {-100.0f, 0.0f}, {200.0f, 40.0f}, "0", 26, kGold,
                     engine::TextAnchor::MiddleRight);
        add(r);
    };
    text("Title", box, {0.5f, 1.0f}, {0.0f, -35.0f}, {800.0f, 44.0f}, "EXPERIENCE AND REWARDS", 28,
         textColor());
    // text() returns the text component, so the object itself is fetched from the box by its name.
    add(box->child("Title"));
    row("EXPERIENCE GAINED", -90.0f, s->totalXPGained);
    row("GEMS FOR FINISHING", -140.0f, s->finishgems);
    row("LEVEL-UPS", -190.0f, s->levelUp);
    row("GEMS EARNED", -240.0f, s->totalgem);
    // The bar is 640 wide in an 800 wide meter and so starts 80 from the left; the level number
    // spans 5 to 75, which leaves a gap of 5. The right side mirrors this.
    engine::Object* meter = rect("Meter", box, {0.5f, 0.0f}, {0.0f, 150.0f}, {800.0f, 110.0f});
    add(meter);
    s->currentDriverLevel =
        text("CurrentLevel", meter, {0.0f, 0.5f}, {40.0f, 0.0f}, {70.0f, 70.0f}, "1", 30, kGold);
    s->nextDriverLevel =
        text("NextLevel", meter, {1.0f, 0.5f}, {-40.0f, 0.0f}, {70.0f, 70.0f}, "2", 30, kGold);
    panel("BarBack", meter, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 26.0f}, engine::UiTheme::current().barBack);
    // The fill has the same place and size as its background, so a full bar covers it exactly.
    engine::Object* fill = rect("Bar", meter, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 26.0f});
    s->progressBar = uiparts::image(fill, engine::UiTheme::current().barFill);
    s->progressValue =
        text("Progress", meter, {0.5f, 0.0f}, {0.0f, 12.0f}, {400.0f, 26.0f}, "", 18, textColor());
    // Fills the list up with empty references, so that an index below kElements exists even where
    // no object was added. Whoever reads the list has to expect empty entries.
    while (s->stage2Objects.size() < static_cast<std::size_t>(DebriefingStage2::kElements))
        s->stage2Objects.emplace_back();
}

void buildStage3(engine::Object* pageRoot, DebriefingStage3* s) {
    text("Title", pageRoot, {0.5f, 1.0f}, {0.0f, -60.0f}, {800.0f, 44.0f}, "PERMITS TO TAKE NEXT", 28,
         textColor());
    engine::Object* area = rect("UpsContentArea", pageRoot, {0.5f, 0.5f}, {0.0f, 20.0f}, {1200.0f, 260.0f});
    s->upsContentArea = area;
    // A model permit card. Its parts are handed to StoreSampleCard as references, so the object
    // names here can change as long as these assignments stay.
    engine::Object* o = panel("PermitCard", area, {0.5f, 0.5f}, {0.0f, 0.0f}, {180.0f, 240.0f}, kCard);
    auto* card = o->addComponent<StoreSampleCard>();
    card->icon = uiparts::image(rect("Icon", o, {0.5f, 1.0f}, {0.0f, -60.0f}, {90.0f, 90.0f}), kAccent);
    card->value = text("Value", o, {0.5f, 0.5f}, {0.0f, -5.0f}, {170.0f, 40.0f}, "", 16, textColor());
    card->category = text("Category", o, {0.5f, 0.5f}, {0.0f, -40.0f}, {170.0f, 24.0f}, "", 14, kGold);
    engine::Object* buy = rect("Buy", o, {0.5f, 0.0f}, {0.0f, 30.0f}, {150.0f, 40.0f});
    uiparts::image(buy, kAccent);
    card->button = buy->addComponent<engine::Button>();
    // Moved 10 pixels right to make room for the currency picture: the picture spans 10 to 34 of
    // the 150 wide button, and the price starts at 75 + 10 - 50 = 35.
    card->price = text("Price", buy, {0.5f, 0.5f}, {10.0f, 0.0f}, {100.0f, 36.0f}, "", 20, textColor());
    card->currency =
        uiparts::image(rect("Currency", buy, {0.0f, 0.5f}, {22.0f, 0.0f}, {24.0f, 24.0f}), kGold);
    engine::Object* claim = panel("Claim", o, {1.0f, 1.0f}, {-18.0f, -18.0f}, {24.0f, 24.0f}, kGold);
    card->claim = claim;
    o->setActive(false);
    s->upcomingPermitSample = card;
    // The credits picture has index 0 and the gems picture index 1; swapping them would change
    // what an index shows.
    s->currencyIcon = {"Debriefing/credits", "Debriefing/gems"};
}
}  // namespace

void DebriefingScene::build(engine::World& world) {
    engine::Object* root = uiparts::canvas("DebriefingCanvas", nullptr, 10);
    // Far larger than the 1280 x 720 container, so the backdrop also covers screen area outside
    // it.
    panel("Background", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {4000.0f, 4000.0f}, {0.05f, 0.07f, 0.10f, 1.0f});
    engine::Object* container = rect("Container", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    // Anchor and pivot both sit at the bottom edge, so the area fills the container from 0 to 640
    // and leaves the top 80 pixels to the header.
    engine::Object* stageArea =
        rect("StageArea", container, {0.5f, 0.0f}, {0.0f, 0.0f}, {1280.0f, 640.0f}, {0.5f, 0.0f});
    engine::Object* stages = engine::createObject("StageParent", stageArea);
    stages->addComponent<engine::RectTransform>()->stretch();

    // DebriefController::awake() looks the frame up by this name, so the two must stay equal.
    engine::Object* frameObject = world.createObject("Debriefing", container);
    auto* frame = frameObject->addComponent<DebriefingScreenController>();
    auto* s1 = page("Stage1", stages, 0)->addComponent<DebriefingStage1>();
    auto* s2 = page("Stage2", stages, 1)->addComponent<DebriefingStage2>();
    auto* s3 = page("Stage3", stages, 2)->addComponent<DebriefingStage3>();
    buildStage1(&s1->object(), s1);
    buildStage2(&s2->object(), s2);
    buildStage3(&s3->object(), s3);
    // ShowSubScreen() uses the stage's enum value as index into this list, so the order here
    // decides which page opens.
    frame->SubMenuScreens = {engine::Ref<ScreenType>(s1), engine::Ref<ScreenType>(s2),
                             engine::Ref<ScreenType>(s3)};
    frame->stageParentGO = stages;
    frame->container = container;

    engine::Object* header = panel("Header", container, {0.5f, 1.0f}, {0.0f, -40.0f}, {1280.0f, 80.0f});
    engine::Object* icon = rect("ResultIcon", header, {0.0f, 0.5f}, {50.0f, 0.0f}, {56.0f, 56.0f});
    frame->resultIcon = uiparts::image(icon, engine::colors::white);
    // Initialize() takes index 0 for a completed trip and index 1 for a failed one.
    frame->resultIcons = {"Debriefing/completed", "Debriefing/failed"};
    frame->resultText = text("ResultText", header, {0.0f, 0.5f}, {280.0f, 0.0f}, {360.0f, 60.0f}, "", 32,
                             textColor(), engine::TextAnchor::MiddleLeft);
    // Places a label 14 pixels above the header's middle and its number 14 below, and returns the
    // number's text for the frame to keep.
    auto counter = [&](const std::string& label, float x) {
        text(label + "Label", header, {1.0f, 0.5f}, {x, 14.0f}, {160.0f, 24.0f}, label, 16, textColor());
        return text(label + "Value", header, {1.0f, 0.5f}, {x, -14.0f}, {160.0f, 30.0f}, "0", 26, kGold);
    };
    frame->driverLevel = counter("LEVEL", -520.0f);
    frame->totalCredits = counter("CREDITS", -340.0f);
    frame->gemLevel = counter("GEMS", -160.0f);
    // Both buttons share one position, because showNext() shows one and hides the other.
    frame->NextB = button("Next", container, {-140.0f, 50.0f}, "NEXT");
    frame->MainMenuB = button("MainMenu", container, {-140.0f, 50.0f}, "MAIN MENU");
    // Created once the frame's references are set: awake() runs Initialize(), which would skip any
    // header text or button that was still empty.
    world.createObject("DebriefController")->addComponent<DebriefController>();
    // Developer builds: a meter to try out with key M.
    if (world.developer()) {
        engine::Object* o = rect("XPMeterRange", container, {0.0f, 0.0f}, {160.0f, 40.0f}, {300.0f, 60.0f});
        auto* meter = o->addComponent<XPMeterRange>();
        meter->driverLevelText =
            text("Level", o, {0.5f, 1.0f}, {0.0f, -12.0f}, {300.0f, 24.0f}, "", 16, textColor());
        meter->text = text("Text", o, {0.5f, 0.0f}, {0.0f, 12.0f}, {300.0f, 24.0f}, "", 16, kGold);
    }
}
