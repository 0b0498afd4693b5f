// FlightGear traffic files and the chosen day: fields read with their lines,
// files that are not well formed, times and repeats, and the flights of one
// day on the simulator's 24-hour clock.

#include "tools/import/fg_traffic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/import/day_flights.h"

namespace {

using namespace fgimport;

// Opens the file in binary so the text reaches the disk byte for byte, with no newline translation
// on any platform. The temporary stream closes at the end of its statement, so the file is
// complete before the path is returned. The folder must already exist, because a file stream
// creates none.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Builds one flight record on a single line ending in a newline, so a record adds exactly one to
// the line numbers that tests check. An empty pool leaves the required-aircraft element in place
// but empty. The cruise altitude is fixed at 300, and the cruise altitude test finds and replaces
// that text.
std::string Flight(const std::string& from, const std::string& depart, const std::string& to,
                   const std::string& arrive, const std::string& repeat, const std::string& pool = "P") {
  return "<flight><callsign>X1</callsign><required-aircraft>" + pool +
         "</required-aircraft><departure><port>" + from + "</port><time>" + depart +
         "</time></departure><cruise-alt>300</cruise-alt><arrival><port>" + to + "</port><time>" + arrive +
         "</time></arrival><repeat>" + repeat + "</repeat></flight>\n";
}

// Goes through a real file, so a test covers opening and parsing together. Reading problems go to
// the caller's log, and whatever was read before a problem is still returned.
TrafficInput Read(const std::string& text, IssueLog* issues) {
  TrafficInput input;
  ReadTrafficFile(WriteFile(ScratchDir("traffic"), "t.xml", text), &input, issues);
  return input;
}

// The reader keeps times, cruise altitude and repeat as the text found in the file. Turning them
// into numbers is left to the day selection, which is why the values expected here are strings.
TEST(TrafficFile, ReadsAircraftAndFlightsWithTheirLines) {
  IssueLog issues;
  TrafficInput input = Read(import_fixtures::TrafficText(), &issues);
  EXPECT_TRUE(issues.Empty());
  // Sizes are asserted rather than expected, because indexing an empty vector below would be
  // undefined behaviour.
  ASSERT_EQ(input.aircraft.size(), 5u);
  const FgAircraft& a = input.aircraft[0];
  EXPECT_EQ(a.registration, "D-ATSA");
  EXPECT_EQ(a.pool, "TST-320");
  EXPECT_EQ(a.acType, "320");
  EXPECT_EQ(a.homePort, "EAAA");
  EXPECT_EQ(a.performanceClass, "jet_transport");
  EXPECT_DOUBLE_EQ(a.radiusMetres, 18);
  EXPECT_EQ(a.at.line, 3);
  ASSERT_EQ(input.flights.size(), 15u);
  const FgFlight& f = input.flights[0];
  EXPECT_EQ(f.callsign, "TST100");
  EXPECT_EQ(f.departPort, "EAAA");
  EXPECT_EQ(f.departTime, "2/06:00:00");
  EXPECT_EQ(f.arrivePort, "EBBB");
  EXPECT_EQ(f.arriveTime, "2/06:40:00");
  EXPECT_EQ(f.cruiseAlt, "200");
  EXPECT_EQ(f.repeat, "WEEK");
}

TEST(TrafficFile, NotWellFormedKeepsWhatCameBeforeAndNamesTheLine) {
  IssueLog issues;
  TrafficInput input = Read(
      "<trafficlist>\n<aircraft><registration>D-A</registration><required-aircraft>P"
      "</required-aircraft></aircraft>\n" +
          Flight("EAAA", "2/06:00:00", "EBBB", "2/07:00:00", "WEEK") +
          "<flight><callsign>broken</callsign>\n<departure></arrival>\n</trafficlist>\n",
      &issues);
  EXPECT_EQ(input.aircraft.size(), 1u);
  EXPECT_EQ(input.flights.size(), 1u);
  // Asserted first, since the lookup by code and the first example below need the group to exist.
  ASSERT_EQ(issues.Count("xml-error"), 1u);
  const Issue& issue = issues.Groups().at("xml-error").examples[0];
  EXPECT_EQ(issue.at.line, 5);
  EXPECT_NE(issue.text.find("mismatched tag"), std::string::npos) << issue.text;
}

// The nested flight has an empty pool and its aircraft names none, so both fall back to the
// registration, G-OLD. That shared value is what links the flight to its aircraft.
TEST(TrafficFile, FlightsInsideTheirAircraftFlyThatAircraft) {
  IssueLog issues;
  TrafficInput input =
      Read("<trafficlist><aircraft><registration>G-OLD</registration>" +
               Flight("EGLL", "09:00:00", "EHAM", "10:00:00", "24Hr", "") + "</aircraft></trafficlist>",
           &issues);
  ASSERT_EQ(input.flights.size(), 1u);
  ASSERT_EQ(input.aircraft.size(), 1u);
  EXPECT_EQ(input.aircraft[0].pool, "G-OLD");
  EXPECT_EQ(input.flights[0].pool, "G-OLD");
}

// Folder B is made and filled before A, so finding A1 first shows the order comes from the paths
// and not from creation. The text file is passed over and does not count among the files read.
TEST(TrafficFile, AFolderIsReadInPathOrderAndAMissingFileIsReported) {
  const std::string dir = ScratchDir("traffic_folder");
  std::filesystem::create_directories(dir + "/B");
  std::filesystem::create_directories(dir + "/A");
  WriteFile(dir + "/B", "b.xml",
            "<trafficlist>" + Flight("B1", "1:00", "B2", "2:00", "24Hr") + "</trafficlist>");
  WriteFile(dir + "/A", "a.xml",
            "<trafficlist>" + Flight("A1", "1:00", "A2", "2:00", "24Hr") + "</trafficlist>");
  WriteFile(dir + "/A", "notes.txt", "not traffic");
  IssueLog issues;
  TrafficInput input;
  ReadTrafficPath(dir, &input, &issues);
  EXPECT_EQ(input.files, 2u);
  ASSERT_EQ(input.flights.size(), 2u);
  EXPECT_EQ(input.flights[0].departPort, "A1");
  ReadTrafficPath(dir + "/none.xml", &input, &issues);
  EXPECT_EQ(issues.Count("unreadable-file"), 1u);
}

// Seconds count from midnight at the start of day 0, or from midnight alone when no day is given:
// 2/06:05:07 is 172800 + 21600 + 300 + 7 = 194707. The flag for the day tells the two apart, since
// 0/00:00:00 and a bare 00:00:00 would both give 0.
TEST(FgTime, Forms) {
  struct Case {
    const char* text;
    bool ok;
    bool hasDay;
    int64_t seconds;
  } cases[] = {
      {"2/06:05:07", true, true, 2 * 86400 + 6 * 3600 + 5 * 60 + 7},
      {"0/00:00:00", true, true, 0},
      {"6/23:59:59", true, true, 7 * 86400 - 1},
      {"1/17:5:00", true, true, 86400 + 17 * 3600 + 5 * 60},
      {"23:30:00", true, false, 23 * 3600 + 30 * 60},
      {"7:45", true, false, 7 * 3600 + 45 * 60},
      {"7/01:00:00", false, false, 0},   // no eighth day
      {"5/106:05:00", false, false, 0},  // hours past 23
      {"206:02:00", false, false, 0},
      {"-9:55:00", false, false, 0},
      {"02:95:00", false, false, 0},
      {"12", false, false, 0},
      {"", false, false, 0},
  };
  for (const Case& c : cases) {
    auto time = ParseFgTime(c.text);
    EXPECT_EQ(time.has_value(), c.ok) << c.text;
    // A failed expectation does not stop the loop, so this keeps an empty result from being
    // dereferenced.
    if (!time || !c.ok) continue;
    EXPECT_EQ(time->hasDay, c.hasDay) << c.text;
    EXPECT_EQ(time->seconds, c.seconds) << c.text;
  }
}

// A week is 168 hours, and letter case does not matter. Parsing 23Hr succeeds here; it is the day
// selection that turns it down as unsupported. Days run from 0 for Monday to 6 for Sunday, the
// same numbering as the day prefix in flight times.
TEST(FgTime, RepeatsAndWeekdays) {
  EXPECT_EQ(ParseRepeatHours("WEEK"), 168);
  EXPECT_EQ(ParseRepeatHours("week"), 168);
  EXPECT_EQ(ParseRepeatHours("24Hr"), 24);
  EXPECT_EQ(ParseRepeatHours("12hr"), 12);
  EXPECT_EQ(ParseRepeatHours("23Hr"), 23);
  EXPECT_FALSE(ParseRepeatHours("DAILY"));
  EXPECT_FALSE(ParseRepeatHours("Hr"));
  EXPECT_FALSE(ParseRepeatHours(""));
  EXPECT_EQ(ParseWeekday("wed"), 2);
  EXPECT_EQ(ParseWeekday("Sunday"), 6);
  EXPECT_EQ(ParseWeekday("0"), 0);
  EXPECT_FALSE(ParseWeekday("7"));
  EXPECT_FALSE(ParseWeekday("we"));
  EXPECT_EQ(WeekdayName(0), "Monday");
}

// The flights of one day from one flight record each.
DaySelection Day(const std::string& flights, int weekday, int64_t shift, IssueLog* issues) {
  // One log serves both reading and selection, so an empty log in a test means neither step
  // complained. The shift is in seconds and is added to timetable times before the day is chosen.
  TrafficInput input = Read("<trafficlist>" + flights + "</trafficlist>", issues);
  return SelectDay(input, DayOptions{weekday, shift}, issues);
}

// The Thursday flight is dropped without an issue and the twelve-hourly one gives two departures,
// so five records yield five flights. They come out in record order, not by time: 06:00, 23:10,
// 23:30, then 06:00 and 18:00.
TEST(DaySelection, FlightsOfTheChosenDayOnTheDaysClock) {
  IssueLog issues;
  const DaySelection day =
      Day(Flight("A", "2/06:00:00", "B", "2/07:30:00", "WEEK") +      // Wednesday
              Flight("A", "3/06:00:00", "B", "3/07:30:00", "WEEK") +  // Thursday
              Flight("A", "2/23:10:00", "B", "3/01:05:00", "WEEK") +  // across midnight
              Flight("B", "23:30:00", "A", "00:20:00", "24Hr") +      // daily, across midnight
              Flight("C", "06:00:00", "D", "07:00:00", "12Hr"),       // twice a day
          2, 0, &issues);
  EXPECT_TRUE(issues.Empty());
  ASSERT_EQ(day.flights.size(), 5u);
  EXPECT_EQ(day.flights[0].depart, 6 * 3600);
  EXPECT_EQ(day.flights[0].arrive, 7 * 3600 + 1800);
  EXPECT_EQ(day.flights[1].depart, 23 * 3600 + 600);
  EXPECT_EQ(day.flights[1].arrive, 86400 + 3900);  // after midnight: past the day's end
  EXPECT_EQ(day.flights[2].depart, 23 * 3600 + 1800);
  EXPECT_EQ(day.flights[2].arrive, 86400 + 1200);
  EXPECT_EQ(day.flights[3].depart, 6 * 3600);
  EXPECT_EQ(day.flights[4].depart, 18 * 3600);
  EXPECT_EQ(day.flights[0].flightLevel, 300);
}

// Departure is second 601800 of the week and arrival second 2400, so the arrival is carried over
// the week's end: 604800 + 2400 - 601800 = 5400 seconds, a 90 minute flight. It belongs to its
// departure day, so unshifted it is absent on Monday even though it lands then.
TEST(DaySelection, AWeeklyFlightAcrossTheWeeksEnd) {
  IssueLog issues;
  const std::string sunday = Flight("A", "6/23:10:00", "B", "0/00:40:00", "WEEK");
  const DaySelection onSunday = Day(sunday, 6, 0, &issues);
  ASSERT_EQ(onSunday.flights.size(), 1u);
  EXPECT_EQ(onSunday.flights[0].depart, 23 * 3600 + 600);
  EXPECT_EQ(onSunday.flights[0].arrive, 86400 + 2400);
  EXPECT_TRUE(Day(sunday, 0, 0, &issues).flights.empty());
  // Two hours later on the simulator's clock it departs on Monday at 01:10.
  const DaySelection shifted = Day(sunday, 0, 2 * 3600, &issues);
  ASSERT_EQ(shifted.flights.size(), 1u);
  EXPECT_EQ(shifted.flights[0].depart, 3600 + 600);
  EXPECT_TRUE(issues.Empty());
}

// The time shift moves a weekly flight across the week's end either way: a
// Monday flight early enough falls on Sunday, a Sunday flight late enough on
// Monday, and a shift of many hours moves it a day.
TEST(DaySelection, AShiftedWeeklyFlightFallsOnTheDayOfTheSimulatorsClock) {
  const struct {
    const char* depart;
    int weekday;      // asked for
    int64_t shift;    // seconds
    int64_t seconds;  // its departure on that day; -1: not flown that day
  } cases[] = {
      {"0/00:30:00", 6, -3600, 23 * 3600 + 1800},  // Monday 00:30 less an hour: Sunday 23:30
      {"0/00:30:00", 0, -3600, -1},
      {"6/23:10:00", 0, 2 * 3600, 3600 + 600},  // Sunday 23:10 plus two hours: Monday 01:10
      {"6/23:10:00", 6, 2 * 3600, -1},
      {"2/12:00:00", 1, -14 * 3600, 22 * 3600},  // Wednesday noon less 14 hours: Tuesday 22:00
      {"2/12:00:00", 3, 13 * 3600, 3600},        // plus 13 hours: Thursday 01:00
      {"2/12:00:00", 2, 11 * 3600, 23 * 3600},
  };
  for (const auto& c : cases) {
    IssueLog issues;
    // The arrival borrows the departure's day prefix and is set to 23:59, later than any departure
    // in the table, so no case strays into the next-day arrival rule.
    const DaySelection day =
        Day(Flight("A", c.depart, "B", std::string(c.depart).substr(0, 2) + "23:59:00", "WEEK"), c.weekday,
            c.shift, &issues);
    std::vector<int64_t> departs;
    for (const DayFlight& f : day.flights) departs.push_back(f.depart);
    // Comparing whole lists lets one check cover both outcomes: a negative value expects an empty
    // list, and a flight selected twice would fail too.
    std::vector<int64_t> expected;
    if (c.seconds >= 0) expected.push_back(c.seconds);
    EXPECT_EQ(departs, expected) << c.depart << " on day " << c.weekday << " shifted " << c.shift;
  }
}

// Taken as written, the arrival is 18 hours 1 minute before departure, and carrying it over a week
// would give a flight of 149 hours 59 minutes. Adding one day gives 5 hours 59 minutes instead.
// The flight is kept, but the correction is logged.
TEST(DaySelection, AnArrivalLeftOnTheDepartureDayIsReadAsTheNextDay) {
  IssueLog issues;
  const DaySelection day = Day(Flight("A", "1/23:53:00", "B", "1/05:52:00", "WEEK"), 1, 0, &issues);
  ASSERT_EQ(day.flights.size(), 1u);
  EXPECT_EQ(day.flights[0].arrive - day.flights[0].depart, 5 * 3600 + 59 * 60);
  EXPECT_EQ(issues.Count("arrival-day"), 1u);
}

// The weekly records with a day use Wednesday, the day asked for, so they are left out for their
// fault and not for their day. Equal departure and arrival times count as a bad block time, not as
// a flight of a full week.
TEST(DaySelection, RecordsThatCannotBePlacedAreReportedAndLeftOut) {
  struct Case {
    std::string flight;
    const char* code;
  } cases[] = {
      {Flight("A", "2/06:00:00", "B", "2/06:00:00", "WEEK"), "bad-block-time"},
      {Flight("A", "06:00:00", "B", "07:00:00", "WEEK"), "bad-time"},    // no day on a weekly flight
      {Flight("A", "2/06:00:00", "B", "07:00:00", "24Hr"), "bad-time"},  // a day on a daily one
      {Flight("A", "2/06:61:00", "B", "2/07:00:00", "WEEK"), "bad-time"},
      {Flight("A", "06:00:00", "B", "07:00:00", "23Hr"), "unsupported-repeat"},
      {Flight("A", "06:00:00", "B", "07:00:00", "sometimes"), "bad-repeat"},
  };
  for (const Case& c : cases) {
    IssueLog issues;
    const DaySelection day = Day(c.flight, 2, 0, &issues);
    EXPECT_TRUE(day.flights.empty()) << c.code;
    EXPECT_EQ(day.unusable, 1u) << c.code;
    EXPECT_GE(issues.Count(c.code), 1u) << c.code;
  }
}

// A bad altitude does not cost the flight: it stays, with level -1. 19000 is read as feet and
// divided by 100 to give 190, yet it is still reported; 900000 would give 9000 and is refused.
TEST(DaySelection, CruiseAltitudesThatAreNoFlightLevel) {
  struct Case {
    const char* text;
    int level;
  } cases[] = {{"350", 350}, {"19000", 190}, {"#", -1}, {"36=80", -1}, {"", -1}, {"900000", -1}};
  for (const Case& c : cases) {
    IssueLog issues;
    std::string flight = Flight("A", "06:00:00", "B", "07:00:00", "24Hr");
    // Replaces the first 300 in the record, which is the cruise altitude because the ports and
    // times before it do not contain those digits.
    flight.replace(flight.find("300"), 3, c.text);
    const DaySelection day = Day(flight, 2, 0, &issues);
    ASSERT_EQ(day.flights.size(), 1u) << c.text;
    EXPECT_EQ(day.flights[0].flightLevel, c.level) << c.text;
    EXPECT_EQ(issues.Count("bad-cruise-alt"), c.level == 350 ? 0u : 1u) << c.text;
  }
}

// Flights that repeat every few hours fly every period of the day, on the
// simulator's clock after the time shift, each as long as its timetable has it
// (a block longer than the period too: the pool flies them side by side).
TEST(DaySelection, ShortRepeatsFlyEveryPeriodOfTheShiftedDay) {
  struct Case {
    const char* repeat;
    const char* depart;
    const char* arrive;
    int64_t shift;                 // seconds
    std::vector<int64_t> departs;  // hours and minutes as HHMM, in the day's order
    int64_t blockMinutes;
  };
  // The shift can push the first departure out of the day, and the repeats fill it again: 01:30
  // less three hours is 22:30 the day before, and steps of four hours then give 02:30, 06:30 and
  // on to 22:30. The last case flies 180 minutes every 120, so its flights overlap.
  const Case cases[] = {
      {"1Hr", "00:20:00", "00:50:00", 0, {}, 30},  // every hour: 00:20 to 23:20
      {"4Hr", "01:30:00", "02:10:00", -3 * 3600, {230, 630, 1030, 1430, 1830, 2230}, 40},
      {"8Hr", "23:00:00", "00:30:00", 2 * 3600, {100, 900, 1700}, 90},
      {"6Hr", "05:45:00", "06:15:00", 1800, {15, 615, 1215, 1815}, 30},
      {"2Hr",
       "01:00:00",
       "04:00:00",
       0,
       {100, 300, 500, 700, 900, 1100, 1300, 1500, 1700, 1900, 2100, 2300},
       180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.repeat) + " " + c.depart);
    IssueLog issues;
    const DaySelection day = Day(Flight("A", c.depart, "B", c.arrive, c.repeat), 2, c.shift, &issues);
    EXPECT_TRUE(issues.Empty());
    std::vector<int64_t> expected = c.departs;
    // An empty list in the table stands for the hourly case, spelled out here as 20, 120 and so on
    // to 2320.
    if (expected.empty()) {
      for (int hour = 0; hour < 24; ++hour) expected.push_back(hour * 100 + 20);
    }
    std::vector<int64_t> departs;
    for (const DayFlight& f : day.flights) {
      // Packs the time as hours times 100 plus minutes: 9000 seconds is 2 * 100 + 150 % 60 = 230,
      // for 02:30.
      departs.push_back(f.depart / 3600 * 100 + f.depart / 60 % 60);
      EXPECT_EQ(f.arrive - f.depart, c.blockMinutes * 60) << f.depart;
    }
    // Sorted so that the check rests on which departures exist, not on the order in which the
    // repeats are produced.
    std::sort(departs.begin(), departs.end());
    EXPECT_EQ(departs, expected);
  }
}

}  // namespace
