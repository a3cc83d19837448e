#pragma once
// The stop timetable both confirmation pages show: the wait drawn for each stop row, and the
// running computation that turns running and waiting times into arrival and departure clock
// times, written into the scenario's TimerData for the ticked rows. All sums are single precision,
// as the texts depend on it.
#include <string>

struct TimerData;

namespace StopTimetable {

inline constexpr int waitingTimeData[] = {30, 36, 42};
// How far an unticked stop moves the running clock back, in hours.
inline constexpr float kSkippedStop = 0.2f;

// A wait of the table, drawn uniformly.
float drawWait();

struct RowTimes {
    std::string arrival = "---";
    std::string departure = "---";
};

// Row i of the table from the running departure `previous` (hours after the start hour), which it
// advances; a ticked row writes its clock times (start hour added) and station id into `t`. On the
// origin row the arrival shows "---", else on the destination row the departure.
RowTimes compute(TimerData& t, float& previous, float startHour, bool ticked, int stationId, bool originRow,
                 bool destinationRow);

// "{0:D2}:{1:D2}" of a value in hours: the hour of the day and the whole minutes of the time span
// of that many hours rounded to the millisecond.
std::string clockText(float hours);

}  // namespace StopTimetable
