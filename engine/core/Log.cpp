/*
 * Sends each log line to up to three places: every live capture, stderr and an optional sink. The
 * debug, warning and error calls all end in write, which consults shared lists and flags without
 * any locking. Captures add themselves to the shared list when built and leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>

namespace engine {
namespace {
std::vector<LogCapture*>& captures() {
    // A local static is built on first use, so a capture made during static initialization finds a
    // ready list.
    static std::vector<LogCapture*> list;
    return list;
}
bool g_echo = true;
bool g_verbose = false;
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> f;
    return f;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
    for (LogCapture* c : captures()) c->lines_.push_back({level, std::string(text)});
    // With the default flags a debug line still reaches the captures and the sink, but not stderr.
    if (g_echo && (level != LogLevel::Debug || g_verbose)) std::cerr << prefix(level) << text << '\n';
    if (sink()) sink()(std::string(prefix(level)).append(text));
}
void setSink(std::function<void(std::string_view)> f) {
    sink() = std::move(f);
}
void debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}
void setEcho(bool echo) {
    g_echo = echo;
}
void setVerbose(bool verbose) {
    g_verbose = verbose;
}
}  // namespace log

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& list = captures();
    // Removal is by address, so captures may end in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::contains(std::string_view fragment) const {
    // The search covers the bare text without the level prefix, and an empty fragment matches any
    // line.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}
int LogCapture::count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}
std::string LogCapture::text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += prefix(l.level);
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace engine
