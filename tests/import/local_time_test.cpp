// --time-shift auto: the local clock of an airport on a date, from the
// system's zone data and from the built-in rule alike.

#include "tools/import/local_time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// One airport on one date with the clock expected there. The test runs each row once per zone data
// source, so a row has to hold for both.
struct ClockCase {
  const char* icao;
  double lat, lon;
  // On the day of a change the offset expected is the one after it: EHAM has 1 on March 27 and
  // already 2 on March 28, then 1 again on October 31 itself.
  sys_days date;
  // Offset from UTC, positive to the east. Fractions are needed for zones such as Asia/Kolkata at
  // 5.5.
  double hours;
  // The empty rows pin rounding to the nearest hour at 15 degrees each: 8.0 / 15 = 0.53 gives 1,
  // and -7.6 / 15 = -0.51 gives -1, where truncation would give 0 for both.
  const char* zone;  // "" when taken from the longitude
};

// Around the changes of 2027: Europe on March 28 and October 31, North
// America on March 14 and November 7.
const ClockCase kCases[] = {
    {"EHAM", 52.31, 4.76, 2027y / March / 27, 1, "Europe/Amsterdam"},
    {"EHAM", 52.31, 4.76, 2027y / March / 28, 2, "Europe/Amsterdam"},
    {"EHAM", 52.31, 4.76, 2027y / October / 30, 2, "Europe/Amsterdam"},
    {"EHAM", 52.31, 4.76, 2027y / October / 31, 1, "Europe/Amsterdam"},
    {"EGLL", 51.47, -0.45, 2027y / July / 1, 1, "Europe/London"},
    {"EIDW", 53.42, -6.27, 2027y / January / 6, 0, "Europe/Dublin"},
    {"EIDW", 53.42, -6.27, 2027y / July / 7, 1, "Europe/Dublin"},
    {"LPPT", 38.77, -9.13, 2027y / July / 7, 1, "Europe/Lisbon"},
    {"LPPD", 37.74, -25.70, 2027y / July / 7, 0, "Atlantic/Azores"},
    {"LTFM", 41.26, 28.74, 2027y / July / 7, 3, "Europe/Istanbul"},
    {"KJFK", 40.64, -73.78, 2027y / March / 13, -5, "America/New_York"},
    {"KJFK", 40.64, -73.78, 2027y / March / 14, -4, "America/New_York"},
    {"KJFK", 40.64, -73.78, 2027y / November / 6, -4, "America/New_York"},
    {"KJFK", 40.64, -73.78, 2027y / November / 7, -5, "America/New_York"},
    {"KORD", 41.98, -87.90, 2027y / July / 7, -5, "America/Chicago"},
    {"KDEN", 39.86, -104.67, 2027y / July / 7, -6, "America/Denver"},
    {"KPHX", 33.43, -112.01, 2027y / July / 7, -7, "America/Phoenix"},
    {"KLAX", 33.94, -118.41, 2027y / July / 7, -7, "America/Los_Angeles"},
    {"PANC", 61.17, -150.00, 2027y / January / 6, -9, "America/Anchorage"},
    {"PHNL", 21.32, -157.92, 2027y / July / 7, -10, "Pacific/Honolulu"},
    {"RJTT", 35.55, 139.78, 2027y / July / 7, 9, "Asia/Tokyo"},
    {"ZBAA", 40.08, 116.58, 2027y / July / 7, 8, "Asia/Shanghai"},
    {"VIDP", 28.57, 77.10, 2027y / July / 7, 5.5, "Asia/Kolkata"},
    // No zone for the code: whole hours by longitude, no summer time.
    {"YSSY", -33.95, 151.18, 2027y / January / 6, 10, ""},
    {"EAAA", 50.0, 8.0, 2027y / July / 7, 1, ""},
    {"XXXX", 0.0, -7.6, 2027y / July / 7, -1, ""},
};

TEST(LocalTime, OffsetsAroundTheChangesFromTheSystemAndFromTheRule) {
  for (const fgimport::ZoneData data : {fgimport::ZoneData::kSystemFirst, fgimport::ZoneData::kTableOnly}) {
    for (const ClockCase& c : kCases) {
      const fgimport::LocalClock clock = fgimport::LocalClockAt(c.icao, c.lat, c.lon, c.date, data);
      const year_month_day day(c.date);
      // The table holds whole and half hours, so the product is exact and the cast drops nothing:
      // 5.5 * 3600 = 19800.
      EXPECT_EQ(clock.offsetSeconds, static_cast<int64_t>(c.hours * 3600))
          << c.icao << " on " << static_cast<unsigned>(day.month()) << "/" << static_cast<unsigned>(day.day())
          << (data == fgimport::ZoneData::kTableOnly ? " by the rule" : " by the system");
      EXPECT_EQ(clock.zone, c.zone) << c.icao;
    }
  }
}

// Weekdays count from Monday as 0, so Friday is 4; std::chrono's own C encoding starts at Sunday
// instead.
TEST(LocalTime, NextWeekdayIsOnOrAfterTodayAndSaysHowItWasFound) {
  const sys_days friday = 2027y / January / 1;  // a Friday
  EXPECT_EQ(fgimport::NextWeekday(friday, 4), friday);
  EXPECT_EQ(fgimport::NextWeekday(friday, 5), friday + days(1));
  // Monday is already past in this week, so the search wraps: (0 - 4 + 7) % 7 = 3 days on.
  EXPECT_EQ(fgimport::NextWeekday(friday, 0), friday + days(3));
  // The day before today is the farthest case, 6 days on; a full 7 never comes up, since today
  // itself counts.
  EXPECT_EQ(fgimport::NextWeekday(friday, 3), friday + days(6));
  const sys_days summer = 2027y / July / 7;
  // With a zone found, the text gives its name and marks summer time, and the longitude passed in
  // does not appear.
  EXPECT_EQ(
      fgimport::DescribeLocalClock("EHAM", 4.76, summer, fgimport::LocalClockAt("EHAM", 52.31, 4.76, summer)),
      "time shift: auto, the local time at EHAM on 2027-07-07: Europe/Amsterdam, UTC +2.00 h (summer time)");
  EXPECT_EQ(
      fgimport::DescribeLocalClock("EAAA", 8.0, summer, fgimport::LocalClockAt("EAAA", 50, 8, summer)),
      "time shift: auto, the local time at EAAA on 2027-07-07: no zone known for its code, UTC +1.00 h by "
      "its longitude (8.0), without summer time");
}

}  // namespace
