#pragma once

// `--time-shift auto`: the offset from UTC of an airport's local clock on a
// date, summer time included. apt.dat names no time zone, so the zone comes
// from a small table by ICAO prefix (and, where one prefix spans zones, by
// the airport's position); where the system has time-zone data (Debian's
// tzdata in /usr/share/zoneinfo) it gives the offset for that zone, else the
// table's own rule does (standard offset and the European or North American
// summer time). An airport the table has no zone for gets the offset of its
// longitude, a whole hour per 15 degrees, without summer time.

#include <chrono>
#include <cstdint>
#include <string>

namespace fgimport {

struct LocalClock {
  int64_t offsetSeconds = 0;  // added to UTC
  std::string zone;           // IANA name; empty when taken from the longitude
  bool summer = false;        // summer time in force (zones of the table only)
};

enum class ZoneData { kSystemFirst, kTableOnly };

// The local clock at the airport ICAO at latDeg, lonDeg on `date`, at noon
// UTC; with kTableOnly the table's rule even where the system has zone data.
LocalClock LocalClockAt(const std::string& icao, double latDeg, double lonDeg, std::chrono::sys_days date,
                        ZoneData data = ZoneData::kSystemFirst);

// The first date on or after `today` that falls on `weekday` (0 Monday .. 6 Sunday).
std::chrono::sys_days NextWeekday(std::chrono::sys_days today, int weekday);

// One line for the report: how the offset was found.
std::string DescribeLocalClock(const std::string& icao, double lonDeg, std::chrono::sys_days date,
                               const LocalClock& clock);

}  // namespace fgimport
