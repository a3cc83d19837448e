#pragma once
// Each run's log kept in the data folder as "velmora.log", for a player to attach to a report;
// the runs before it stay as "velmora.1.log" up to "velmora.3.log", the oldest dropped.
#include <string>

namespace app {

inline constexpr const char* kRunLogName = "velmora.log";
inline constexpr int kRunLogsKept = 3;  // earlier runs kept beside the current one

// Only for the copy of the program that holds the data folder: the earlier logs move one place
// down, a new log starts with `firstLine` and every engine log line follows it as it is written.
void startRunLog(const std::string& firstLine);

// Adds a line to this run's log as it stands, without a level (the drive summary, which goes to
// standard output as well); nothing when the run keeps no log.
void addToRunLog(const std::string& line);

}  // namespace app
