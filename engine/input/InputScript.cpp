/*
 * Builds a frame-sorted list of input events, either through chained calls or from text. The
 * builder methods all end in at(), which alone inserts into events_ and so keeps the list sorted.
 * parse() cuts the text into lines and words, checks the arguments of each action, then calls the
 * same builder methods, so a parsed script and a hand-built one come out alike. Input sees none of
 * it until the script is passed to Input::play().
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

InputScript& InputScript::at(long long frame, InputEvent event) {
    ScriptedInput entry{frame, event};
    // Calls may come in any frame order. With frames 3, 5, 5, 9 stored, another 5 goes in just
    // before the 9, behind the earlier fives.
    auto pos = std::upper_bound(events_.begin(), events_.end(), frame,
                                [](long long f, const ScriptedInput& e) { return f < e.frame; });
    events_.insert(pos, entry);
    return *this;
}

InputScript& InputScript::press(long long frame, Key key) {
    return at(frame, {.kind = InputEvent::Kind::PressKey, .key = key});
}
InputScript& InputScript::release(long long frame, Key key) {
    return at(frame, {.kind = InputEvent::Kind::ReleaseKey, .key = key});
}
InputScript& InputScript::tapKey(long long frame, Key key) {
    // The release waits a frame so that getKey() reads true during `frame`; with both events in
    // one frame only the edges would show.
    return press(frame, key).release(frame + 1, key);
}
InputScript& InputScript::pointer(long long frame, glm::vec2 position) {
    return at(frame, {.kind = InputEvent::Kind::SetPointer, .position = position});
}
InputScript& InputScript::pointerDown(long long frame, int button) {
    return at(frame, {.kind = InputEvent::Kind::PointerDown, .button = button});
}
InputScript& InputScript::pointerUp(long long frame, int button) {
    return at(frame, {.kind = InputEvent::Kind::PointerUp, .button = button});
}
InputScript& InputScript::click(long long frame, glm::vec2 position) {
    // The move is added before the press and at() keeps that order, so a touch begun by the press
    // starts at the new position, not the old one.
    return pointer(frame, position).pointerDown(frame, 0).pointerUp(frame + 1, 0);
}
InputScript& InputScript::scroll(long long frame, float amount) {
    return at(frame, {.kind = InputEvent::Kind::Scroll, .amount = amount});
}
InputScript& InputScript::beginTouch(long long frame, int id, glm::vec2 position) {
    return at(frame, {.kind = InputEvent::Kind::BeginTouch, .touchId = id, .position = position});
}
InputScript& InputScript::moveTouch(long long frame, int id, glm::vec2 position) {
    return at(frame, {.kind = InputEvent::Kind::MoveTouch, .touchId = id, .position = position});
}
InputScript& InputScript::endTouch(long long frame, int id) {
    return at(frame, {.kind = InputEvent::Kind::EndTouch, .touchId = id});
}
InputScript& InputScript::cancelTouch(long long frame, int id) {
    return at(frame, {.kind = InputEvent::Kind::CancelTouch, .touchId = id});
}

namespace {

// Counts '\r' as a blank so that CRLF line ends do not stick to the last word. The views point
// into the caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring i to the end with nothing after start; the test keeps that from
        // adding an empty word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class T>
bool number(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floats is not everywhere yet: go through a stream, then insist on a full match.
        std::istringstream in{std::string(text)};
        in >> out;
        // Reaching the end while reading sets only eofbit, which leaves `in` true, so "1.5"
        // passes. "1.5x" leaves the x for peek() and fails.
        return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
    } else {
        // A value too large for T comes back as an error code, and "12x" stops short of the end;
        // both are refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "input script line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t pos = 0;
    // `<=` gives the text after the last newline a pass of its own, even when it is empty. Once
    // that is done, pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in a text editor.
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        long long frame = 0;
        if (!number(w[0], frame) || frame < 0) return fail("bad frame number '" + std::string(w[0]) + "'");
        if (w.size() < 2) return fail("missing action");
        std::string_view verb = w[1];
        // The size check above comes first because this subtraction is unsigned and would wrap for
        // a lone frame number.
        std::size_t args = w.size() - 2;
        auto need = [&](std::size_t n) { return args == n; };
        // This and vec index w without a check, so callers test need() first and rely on || or an
        // early return to stop there.
        auto key = [&]() -> std::optional<Key> { return keyFromName(w[2]); };
        auto vec = [&](std::size_t first, glm::vec2& out) {
            return number(w[first], out.x) && number(w[first + 1], out.y);
        };
        glm::vec2 p{0.0f};
        int id = 0;
        if (verb == "press" || verb == "release" || verb == "tapKey") {
            if (!need(1)) return fail(std::string(verb) + " takes a key");
            auto k = key();
            if (!k) return fail("unknown key '" + std::string(w[2]) + "'");
            if (verb == "press")
                script.press(frame, *k);
            else if (verb == "release")
                script.release(frame, *k);
            else
                script.tapKey(frame, *k);
        } else if (verb == "pointer" || verb == "click") {
            if (!need(2) || !vec(2, p)) return fail(std::string(verb) + " takes x and y");
            if (verb == "pointer")
                script.pointer(frame, p);
            else
                script.click(frame, p);
        } else if (verb == "pointerDown" || verb == "pointerUp") {
            int button = 0;
            // w[2] is read only when there is exactly one argument; with none, button stays 0.
            // There is no upper limit here: Input::apply() ignores buttons it does not have.
            if (args > 1 || (args == 1 && (!number(w[2], button) || button < 0)))
                return fail(std::string(verb) + " takes an optional button number");
            if (verb == "pointerDown")
                script.pointerDown(frame, button);
            else
                script.pointerUp(frame, button);
        } else if (verb == "scroll") {
            float amount = 0.0f;
            if (!need(1) || !number(w[2], amount)) return fail("scroll takes an amount");
            script.scroll(frame, amount);
        } else if (verb == "beginTouch" || verb == "moveTouch") {
            // For "12 beginTouch 1 40 60" args is 3, id comes from w[2] as 1, and p from w[3] and
            // w[4] as (40, 60).
            if (!need(3) || !number(w[2], id) || !vec(3, p))
                return fail(std::string(verb) + " takes an id, x and y");
            if (verb == "beginTouch")
                script.beginTouch(frame, id, p);
            else
                script.moveTouch(frame, id, p);
        } else if (verb == "endTouch" || verb == "cancelTouch") {
            if (!need(1) || !number(w[2], id)) return fail(std::string(verb) + " takes an id");
            if (verb == "endTouch")
                script.endTouch(frame, id);
            else
                script.cancelTouch(frame, id);
        } else {
            return fail("unknown action '" + std::string(verb) + "'");
        }
    }
    return script;
}

}  // namespace engine
