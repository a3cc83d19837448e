/*
 * Turns minutes of running and waiting into clock times by carrying one running departure from row
 * to row. Rows must therefore be computed in travel order, with the same `previous` passed through
 * all of them.
 */
#include "game/menus/StopTimetable.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "game/core/GameData.h"

namespace StopTimetable {

float drawWait() {
    return static_cast<float>(waitingTimeData[engine::Random::range(0, 3)]);
}

RowTimes compute(TimerData& t, float& previous, float startHour, bool ticked, int stationId, bool originRow,
                 bool destinationRow) {
    // A third of the wait delays the arrival and another third the departure: with previous 0,
    // WaitingTime 30 and timerData 20, arrival is 0.5 h and departure about 0.667 h.
    const float dwell = t.WaitingTime / 3.0f;
    const float arrival = previous + (dwell + t.timerData) / 60.0f;
    const float departure = arrival + dwell / 60.0f;
    previous = departure;
    RowTimes row;
    if (!ticked) {
        previous -= kSkippedStop;
        return row;
    }
    const float arrivalHour = arrival + startHour;
    const float departureHour = departure + startHour;
    row.arrival = clockText(arrivalHour);
    row.departure = clockText(departureHour);
    t.arrivalData = arrivalHour;
    t.depatureData = departureHour;
    t.id = static_cast<float>(stationId);
    if (originRow)
        row.arrival = "---";
    else if (destinationRow)
        row.departure = "---";
    return row;
}

std::string clockText(float hours) {
    const double ms = std::round(static_cast<double>(hours) * 3600000.0);
    long long whole = static_cast<long long>(ms);
    if (whole < 0) whole = 0;
    // Hours wrap at midnight and minutes are cut, not rounded: 25.5 gives "01:30".
    const long long h = (whole / 3600000) % 24;
    const long long m = (whole / 60000) % 60;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", h, m);
    return text;
}

}  // namespace StopTimetable
