/*
 * Builds support and crash mails as mailto links and shows short notices to the player. A report
 * starts from the device facts and, for a crash, Game::gameData and MainController::playerdata;
 * these become a plain-text body, which mailLink percent-encodes and openLink passes on. Two
 * static values steer this: exceptionFlag holds back handleException but not direct SendEmail
 * calls, and currentScreenName supplies the screen line. Links and notices both need a current
 * World: without one a link is only logged and a notice is dropped.
 */
#include "game/core/FeatureManager.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/Url.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"

ENGINE_REGISTER_COMPONENT(FeatureManager)

bool FeatureManager::exceptionFlag = true;
std::function<std::string()> FeatureManager::currentScreenName;

namespace {

// The device facts; all empty when no world (and so no device) exists yet.
struct Facts {
    std::string version, model, os, graphicsName, graphicsMemory, systemMemory, processor, screen;
};

// Facts are copied one by one, so if a read throws, those already copied stay and the rest are
// empty; the mail still goes out with what was gathered.
Facts readFacts() {
    Facts f;
    if (!engine::World::currentOrNull()) return f;
    try {
        const engine::DeviceFacts& d = engine::Device::current().facts();
        f.version = d.appVersion;
        f.model = d.model;
        f.os = d.operatingSystem;
        f.graphicsName = d.graphicsDeviceName;
        f.graphicsMemory = std::to_string(d.graphicsMemoryMB);
        f.systemMemory = std::to_string(d.systemMemoryMB);
        f.processor = d.processorType;
        f.screen = std::to_string(d.screenWidth) + " x " + std::to_string(d.screenHeight) + " @ " +
                   std::to_string(d.refreshRate) + "Hz";
    } catch (const std::exception& e) {
        engine::log::debug(std::string("device facts unavailable: ") + e.what());
    }
    return f;
}

void openLink(const std::string& link) {
    if (!engine::World::currentOrNull()) {
        engine::log::debug("no world to open the mail link: " + link);
        return;
    }
    engine::Url::current().openURL(link);
}

}  // namespace

std::string FeatureManager::MyEscapeURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed; without the cast a UTF-8 byte of 0x80 or above could turn
        // negative and index outside the hex table.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            // The high four bits give the first digit and the low four the second: a newline,
            // 0x0A, becomes "%0A", and "é", the bytes C3 A9, becomes "%C3%A9".
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// Subject and body are encoded separately, after which the literal "?subject=" and "&body=" are
// the only separators; a raw "&" or "#" in a stack trace would otherwise cut the body short.
std::string FeatureManager::mailLink(std::string_view subject, std::string_view body) {
    return std::string("mailto:") + supportAddress + "?subject=" + MyEscapeURL(subject) +
           "&body=" + MyEscapeURL(body);
}

std::string FeatureManager::deviceFactsBody(bool withScreen) {
    const Facts f = readFacts();
    std::string body = "Game Version: " + f.version;
    if (withScreen) body += "\nScreen Resoution: " + f.screen;
    body += "\nDevice Model: " + f.model;
    body += "\nDevice OS: " + f.os;
    body += "\nGraphics Device Name: " + f.graphicsName;
    body += "\nGraphics Memory Size: " + f.graphicsMemory;
    body += "\nSystem Memory Size: " + f.systemMemory;
    body += "\nProcessor Type: " + f.processor;
    return body;
}

std::string FeatureManager::crashReportBody(const std::string& exceptionText) {
    std::string coach, engineId, starting, ending, payload;
    // The ids become text only when a record exists, so an empty value in the mail means no
    // record, while "0" is a real stored value.
    if (const GameData* g = Game::gameData.get()) {
        coach = std::to_string(g->coach_id);
        engineId = std::to_string(g->engine_id);
        starting = std::to_string(g->starting_station);
        ending = std::to_string(g->ending_station);
        payload = std::to_string(g->payloadId);
    }
    std::string credits, gems, level;
    if (const PlayerData* p = MainController::playerdata.get()) {
        credits = std::to_string(p->availableCredits);
        gems = std::to_string(p->availableGems);
        level = std::to_string(p->driverLevel);
    }
    std::string screen;
    // Calling an empty std::function throws, so an unset source is skipped here and the screen
    // line stays blank.
    if (currentScreenName) {
        try {
            screen = currentScreenName();
        } catch (const std::exception&) {
            screen.clear();  // the menu is gone or half made: written empty
        }
    }

    std::string body = deviceFactsBody(true);
    body += "\n\n\n\n\n\nException: " + exceptionText;
    body += "\n\n\n\n\n\nPlayer Setting Info: ";
    body += "\n\n\n\n\n\nGame Setting Info: ";
    body += "\n\nCoachId :" + coach;
    body += "\n\nEngineId : " + engineId;
    body += "\n\nRouteIdStarting : " + starting;
    body += "\n\nRouteIdEnding : " + ending;
    body += "\n\nPayLoad :" + payload;
    body += "\n\n credits :" + credits;
    body += "\n\n gems :" + gems;
    body += "\n\n current Screen :" + screen;
    body += "\n\n DriverLevel :" + level;
    return body;
}

// Callers are often already handling an exception, so a standard exception raised while building
// or opening the mail is logged here and goes no further.
void FeatureManager::SendEmail(const std::string& exceptionText) {
    try {
        openLink(mailLink(crashSubject, crashReportBody(exceptionText)));
    } catch (const std::exception& e) {
        engine::log::error(std::string("cannot open the crash-report mail: ") + e.what());
    }
}

void FeatureManager::SendEmail(int kind) {
    try {
        if (kind == 1) {
            const Facts f = readFacts();
            const std::string body = "Game Version: " + f.version + "\nDevice Model: " + f.model +
                                     "\nDevice OS: " + f.os + "\n\n\n\n\n\n";
            openLink(mailLink(suggestionSubject, body));
        } else if (kind == 2) {
            openLink(mailLink(issueSubject, deviceFactsBody(false) + "\n\n\n\n\n\n"));
        } else {
            // Empty texts still pass through mailLink, so the link ends in "?subject=&body=".
            openLink(mailLink("", ""));
        }
    } catch (const std::exception& e) {
        engine::log::error(std::string("cannot open the support mail: ") + e.what());
    }
}

void FeatureManager::handleException(const std::string& stackTrace) {
    // True means closed: the trace is dropped here without even a log entry.
    if (exceptionFlag) return;
    SendEmail(stackTrace);
}

void FeatureManager::showToast(const std::string& message) {
    if (!engine::World::currentOrNull()) return;
    if (GooglePlayService* service = MainController::googlePlayService.get()) service->MessageToast(message);
}

void FeatureManager::showMessage(const std::string&, const std::string& message) {
    showToast(message);
}

void FeatureManager::reset() {
    exceptionFlag = true;
    // Assigning nullptr also releases whatever the stored callable had captured.
    currentScreenName = nullptr;
}
