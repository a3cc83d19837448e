/*
 * Draws the card of the permit named by PermitController::currentPermitID and decides what its one
 * action button does. RefreshPermitSquare is the hub: it collects the prerequisites, clears the
 * button, and lets offerUnlock or offerContent put a new handler on it. A purchase, a finished
 * download or a deletion leads back to it, so the card is redrawn from the new state. Two lists
 * are shared with other code: the manager's dependentList, which shop and card both overwrite, and
 * the installer's assetList, which offerContent must fill before download can use it.
 */
#include "game/menus/PermitSquareController.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TextCase.h"
#include "game/content/AdScript.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/AssetInstaller.h"
#include "game/content/DownloadInstance.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/RouteClass.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(PermitSquareController)

namespace {
void showObject(engine::Component* c, bool shown) {
    if (c) c->object().setActive(shown);
}
void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.get()) x->text = text;
}
// A requirement tick: [5] met (green) or [6] not met (red).
void setTick(engine::Image* tick, const std::vector<std::string>& symbols, bool met) {
    if (!tick) return;
    const std::size_t i = met ? 5 : 6;
    tick->sprite = i < symbols.size() ? symbols[i] : std::string();
    tick->color = met ? engine::Color{0.3f, 0.85f, 0.35f, 1.0f} : engine::Color{0.85f, 0.2f, 0.2f, 1.0f};
}
const std::string& symbolOf(const std::vector<std::string>& symbols, std::size_t i) {
    // A static empty string, because the function returns a reference that must outlive the call.
    // A negative number cast to std::size_t is huge and ends here too.
    static const std::string none;
    return i < symbols.size() ? symbols[i] : none;
}
// Null for want of a catalogue as well as for an id it does not hold; callers pass over such ids.
AssetBundleClass* entryOf(int id) {
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    return catalogue ? catalogue->GetAssetFromID(id) : nullptr;
}
bool available(const AssetBundleClass& entry) {
    // Built-in content is settled by its state, without a look at the store or the file.
    if (entry.downloadState == DownloadState::built_in) return true;
    const AssetBundleDownload* store = MainController::assetBundleDownload.get();
    return store ? store->checkIfLocal(entry)
                 : AssetBundleDownload::checkFile(entry) == CheckResult::downloaded;
}
void toast(const std::string& text) {
    engine::log::debug("permit card: " + text);
    if (GooglePlayService* g = MainController::googlePlayService.get()) g->MessageToast(text);
}
const char* categoryName(PermitCategory c) {
    // Indexed by the numeric value of PermitCategory, so the order must follow the enum; a value
    // past the end gives an empty text.
    static const char* names[] = {"FEATURE", "DRIVING", "LOCO", "PAYLOAD", "LOCATION", "CAMERA"};
    const auto i = static_cast<std::size_t>(c);
    return i < 6 ? names[i] : "";
}
}  // namespace

// An id without a catalogue entry is passed over, so a permit that names no content, or just
// unknown ids, has nothing missing and counts as usable.
bool PermitSquareController::missingPackages(const Permit& p) {
    for (int id : p.assetBundleId)
        if (const AssetBundleClass* e = entryOf(id); e && !available(*e)) return true;
    return false;
}

// Rounds to two decimals and drops trailing zeros and a bare point: 12.5 gives "12.50", then
// "12.5", and 100 gives "100.00", then "100". The stripping stops at the point, so the zeros of
// 100 survive.
std::string PermitSquareController::plainNumber(double v) {
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so it is set to nearest for the one call and
    // then put back. Ties go to the even digit: 0.125 becomes 12.5, then 12, and prints as 0.12.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(v * 100.0) / 100.0;
    std::fesetround(mode);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", rounded);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 rounds to minus zero and would otherwise show as "-0".
    return s == "-0" ? "0" : s;
}

// The cast cuts the fraction off: 99.9 shows as 99%, in line with the end test in downloadStatus.
std::string PermitSquareController::percentText(float percentage) {
    return std::to_string(static_cast<int>(percentage)) + "%";
}

std::string PermitSquareController::sizeText(float percentage, float sizeMb) {
    return plainNumber(static_cast<double>(percentage) / 100.0 * sizeMb) + " MB /" + plainNumber(sizeMb) +
           " MB";
}

void PermitSquareController::start() {
    // A routine is used because the permit manager may not exist yet when the card starts; it
    // looks again each frame and then subscribes.
    startRoutine(waitForPermits(), "PermitSquareController.waitForPermits");
}

engine::Routine PermitSquareController::waitForPermits() {
    while (!MainController::permitController) co_await engine::nextFrame();
    purchaseSub_ =
        MainController::permitController->purchaseCompleted.subscribe(this, [this] { PurchaseCompleted(); });
}

// The handler holds a pointer to this card, so it has to leave the manager's event before the card
// is gone. The manager may already have gone itself.
void PermitSquareController::onDestroy() {
    if (PermitController* permits = MainController::permitController.get())
        permits->purchaseCompleted.unsubscribe(purchaseSub_);
}

PermitScreenController* PermitSquareController::shop() const {
    return cpsController.get();
}

void PermitSquareController::hide() {
    object().setActive(false);
}

// Entry 0 is the permit itself, followed by whatever CheckDependency adds for its direct
// prerequisites. A size above 1 therefore means that something was collected. With no permit or no
// manager the old list stays.
void PermitSquareController::CheckTotalDependency(Permit* p) {
    PermitController* permits = MainController::permitController.get();
    if (!p || !permits) return;
    permits->dependentList = {p};
    for (const auto& d : p->dependency)
        if (Permit* q = d.get()) permits->CheckDependency(*q);
}

void PermitSquareController::setAction(int symbol, const std::string& label) {
    PermitButtonData* button = next.get();
    if (!button) return;
    if (engine::Image* icon = button->icon.get())
        icon->sprite = symbolOf(buttonSymbol, static_cast<std::size_t>(symbol));
    setText(button->name, label);
}

void PermitSquareController::RefreshPermitSquare(bool ispurchase) {
    PermitController* permits = MainController::permitController.get();
    PermitScreenController* screen = shop();
    Permit* p = permits ? permits->GetPermit(PermitController::currentPermitID) : nullptr;
    // With no such permit or no shop the card disappears; the next successful refresh switches it
    // on again.
    if (!p || !screen) {
        hide();
        return;
    }
    object().setActive(true);
    // initiateSequence reads the permit from the shop, so it is set before the offers below.
    screen->currentPermit = p;
    permits->dependentList.clear();
    // offerUnlock tests the size of dependentList, so the list must be collected for this permit
    // first.
    CheckTotalDependency(p);
    showRequirements(*p);
    // Drops the permit an earlier card may have offered a video for; offerUnlock sets the id again
    // if the offer applies here.
    if (AdScript* ads = MainController::adObject.get()) ads->permitId = 0;
    clearAction();
    // Written before the switch, so a purchase goes straight to the content offer. In state none
    // no offer follows and the button stays hidden, as clearAction left it.
    if (ispurchase) p->state = PermitState::purchased;
    switch (p->state) {
        case PermitState::dependent:
        case PermitState::unlocked:
            offerUnlock(*p, *permits);
            break;
        case PermitState::purchased:
            offerContent(*p);
            break;
        case PermitState::none:
            break;
    }
    CheckStatus(*p);
    // Must follow the offers, because it clears dependentList and fills it anew while redrawing
    // the grid marks.
    screen->PermitStatus(screen->currentPermitButton, screen->permitButtons);
}

void PermitSquareController::showRequirements(const Permit& p) {
    const PlayerData* d = MainController::playerdata.get();
    // Without player data the level counts as 0, so only a requirement of 0 or less is ticked.
    const int level = d ? d->driverLevel : 0;
    if (engine::Image* image = permitImage.get()) image->sprite = p.icon;
    setText(permitName, p.object().name);
    if (PermitCardInfo* card = driver_Level.get()) {
        setText(card->value, std::to_string(p.minimumDriverLevel));
        setTick(card->tick.get(), buttonSymbol, level >= p.minimumDriverLevel);
    }
}

engine::Button* PermitSquareController::actionButton() const {
    PermitButtonData* action = next.get();
    return action ? action->button.get() : nullptr;
}

void PermitSquareController::clearAction() {
    PermitButtonData* action = next.get();
    showObject(action, false);
    UIManager::show(stateDownloading, false);
    if (SequenceCard* seq = sequenceCard.get()) UIManager::show(seq->container, false);
    if (action) showObject(action->value.get(), false);
    UIManager::show(freebie, false);
    // The offers subscribe a handler at each refresh. Without this clear, a click would also run
    // the handlers of permits shown earlier.
    if (engine::Button* button = actionButton()) button->onClick.clear();
}

void PermitSquareController::offerUnlock(Permit& p, PermitController& permits) {
    PermitButtonData* action = next.get();
    engine::Button* button = actionButton();
    engine::Image* buttonImage = button ? button->getComponent<engine::Image>() : nullptr;
    const PlayerData* d = MainController::playerdata.get();
    const int level = d ? d->driverLevel : 0;
    showObject(action, true);
    if (buttonImage) buttonImage->color = kGreen;
    // Needs the manager's dependency check, player data, enough gems and the level, all together.
    // Enough means at least the price: 20 gems are enough for a price of 20.
    const bool ready =
        permits.PermitDependency(p) && d && p.gems <= d->availableGems && p.minimumDriverLevel <= level;
    // In these categories a permit of 0 gems gets the free notice even before it is ready. A
    // Camera permit for level 5 shows the notice with "5" to a level 2 player, while a Location
    // permit in the same position goes on to the video or Locked branch.
    const bool freeCategory =
        p.permitCategory != PermitCategory::Location && p.permitCategory != PermitCategory::Loco;
    if (ready && p.gems > 0) {
        setAction(1, "Unlock");
        if (action) {
            showObject(action->value.get(), true);
            setText(action->value, std::to_string(p.gems) + " GEMS");
        }
        // The handler keeps a plain pointer, so the permit must exist until the next refresh
        // clears the handler.
        Permit* target = &p;
        if (button) button->onClick.subscribe(this, [this, target] { purchaseFunc(*target); });
    } else if (ready || (freeCategory && p.gems == 0)) {
        // Free at its level: the notice instead of an action.
        UIManager::show(freebie, true);
        setText(value, std::to_string(p.minimumDriverLevel));
        showObject(action, false);
    } else if (d && d->isRewardAds) {
        setAction(8, "Watch Ad to unlock");
        if (AdScript* ads = MainController::adObject.get()) {
            // grantVideoReward reads this id after the video, so it is stored when the offer is
            // drawn. The loading also starts now, and the click merely shows the video.
            ads->permitId = p.permitId;
            ads->LoadRewardsAds();
        }
        if (button)
            button->onClick.subscribe(this, [] {
                if (AdScript* ads = MainController::adObject.get()) ads->ShowRewardsAds();
            });
    } else {
        // Neither for gems nor by a video: the requirement rows show what is missing.
        setAction(7, "Locked");
        if (buttonImage) buttonImage->color = kRed;
    }
    // Overrules the branch taken above. A Location permit for 20 gems that was just given an
    // Unlock button becomes Locked as soon as one prerequisite was collected, and the handler
    // subscribed above has to be removed with it.
    if (p.permitCategory == PermitCategory::Location && permits.dependentList.size() > 1) {
        showObject(action, true);
        setAction(7, "Locked");
        if (button) button->onClick.clear();
        if (buttonImage) buttonImage->color = kRed;
        if (action) setText(action->value, "");
    }
}

void PermitSquareController::offerContent(Permit& p) {
    PermitButtonData* action = next.get();
    engine::Button* button = actionButton();
    engine::Image* buttonImage = button ? button->getComponent<engine::Image>() : nullptr;
    UIManager::show(freebie, false);
    showObject(action, true);
    if (action) showObject(action->value.get(), true);
    initiateSequence();
    // With nothing missing the card goes on to the delete offer, and the installer's list is left
    // alone.
    if (!missingPackages(p)) {
        StatusUpdate(p);
        return;
    }
    AssetInstaller* queue = MainController::assetInstaller.get();
    // The list is rebuilt from this permit's missing packages alone, and download later installs
    // whatever it holds. For that reason selection is refused while the queue is busy.
    if (queue) queue->assetList.clear();
    double size = 0.0;
    for (int id : p.assetBundleId) {
        AssetBundleClass* e = entryOf(id);
        if (!e) {
            engine::log::debug("permit card: " + p.name + " names content " + std::to_string(id) +
                               ", which the catalogue does not hold; skipped");
            continue;
        }
        if (available(*e)) continue;
        if (queue) queue->assetList.push_back(e);
        // Counts the missing packages only: of 10, 20.5 and 5 MB with the first one present, the
        // button shows "25.5 MB".
        size += e->file_size;
    }
    if (buttonImage) buttonImage->color = kGreen;
    setAction(2, "Download");
    if (action) setText(action->value, plainNumber(size) + " MB");
    if (button) button->onClick.subscribe(this, [this] { download(); });
}

void PermitSquareController::CheckStatus(const Permit& p) {
    PermitCardInfo* card = gemRequired.get();
    if (!card) return;
    // The row starts hidden and not met, so a permit without a gem price shows no row and an
    // absent manager leaves the red tick.
    card->object().setActive(false);
    setTick(card->tick.get(), buttonSymbol, false);
    if (p.gems <= 0) return;
    card->object().setActive(true);
    setText(card->value, std::to_string(p.gems));
    const PermitController* permits = MainController::permitController.get();
    if (permits && permits->PurchasePossibility(p)) setTick(card->tick.get(), buttonSymbol, true);
}

// Takes the permit from the shop's currentPermit, which RefreshPermitSquare has set by then.
void PermitSquareController::initiateSequence() {
    SequenceCard* seq = sequenceCard.get();
    PermitScreenController* screen = shop();
    Permit* p = screen ? screen->currentPermit.get() : nullptr;
    if (!seq || !p) return;
    if (engine::Image* icon = seq->icon.get()) icon->sprite = p->icon;
    setText(seq->Name, p->object().name);
    setText(seq->Category, categoryName(p->permitCategory));
    seq->object().setActive(true);
    UIManager::show(seq->container, true);
}

void PermitSquareController::StatusUpdate(Permit& p) {
    PermitButtonData* action = next.get();
    if (!action) return;
    // A permit without content has nothing to delete, so it gets no button.
    if (p.assetBundleId.empty()) {
        showObject(action, false);
        return;
    }
    showObject(action, true);
    double size = 0.0;
    // Entries not on the device add nothing, so the figure is the space the present packages take.
    for (int id : p.assetBundleId)
        if (const AssetBundleClass* e = entryOf(id); e && e->isOnDevice()) size += e->file_size;
    setAction(3, "Delete");
    setText(action->value, plainNumber(size) + " MB");
    if (engine::Button* button = action->button.get()) {
        button->onClick.clear();
        // The handler keeps a Ref and tests it at the click, so it does nothing if no permit is
        // behind it any more.
        engine::Ref<Permit> held(&p);
        button->onClick.subscribe(this, [this, held] {
            if (Permit* q = held.get()) DeleteAsset(*q);
        });
    }
    // Has the last word: it hides the button again after the label and the handler were set.
    if (p.getBundleAvailablility()) showObject(action, false);
}

void PermitSquareController::DeleteAsset(Permit& p) {
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    for (int id : p.assetBundleId)
        if (const AssetBundleClass* e = entryOf(id); e && catalogue) catalogue->deleteIndividualAssets(*e);
    engine::log::debug("permit card: the content of " + p.name + " is deleted");
    // The permit stays purchased, so the refresh offers the download again for packages that are
    // now missing.
    RefreshPermitSquare(false);
}

void PermitSquareController::purchaseFunc(Permit& p) {
    PermitController* permits = MainController::permitController.get();
    const PlayerData* d = MainController::playerdata.get();
    if (!permits || !d) return;
    const bool canPay = permits->PurchasePossibility(p);
    const bool levelShort = p.minimumDriverLevel > d->driverLevel;
    // The list is the one the last PermitStatus call left for the selected permit; more than one
    // entry blocks the purchase.
    if (levelShort || !canPay || permits->dependentList.size() > 1) {
        // One message is chosen even if several conditions fail. A lack of gems comes first; with
        // enough gems the level is named before the prerequisites.
        if (canPay)
            toast(levelShort ? "You do not have required driver level."
                             : "Unlock all required permits first.");
        else
            toast(p.gems != 0 ? "You do not have enough gems." : "You do not have enough coins.");
        return;
    }
    permits->PurchasePermit(p);
    engine::log::debug("permit card: " + p.name + " bought for " + std::to_string(p.gems) + " gems");
    MainController::AnalyticsScreen("Gems", p.name);
}

void PermitSquareController::PurchaseCompleted() {
    PermitScreenController* screen = shop();
    // A purchase completed while the shop is not showing leaves the card alone.
    if (!PermitScreenController::ispermit || !screen) return;
    // Selecting the same button again redraws the card, the prerequisites and the marks. The grid
    // is not rebuilt, so the permit keeps its place until the category is next opened.
    screen->PermitButtonClicked(screen->currentPermitButton, false);
    if (SequenceCard* seq = sequenceCard.get())
        if (engine::AudioSource* audio = seq->_audio.get(); audio && !audio->isPlaying()) audio->play();
}

void PermitSquareController::download() {
    AssetInstaller* queue = MainController::assetInstaller.get();
    // A second click during a download is refused, so the running queue is not started twice.
    if (!queue || queue->downloading()) return;
    if (PermitButtonData* action = next.get()) showObject(action, false);
    UIManager::show(stateDownloading, true);
    // The name shown is that of the last entry in the list, as in downloadStatus.
    if (!queue->assetList.empty())
        if (const AssetBundleClass* last = queue->assetList.back().get())
            setText(downloadassetCount, downloadAssetsName(*last));
    queue->Install_Asset();
}

// A route gives the name of its RouteClass. Other content, or a route without that component,
// gives the name of the permit it belongs to, and failing that its own asset name.
std::string PermitSquareController::downloadAssetsName(const AssetBundleClass& assets) const {
    if (assets.assetType == AssetBundleType::route)
        if (const auto* route = assets.getComponent<RouteClass>()) return route->name;
    const PermitController* permits = MainController::permitController.get();
    const Permit* p = permits ? permits->GetPermit(assets.PermitId) : nullptr;
    return p ? p->name : assets.asset_name;
}

// Paints the shared percentage once per frame until it reaches 100, then moves the label on or
// redraws the card.
engine::Routine PermitSquareController::downloadStatus() {
    bool first = true;
    for (;;) {
        const float percentage = DownloadInstance::percentage;
        // The first pass paints nothing. If the percentage already stands at 100 the loop ends
        // there, and the bar is left untouched.
        if (!first) {
            const AssetInstaller* queue = MainController::assetInstaller.get();
            const AssetBundleClass* entry = queue ? queue->assets.get() : nullptr;
            if (engine::Image* bar = downloadProgressBar.get()) bar->setFillAmount(percentage / 100.0f);
            setText(downloadPercent, percentText(percentage));
            if (entry) setText(downloadSize, sizeText(percentage, entry->file_size));
        }
        first = false;
        // The whole number is compared, so 99.9 still counts as running.
        if (static_cast<int>(percentage) >= 100) break;
        co_await engine::nextFrame();
    }
    const AssetInstaller* queue = MainController::assetInstaller.get();
    // While entries remain, just the label changes. A full refresh here could empty and refill the
    // list the installer still has to work through, so it waits until the list is empty.
    if (queue && !queue->assetList.empty()) {
        if (const AssetBundleClass* last = queue->assetList.back().get())
            setText(downloadassetCount, downloadAssetsName(*last));
    } else {
        RefreshPermitSquare(false);
    }
}

void PermitSquareController::destroyDependencyButtons() {
    for (const auto& b : dependentPermitB)
        if (PermitButtonData* button = b.get()) button->object().destroy();
    dependentPermitB.clear();
}

void PermitSquareController::arrangeDependencyPermits() {
    // The old buttons go first, so the row is empty even if one of the tests below ends the
    // method.
    destroyDependencyButtons();
    PermitController* permits = MainController::permitController.get();
    PermitScreenController* screen = shop();
    PermitButtonData* templ = sample.get();
    engine::Object* area = contentAreaDependency.get();
    if (!permits || !screen || !templ || !area) return;
    CheckTotalDependency(screen->currentPermit.get());
    // A copy, so that dropping entry 0, the permit itself, leaves the manager's list whole. From
    // P, A, B the row keeps A, B and shows B, then A.
    std::vector<Permit*> prerequisites = permits->dependentList;
    if (!prerequisites.empty()) prerequisites.erase(prerequisites.begin());
    // The last one collected is shown first.
    for (auto it = prerequisites.rbegin(); it != prerequisites.rend(); ++it) {
        Permit* q = *it;
        engine::Object* copy = world().instantiate(templ->object(), area);
        copy->setActive(true);
        copy->name = q->object().name;
        auto* button = copy->getComponent<PermitButtonData>();
        dependentPermitB.push_back(button);
        button->permit = q;
        if (engine::Image* icon = button->icon.get()) icon->sprite = q->icon;
        setText(button->name, q->object().name);
        if (engine::Image* status = button->status.get()) {
            const std::size_t mark = q->state == PermitState::purchased ? 4 : 5;
            if (mark < screen->statusStates.size()) status->sprite = screen->statusStates[mark];
        }
        if (engine::Button* b = button->button.get()) {
            // The handler carries plain numbers because Redirect selects another permit, which
            // destroys and rebuilds this very row.
            const int category = static_cast<int>(q->permitCategory), id = q->permitId;
            b->onClick.clear();
            b->onClick.subscribe(this, [this, category, id] { Redirect(category, id); });
        }
    }
}

void PermitSquareController::Redirect(int _category, int _permit) {
    PermitScreenController* screen = shop();
    if (!screen) return;
    // buttonOf searches just the current grid, so the category has to change first. That call
    // already selects the category's remembered permit, and it stays selected if the wanted one is
    // not listed.
    screen->ChangePermitCategory(_category);
    if (const int k = screen->buttonOf(_permit); k >= 0) screen->PermitButtonClicked(k, true);
}
