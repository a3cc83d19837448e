#pragma once
// Crash reports and support mails, the per-frame failure gate and the player notices.
//
// Start-up, loading and menu entry points pass an exception's text to SendEmail, which opens a
// pre-filled mail to the support address. Per-frame code passes stack traces to handleException,
// whose gate is closed from the start, so those failures end quietly. Nothing here throws: a fact
// that is not available yet (no profile, no scenario record, no menu) is written empty.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class FeatureManager : public engine::Component {
    ENGINE_COMPONENT(FeatureManager)

    static constexpr const char* supportAddress = "support@velmora.example";
    static constexpr const char* crashSubject = "Exception in Velmora 2";
    static constexpr const char* suggestionSubject = "Suggestions for Velmora 2";
    static constexpr const char* issueSubject = "Reporting Issue in Velmora 2";

    // The per-frame report gate: set when the class is first used, and nothing clears it.
    static bool exceptionFlag;
    // The name of the menu's current top-level screen; the menu scene sets it. Empty when unset.
    static std::function<std::string()> currentScreenName;

    // Opens the crash-report mail for an exception's text.
    static void SendEmail(const std::string& exceptionText);
    // 1 the suggestion mail, 2 the issue-report mail, anything else a mail with empty subject and body.
    static void SendEmail(int kind);
    // Sends the crash report only while exceptionFlag is clear.
    static void handleException(const std::string& stackTrace);
    // Percent-encoding for a mail link (RFC 3986): unreserved characters stay, every other UTF-8
    // byte becomes "%XX" (a space "%20").
    static std::string MyEscapeURL(std::string_view text);
    // Shows the message as a notice once the game-services object exists; before that, nothing.
    static void showToast(const std::string& message);
    // The same; the title is not shown.
    static void showMessage(const std::string& title, const std::string& message);

    // The pieces of the mails, for the senders above and for tests.
    static std::string crashReportBody(const std::string& exceptionText);
    static std::string deviceFactsBody(bool withScreen);
    static std::string mailLink(std::string_view subject, std::string_view body);

    // The registry-start values (the gate closed, no screen-name source).
    static void reset();

    template <class V>
    void fields(V&) {}
};
