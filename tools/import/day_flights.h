#pragma once

// One day of FlightGear's timetable on the simulator's 24-hour clock.
//
// FlightGear times are UTC. WEEK flights give "d/HH:MM:SS" with d = 0 for
// Monday to 6 for Sunday and repeat every week; "24Hr" flights give
// "HH:MM:SS" and fly every day; "<N>Hr" with N dividing 24 flies 24/N times a
// day. The plug-in's clock is the time of day only, so the importer flies one
// chosen day: every flight whose departure falls on that day (after the time
// shift), with its departure as seconds of the day and its arrival after it
// (a flight that lands after midnight keeps its arrival past 86400 s).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/import/fg_traffic.h"
#include "tools/import/import_issues.h"

namespace fgimport {

inline constexpr int64_t kDaySeconds = 86400;
inline constexpr int64_t kWeekSeconds = 7 * kDaySeconds;

// "mon".."sun" (any case, full names too) or "0".."6"; 0 is Monday.
std::optional<int> ParseWeekday(const std::string& text);
std::string WeekdayName(int day);

// A FlightGear time: seconds since Monday 00:00 for "d/HH:MM:SS", since
// midnight for "HH:MM:SS". Hours 0-23, minutes and seconds 0-59 (one or two
// digits each); nothing else.
struct FgTime {
  bool hasDay = false;
  int64_t seconds = 0;
};
std::optional<FgTime> ParseFgTime(const std::string& text);

// "WEEK" -> 168, "24Hr" -> 24, "<N>Hr" -> N (any case).
std::optional<int> ParseRepeatHours(const std::string& text);

struct DayOptions {
  int weekday = 2;               // Wednesday
  int64_t timeShiftSeconds = 0;  // added to UTC to give the simulator's clock
};

struct DayFlight {
  std::size_t source = 0;  // index into TrafficInput::flights
  std::string pool;
  std::string callsign;
  std::string from, to;
  int64_t depart = 0;    // seconds of the chosen day, 0..86399
  int64_t arrive = 0;    // seconds from the same midnight, after depart
  int flightLevel = -1;  // hundreds of feet; -1 when the file gives none that can be used
};

struct DaySelection {
  std::vector<DayFlight> flights;  // in source order
  std::size_t flightRecords = 0;   // <flight> records read
  std::size_t unusable = 0;        // records left out for a bad time, repeat or block time
};

// Every flight of the chosen day. Records that cannot be read are reported
// ("bad-time", "bad-repeat", "unsupported-repeat", "bad-block-time") and left out.
DaySelection SelectDay(const TrafficInput& input, const DayOptions& options, IssueLog* issues);

}  // namespace fgimport
