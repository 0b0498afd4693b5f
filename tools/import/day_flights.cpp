/*
 * Turns repeating flight records into the flights that depart on one chosen weekday. SelectDay
 * checks each record in turn: its repeat, its two times, then the block time between them, and a
 * failure at any step reports the record, counts it as unusable and moves on. Weekly times are
 * seconds from Monday 00:00 and daily ones seconds from midnight, both wrapped with Modulo. What
 * passes becomes one DayFlight for a weekly record that falls on the day, or one for each
 * repetition of a daily record.
 */
#include "tools/import/day_flights.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace fgimport {
namespace {

// Monday is 0, as in the day digit of a weekly time; the parsers and WeekdayName rely on this
// order.
const char* const kDayNames[] = {"monday", "tuesday",  "wednesday", "thursday",
                                 "friday", "saturday", "sunday"};

std::string Lower(const std::string& text) {
  std::string out;
  // tolower is undefined for a negative char, so bytes above 127 go through unsigned char first.
  for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// One or two decimal digits, at most `limit`.
std::optional<int> SmallNumber(const std::string& text, int limit) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading blank or plus sign, and the end test refuses trailing text such as
  // "5a". A single digit is fine, so "7:05" is a valid time.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > limit)
    return std::nullopt;
  return value;
}

int64_t Modulo(int64_t value, int64_t period) {
  // The % operator keeps the sign of the value, so a negative remainder is lifted into 0 to period
  // - 1: -3600 in a day of 86400 gives 82800.
  int64_t r = value % period;
  return r < 0 ? r + period : r;
}

std::optional<int> FlightLevelOf(const FgFlight& flight, IssueLog* issues) {
  const std::string& text = flight.cruiseAlt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty, negative, overflowing or partly numeric text gives no level. That does not cost the
  // flight, which goes on with level -1.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) {
    issues->Add("bad-cruise-alt", flight.at,
                "cruise-alt '" + text + "' is not a flight level; the level is chosen from the distance");
    return std::nullopt;
  }
  if (value > 600) {
    // Written in feet by mistake (19000 for FL190).
    if (value <= 60000) {
      issues->Add("bad-cruise-alt", flight.at,
                  "cruise-alt " + text + " read as feet: FL" + std::to_string(value / 100));
      return value / 100;
    }
    issues->Add("bad-cruise-alt", flight.at,
                "cruise-alt " + text + " is out of range; the level is chosen from the distance");
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int> ParseWeekday(const std::string& text) {
  const std::string lower = Lower(text);
  // A lone digit from 0 to 6 is the day itself. Otherwise the full name or exactly its first three
  // letters will do, in any case: "TUE" gives 1, "tues" nothing.
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '6') return lower[0] - '0';
  for (int day = 0; day < 7; ++day) {
    const std::string name = kDayNames[day];
    if (lower == name || (lower.size() == 3 && name.compare(0, 3, lower) == 0)) return day;
  }
  return std::nullopt;
}

std::string WeekdayName(int day) {
  // The double modulo takes any int, negatives included: -1 gives 6, Sunday.
  std::string name = kDayNames[((day % 7) + 7) % 7];
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::optional<FgTime> ParseFgTime(const std::string& text) {
  FgTime time;
  std::string clock = text;
  const std::size_t slash = text.find('/');
  int day = 0;
  if (slash != std::string::npos) {
    // The slash must follow exactly one digit from 0 to 6. "3/14:30:00" gives 3 * 86400 + 52200 =
    // 311400 seconds.
    if (slash != 1 || text[0] < '0' || text[0] > '6') return std::nullopt;
    day = text[0] - '0';
    time.hasDay = true;
    clock = text.substr(slash + 1);
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = clock.find(':', start);
    // Empty parts are kept, so "12::30" has three parts and fails on its empty minutes instead of
    // passing as 12:30.
    parts.push_back(clock.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  auto hours = SmallNumber(parts[0], 23);
  auto minutes = SmallNumber(parts[1], 59);
  // Seconds may be left out and are then 0.
  auto seconds = parts.size() == 3 ? SmallNumber(parts[2], 59) : std::optional<int>(0);
  if (!hours || !minutes || !seconds) return std::nullopt;
  time.seconds = day * kDaySeconds + *hours * 3600 + *minutes * 60 + *seconds;
  return time;
}

std::optional<int> ParseRepeatHours(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "week") return 168;
  if (lower.size() < 3 || lower.compare(lower.size() - 2, 2, "hr") != 0) return std::nullopt;
  int hours = 0;
  auto [end, ec] = std::from_chars(lower.data(), lower.data() + lower.size() - 2, hours);
  // Refusing 0 here also protects SelectDay, which divides by the hours. "168Hr" is allowed and
  // means the same as "WEEK".
  if (ec != std::errc() || end != lower.data() + lower.size() - 2 || hours <= 0 || hours > 168) {
    return std::nullopt;
  }
  return hours;
}

DaySelection SelectDay(const TrafficInput& input, const DayOptions& options, IssueLog* issues) {
  DaySelection selection;
  selection.flightRecords = input.flights.size();
  for (std::size_t i = 0; i < input.flights.size(); ++i) {
    const FgFlight& flight = input.flights[i];
    auto repeat = ParseRepeatHours(flight.repeat);
    if (!repeat) {
      issues->Add("bad-repeat", flight.at,
                  "repeat '" + flight.repeat + "' is neither WEEK nor <N>Hr; left out");
      ++selection.unusable;
      continue;
    }
    // Passes 1, 2, 3, 4, 6, 8, 12 and 24 hours, whose departures fall at the same times every day.
    // For 5 the remainder is 4, and for 48 it is 24, so both are left out.
    if (*repeat != 168 && 24 % *repeat != 0) {
      issues->Add("unsupported-repeat", flight.at,
                  "repeat " + flight.repeat + " does not divide the simulator's 24-hour day; left out");
      ++selection.unusable;
      continue;
    }
    auto depart = ParseFgTime(flight.departTime);
    auto arrive = ParseFgTime(flight.arriveTime);
    const bool weekly = *repeat == 168;
    // Goes through pointers so that an unfit time can be cleared in place; both times are checked
    // before the record is dropped, so each bad one gets its own report.
    for (auto [time, text] :
         {std::pair{&depart, &flight.departTime}, std::pair{&arrive, &flight.arriveTime}}) {
      if (*time && weekly != (*time)->hasDay) {
        // A day on a daily flight, or none on a weekly one, cannot be placed in the week.
        *time = std::nullopt;
      }
      if (!*time) {
        issues->Add("bad-time", flight.at,
                    "time '" + *text + "' is not " +
                        (weekly ? "d/HH:MM:SS (d = 0 Monday .. 6 Sunday)" : "HH:MM:SS") + " for repeat " +
                        flight.repeat + "; left out");
      }
    }
    if (!depart || !arrive) {
      ++selection.unusable;
      continue;
    }
    const int64_t period = *repeat * 3600LL;
    // Times of day on a flight that repeats within the day: its block is the
    // time from one to the other, which may be longer than its period.
    int64_t block = Modulo(arrive->seconds - depart->seconds, weekly ? kWeekSeconds : kDaySeconds);
    // From 2/23:00 to 2/01:00 is -79200 s, which wraps in the week to 525600; the remainder within
    // a day, 7200, is taken as the block. From 6/23:00 to 0/01:00 wraps to 7200 at once and does
    // not come here.
    if (weekly && block >= kDaySeconds && Modulo(arrive->seconds - depart->seconds, kDaySeconds) > 0) {
      // Many files keep the departure's day on an arrival after midnight.
      block = Modulo(arrive->seconds - depart->seconds, kDaySeconds);
      issues->Add("arrival-day", flight.at,
                  "arrival " + flight.arriveTime + " is before departure " + flight.departTime +
                      " on the same day: read as the next day");
    }
    // A daily block is already below a day after Modulo, so the upper test can only catch weekly
    // records, such as 2/10:00 to 3/10:00.
    if (block == 0 || block >= kDaySeconds) {
      issues->Add("bad-block-time", flight.at,
                  "departure " + flight.departTime + " and arrival " + flight.arriveTime +
                      (block == 0 ? " fall together" : " are a day or more apart") + "; left out");
      ++selection.unusable;
      continue;
    }
    std::optional<int> level = FlightLevelOf(flight, issues);
    auto add = [&](int64_t departOfDay) {
      DayFlight day;
      day.source = i;
      day.pool = flight.pool;
      day.callsign = flight.callsign;
      day.from = flight.departPort;
      day.to = flight.arrivePort;
      day.depart = departOfDay;
      // May run past the end of the day: a departure at 82800 with a block of 7200 arrives at
      // 90000. Arrival minus departure thus stays the block time.
      day.arrive = departOfDay + block;
      day.flightLevel = level.value_or(-1);
      selection.flights.push_back(day);
    };
    if (weekly) {
      // The shift comes before the day is chosen, because it can move a flight to another weekday:
      // 6/23:00 shifted by 7200 s becomes 3600, Monday 01:00.
      const int64_t shifted = Modulo(depart->seconds + options.timeShiftSeconds, kWeekSeconds);
      if (shifted / kDaySeconds == options.weekday) add(shifted % kDaySeconds);
    } else {
      // An 8-hour repeat from 20:00 gives k = 0 to 2 and departures at 20:00, 04:00 and 12:00,
      // each wrapped into the day. The weekday plays no part.
      for (int64_t k = 0; k < 24 / *repeat; ++k) {
        add(Modulo(depart->seconds + k * period + options.timeShiftSeconds, kDaySeconds));
      }
    }
  }
  // Flights follow the order of their records, not of departure. A weekly record for another day
  // adds none and is not counted as unusable.
  return selection;
}

}  // namespace fgimport
