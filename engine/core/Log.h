#pragma once
// The engine's diagnostic log: debug, warning and error lines, with a capture for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void debug(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Lines at or above this level are echoed to stderr (debug lines are echoed only when verbose).
void setEcho(bool echo);
void setVerbose(bool verbose);
// Receives every line, with its level's prefix, whatever the echo; an empty function removes it.
// The program uses it to keep each run's log in a file.
void setSink(std::function<void(std::string_view line)> sink);
}  // namespace log

// Records every line written while it exists (captures nest; each sees all lines).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }
    std::string text() const;

  private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
