/*
 * Parses markup in two steps. tokens() cuts the text into literal runs and well-formed tags and
 * marks the tags that pair up; parseRichText() then walks the tokens, changing the look at paired
 * tags and adding everything else as text. Since the pairing is settled first, an opening tag
 * takes effect only if its closing tag exists.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstddef>

namespace engine {
namespace {

enum class TagKind { bold, italic, size, color };

struct Token {
    std::size_t begin = 0, end = 0;  // in the text
    bool tag = false;                // a well-formed tag (paired or not)
    bool closing = false;
    TagKind kind = TagKind::bold;
    int size = 0;
    Color color{};
    bool paired = false;
};

// Two digits make one channel, and six digits leave alpha at 1: "ff8000" gives 1, 128/255, 0 and
// 1.
std::optional<Color> hexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t k = 0; k < hex.size() / 2; ++k) {
        unsigned value = 0;
        const char* first = hex.data() + 2 * k;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops quietly at the first character that is no digit, so "1g" is caught only
        // by comparing the end pointer.
        if (ec != std::errc() || ptr != first + 2) return std::nullopt;
        channels[k] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A tag at the start of `s` (which begins with '<'), or nothing.
std::optional<Token> readTag(std::string_view s) {
    const std::size_t close = s.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(1, close - 1);
    Token t;
    // Relative to `s`; tokens() moves it to a position in the whole text.
    t.end = close + 1;
    t.tag = true;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
        if (body == "b")
            t.kind = TagKind::bold;
        else if (body == "i")
            t.kind = TagKind::italic;
        else if (body == "size")
            t.kind = TagKind::size;
        else if (body == "color")
            t.kind = TagKind::color;
        else
            return std::nullopt;
        return t;
    }
    if (body == "b") {
        t.kind = TagKind::bold;
    } else if (body == "i") {
        t.kind = TagKind::italic;
    } else if (body.starts_with("size=")) {
        std::string_view n = body.substr(5);
        auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), t.size);
        // Trailing characters, as in "12px", and sizes outside 1 to 500 make the whole tag plain
        // text.
        if (ec != std::errc() || ptr != n.data() + n.size() || t.size <= 0 || t.size > 500)
            return std::nullopt;
        t.kind = TagKind::size;
    } else if (body.starts_with("color=#")) {
        std::optional<Color> c = hexColor(body.substr(7));
        if (!c) return std::nullopt;
        t.kind = TagKind::color;
        t.color = *c;
    } else {
        return std::nullopt;
    }
    return t;
}

// Keeps a stack of open tags, and a closing tag pairs only with the innermost. In "<b>x<i>y</b>"
// the open <i> blocks </b>, so none of the three tags is paired.
std::vector<Token> tokens(std::string_view text) {
    std::vector<Token> out;
    std::vector<std::size_t> open;  // indices of the opening tags not closed yet
    std::size_t i = 0, literal = 0;
    auto flush = [&](std::size_t upTo) {
        if (upTo > literal) out.push_back(Token{literal, upTo});
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::optional<Token> t = readTag(text.substr(i));
        if (!t) {
            // Only the '<' is passed over, so in "a < b <b>x</b>" the real tag after it is still
            // found. `literal` stays put, which keeps the '<' in the current run.
            ++i;
            continue;
        }
        flush(i);
        t->begin = i;
        t->end += i;
        i = literal = t->end;
        if (!t->closing) {
            // The index this tag will have once it is pushed below; the literal before it has
            // already been flushed.
            open.push_back(out.size());
        } else if (!open.empty() && out[open.back()].kind == t->kind) {
            out[open.back()].paired = true;
            t->paired = true;
            open.pop_back();
        }
        out.push_back(*t);
    }
    flush(text.size());
    return out;
}

}  // namespace

std::vector<RichSpan> parseRichText(std::string_view text) {
    std::vector<RichSpan> spans;
    RichSpan look;  // the look in force; its text is empty
    std::vector<RichSpan> saved;
    auto add = [&](std::string_view s) {
        if (s.empty()) return;
        if (!spans.empty()) {
            RichSpan& last = spans.back();
            // Literals and unpaired tags arrive as separate tokens, so equal looks are merged here
            // to keep adjacent spans different.
            if (last.bold == look.bold && last.italic == look.italic && last.size == look.size &&
                last.color == look.color) {
                last.text += s;
                return;
            }
        }
        RichSpan span = look;
        span.text = std::string(s);
        spans.push_back(std::move(span));
    };
    for (const Token& t : tokens(text)) {
        if (!t.tag || !t.paired) {
            add(text.substr(t.begin, t.end - t.begin));
            continue;
        }
        if (t.closing) {
            // Never empty here: paired tags nest properly, so each paired closing tag follows the
            // opening tag that saved a look. In "<size=20>a<size=30>b</size>c</size>" the c
            // returns to size 20.
            look = saved.back();
            saved.pop_back();
            continue;
        }
        saved.push_back(look);
        switch (t.kind) {
            case TagKind::bold:
                look.bold = true;
                break;
            case TagKind::italic:
                look.italic = true;
                break;
            case TagKind::size:
                look.size = t.size;
                break;
            case TagKind::color:
                look.color = t.color;
                break;
        }
    }
    return spans;
}

// Unpaired tags stay in: "<b>Hi</b> <i>you" reads as "Hi <i>you".
std::string plainText(std::string_view text) {
    std::string out;
    for (const RichSpan& s : parseRichText(text)) out += s.text;
    return out;
}

}  // namespace engine
