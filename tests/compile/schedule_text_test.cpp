#include "tools/bgl/schedule_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support/scratch_dir.h"
#include "tools/bgl/schedule_checks.h"

namespace {

const char* kHeader =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "aircraft 1 450 \"Wendrel A320\"\n";

// Lines 4 to 6: a plan that flies, so that a schedule has traffic.
const char* kPlan =
    "plan 1 1 HB-A 24h\n"
    "  leg 06:00 07:00 LSGG 240 101\n"
    "  leg 08:00 09:00 LSZH 240 102\n";

// Parses under the name "t.txt" and validates only a text that parsed without errors, so a test
// sees the errors of one stage and never a mix of both. The schedule is copied to out even when
// there were errors, which lets a test look at what was read before a failure.
std::vector<schedule::Error> Check(const std::string& text, schedule::Schedule* out = nullptr) {
  schedule::Schedule s;
  std::vector<schedule::Error> errors;
  std::istringstream in(text);
  schedule::ParseSchedule(in, "t.txt", &s, &errors);
  if (errors.empty()) schedule::ValidateSchedule(s, &errors);
  if (out) *out = s;
  return errors;
}

TEST(ScheduleText, ReadsEveryRecordWithCommentsAndBlankLines) {
  schedule::Schedule s;
  // The line breaks inside the text matter: legs and nodes belong to the plan or path line above
  // them. A leg names only its destination; it starts where the leg before it ended, and the first
  // leg starts where the last one ends, here LSZH.
  auto errors = Check(std::string(kHeader) +
                          "\n# a comment\n"
                          "plan 7 1 HB-ABCDE 24h percent=80 flag  # trailing comment\n"
                          "  leg 06:00 07:00:30 LSGG FL240 101 flag\n"
                          "  leg 08:00 09:00 LSZH 230 102\n"
                          "path LSZH A 101-103,110 47.48 8.54\n"
                          "  node 0 47.47 8.55\n"
                          "  node 22 47.46 8.56 heading=90 length=1000 extra=7\n",
                      &s);
  ASSERT_TRUE(errors.empty()) << schedule::FormatError(errors[0]);
  ASSERT_EQ(s.plans.size(), 1u);
  const schedule::Plan& p = s.plans[0];
  EXPECT_EQ(p.tailNumber, "HB-ABCDE");
  EXPECT_EQ(p.percent, 80u);
  EXPECT_TRUE(p.planFlag);
  ASSERT_EQ(p.legs.size(), 2u);
  EXPECT_EQ(p.legs[0].arriveSeconds, 7 * 3600u + 30);
  // The level is written FL240 on this leg and plain 230 on the next; both spellings give the bare
  // number.
  EXPECT_EQ(p.legs[0].flightLevel, 240u);
  EXPECT_TRUE(p.legs[0].legFlag);
  EXPECT_EQ(p.legs[1].flightLevel, 230u);
  ASSERT_EQ(s.paths.size(), 1u);
  // The list mixes a range and a single number: 101-103,110 becomes four entries.
  EXPECT_EQ(s.paths[0].flightNumbers, (std::vector<uint32_t>{101, 102, 103, 110}));
  EXPECT_EQ(s.paths[0].nodes[1].extraCode, 7u);
  EXPECT_DOUBLE_EQ(*s.paths[0].nodes[1].headingDeg, 90.0);
  // A heading left out stays unset, so it can be told apart from a heading of 0.
  EXPECT_FALSE(s.paths[0].nodes[0].headingDeg.has_value());
}

TEST(ScheduleText, ErrorsNameTheLineAndTheReason) {
  struct Case {
    const char* lines;  // after the three header lines
    // Counted from 1 over the header and the appended lines. A fault of the plan as a whole, such
    // as too few legs or an unknown aircraft, is expected at the plan's line, 4; a circuit that
    // does not close is expected at the leg where that shows.
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 EDDF 240 101\n  leg 08:00 09:00 LSZH 240 102\n", 5,
       "unknown airport 'EDDF'"},
      {"plan 1 1 HB-A 5h\n", 4, "period '5h' is not one of"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 16384\n", 5, "flight number '16384'"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 1024 101\n", 5, "flight level '1024'"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 06:30 09:00 LSZH 240 102\n", 6,
       "leg times do not close the circuit"},
      {"plan 1 1 HB-A 2h\n  leg 00:10 00:50 LSGG 240 101\n  leg 01:00 02:30 LSZH 240 102\n", 6,
       "not within the plan's period"},
      {"plan 1 1 HB-A 1h\n  leg 00:10 00:40 LSGG 240 101\n  leg 00:50 00:15 LSZH 240 102\n", 6,
       "leg times do not close the circuit"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n", 4, "at least two legs"},
      {"plan 1 9 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 LSZH 240 102\n", 4,
       "unknown aircraft 9"},
      {"plan 1 1 HB-ABCDEFG 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 LSZH 240 102\n", 4,
       "tail number"},
      {"  leg 06:00 07:00 LSGG 240 101\n", 4, "leg outside a plan"},
      {"plan 1 1 HB-A 24h\n  leg 6h 07:00 LSGG 240 101\n", 5, "departure time '6h'"},
      {"aircraft 2 300 \"unterminated\n", 4, "unterminated quoted text"},
      {"aircraft 1 300 \"again\"\n", 4, "aircraft 1 is already defined at line 3"},
      {"airport lszh 47 8 400\n", 4,
       "airport 'lszh' is already defined as 'LSZH' (letter case does not count) at line 1"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 lsgg 240 102\n", 5,
       "leg flies from lsgg to itself"},
      // The leg that breaks the order is named, not the last one.
      {"airport LFSB 47.59 7.53 270\nplan 1 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n"
       "  leg 05:00 05:30 LFSB 240 102\n  leg 09:00 10:00 LSZH 240 103\n",
       7, "departure 05:00:00 comes before the time before it, 07:00:00: the legs must run in order"},
      {"airport LFSB 47.59 7.53 270\nplan 1 1 HB-A 24h\n  leg 00:00 10:00 LSGG 240 101\n"
       "  leg 11:00 21:00 LFSB 240 102\n  leg 22:00 08:00 LSZH 240 103\n",
       8, "arrival 08:00:00 runs past the first departure 00:00:00: the circuit takes longer"},
      {"plan 1 1 HB-A 24h\n  leg 06:00 12:00 LSGG 240 101\n  leg 13:00 06:00 LSZH 240 102\n", 6,
       "the last arrival 06:00:00 equals the first departure"},
      {"airport ABCDE 47 8 400\n", 4, "is not 1 to 4 printable"},
      {"airport EDDF 91 8 100\n", 4, "latitude '91'"},
      {"path LSZH X 101 47 8\n", 4, "path code 'X'"},
      {"path LSZH A 101 47.4 8.5\n", 4, "at least one node"},
      {"path LSZH A 110-101 47.4 8.5\n", 4, "flight numbers '110-101'"},
      {"path LSZH A 101 47.4 8.5\n  node 0 47.4 8.5 speed=3\n", 5, "unknown option 'speed'"},
      {"runway LSZH\n", 4, "unknown record 'runway'"},
      {"aircraft 65535 300 \"too high\"\n", 4, "aircraft id '65535'"},
      {"aircraft 3 300 \"\"\n", 4, "title must have 1 to 103"},
      // Headings within a turn either way; a node's segment, given or worked out, up to 10 nm.
      {"path LSZH A 101 47.4 8.5\n  node 0 47.4 8.5 heading=360.5\n", 5, "heading is not within +-360"},
      {"path LSZH A 101 47.4 8.5\n  node 0 47.4 8.5 heading=-1e308\n", 5, "heading is not within +-360"},
      {"path LSZH A 101 47.4 8.5\n  node 0 47.4 8.5 length=60770.5\n", 5,
       "length 60770 ft: a node's segment is 0 to 60770 ft (10 nm) long"},
      {"path LSZH A 101 47.4 8.5\n  node 0 47.4 8.5 length=1e308\n", 5, "a node's segment is 0 to 60770 ft"},
      {"path LSZH A 101 47.4 8.5\n  node 0 47.41 8.5\n  node 0 47.6 8.5\n", 6,
       "the segment from the point before is 69277 ft"},
  };
  for (const Case& c : cases) {
    auto errors = Check(std::string(kHeader) + c.lines);
    // Stops the test here if nothing was reported, since the checks below read errors[0]. Only
    // that first error is compared; more may follow it.
    ASSERT_FALSE(errors.empty()) << c.lines;
    EXPECT_EQ(errors[0].at.line, c.line) << c.lines;
    EXPECT_EQ(errors[0].at.FileName(), "t.txt");
    EXPECT_NE(errors[0].reason.find(c.reason), std::string::npos) << c.lines << " gave: " << errors[0].reason;
  }
}

// Counts and sizes beyond what the data files and the plug-in take are
// refused at the line that passes them.
TEST(ScheduleText, PathsOfTooManyNodesOrTooManyBytesAreRefusedAtTheirLine) {
  // Exactly the 1000 nodes a path may have, so one more line is the smallest excess.
  std::string nodes;
  for (int i = 0; i < 1000; ++i) nodes += "  node 0 47.4 8.5\n";
  const auto lines = [](int paths, const std::string& each) {
    std::string text = std::string(kHeader) + kPlan;
    for (int p = 0; p < paths; ++p) text += "path LSZH A 0-16383 47.4 8.5\n" + each;
    return text;
  };
  auto errors = Check(lines(1, nodes + "  node 0 47.4 8.5\n"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].at.line, 7 + 1001);
  EXPECT_NE(errors[0].reason.find("more nodes than a path may have: at most 1000"), std::string::npos);

  // Each path line is written once per flight number: 16384 x (27 + 36 x 1000)
  // bytes, and the eighth passes the 4 GiB the file's positions address.
  errors = Check(lines(7, nodes));
  // Seven paths need 7 x 590266368 = 4131864576 bytes, just under 4 GiB (4294967296).
  EXPECT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  errors = Check(lines(9, nodes));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].at.line, 7 + 7 * 1001);
  EXPECT_NE(errors[0].reason.find("the taxi path file would hold 4722131228 bytes up to this path"),
            std::string::npos)
      << errors[0].reason;
}

TEST(ScheduleText, OneBadLineReportsOneError) {
  // A plan or path line that cannot be read takes its legs or nodes along
  // without "outside a plan" errors; their own mistakes are still reported.
  struct Case {
    const char* lines;
    std::vector<int> errorLines;
  };
  // In the second case the plan line fails at 4 and its leg with the time 8h at 6, while the good
  // leg at 5 stays silent. In the last case the plan has only one leg, yet the missing second leg
  // is not reported on top of the bad percentage.
  const Case cases[] = {
      {"plan 1 1 HB-A 5h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 LSZH 240 102\n", {4}},
      {"plan x 1 HB-A 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 8h 09:00 LSZH 240 102\n", {4, 6}},
      {"path LSZH X 101 47 8\n  node 0 47.4 8.5\n  node 0 47.4 8.6\n", {4}},
      {"plan 1 1 HB-A 24h percent=200\n  leg 06:00 07:00 LSGG 240 101\n", {4}},
  };
  for (const Case& c : cases) {
    auto errors = Check(std::string(kHeader) + c.lines);
    std::vector<int> lines;
    for (const auto& e : errors) lines.push_back(e.at.line);
    // The whole list is compared, so an extra, missing or reordered error fails. The message needs
    // its own check for an empty list, because the lists can also differ when nothing was
    // reported.
    EXPECT_EQ(lines, c.errorLines) << c.lines << (errors.empty() ? "" : schedule::FormatError(errors[0]));
  }
}

TEST(ScheduleText, CodesInAnyCaseNameTheSameAirport) {
  schedule::Schedule s;
  auto errors =
      Check(std::string(kHeader) +
                "plan 1 1 HB-A 24h\n  leg 06:00 06:55 lsgg 240 101\n  leg 08:00 08:55 LsZh 240 102\n"
                "path lszh A 102 47.48 8.54\n  node 0 47.47 8.55\n",
            &s);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : schedule::FormatError(errors[0]));
  const schedule::AirportLookup airports(s.airports);
  // Two failed lookups would compare equal as well; that lsgg resolves at all is shown by the
  // schedule above passing without errors.
  EXPECT_EQ(airports.Find("lsgg"), airports.Find("LSGG"));
  EXPECT_EQ(airports.Find("lSzH"), std::optional<uint32_t>(0));
  // A code has to match in full; the beginning of one finds nothing.
  EXPECT_FALSE(airports.Find("LSZ").has_value());
}

TEST(ScheduleText, AByteOrderMarkIsSkipped) {
  schedule::Schedule s;
  auto errors = Check("\xEF\xBB\xBF" + std::string(kHeader), &s);
  // The header alone has no plans; the mark itself is no error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].reason.find("no plans"), std::string::npos) << errors[0].reason;
  ASSERT_EQ(s.airports.size(), 2u);
  EXPECT_EQ(s.airports[0].icao, "LSZH");
}

TEST(ScheduleText, AScheduleFileThatCannotBeReadSaysWhy) {
  const std::filesystem::path dir = ScratchDir("schedule_read");
  std::filesystem::create_directories(dir / "a folder");
  // The temporary stream is destroyed at the end of this statement, which writes and closes the
  // file before it is read below.
  std::ofstream(dir / "empty.txt") << "# nothing but a comment\n";
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "missing.txt", "no such file"},
      {dir / "a folder", "is a directory, not a schedule"},
      {dir / "empty.txt", "the schedule has no plans"},
  };
  for (const Case& c : cases) {
    schedule::Schedule s;
    std::vector<schedule::Error> errors;
    schedule::ReadScheduleFile(c.path.string(), &s, &errors);
    if (errors.empty()) schedule::ValidateSchedule(s, &errors);
    ASSERT_EQ(errors.size(), 1u) << c.path;
    // These errors concern the file as a whole, so the text is the path and the reason with no
    // line number between them, unlike the "t.txt:4:" form of an error within a text.
    EXPECT_EQ(schedule::FormatError(errors[0]), c.path.string() + ": " + errors[0].reason);
    EXPECT_NE(errors[0].reason.find(c.reason), std::string::npos) << errors[0].reason;
  }
  std::filesystem::remove_all(dir);
}

TEST(ScheduleText, CircuitsAcrossTheEndOfThePeriodAreAccepted) {
  // The first plan crosses the end while standing at LSGG: 00:30 and 02:00 count as 24:30 and
  // 26:00, well before the next 22:00 departure at 46:00. The second crosses it in flight. In the
  // last two only the stay after the final leg runs over the end.
  const char* good[] = {
      "plan 1 1 HB-A 24h\n  leg 22:00 23:30 LSGG 240 101\n  leg 00:30 02:00 LSZH 240 102\n",
      "plan 1 1 HB-A 24h\n  leg 23:00 01:00 LSGG 240 101\n  leg 02:00 04:00 LSZH 240 102\n",
      "plan 1 1 HB-A 168h\n  leg 30:00 31:00 LSGG 240 101\n  leg 150:00 151:00 LSZH 240 102\n",
      "plan 1 1 HB-A 1h\n  leg 00:05 00:20 LSGG 240 101\n  leg 00:30 00:55 LSZH 240 102\n",
  };
  for (const char* lines : good) {
    auto errors = Check(std::string(kHeader) + lines);
    EXPECT_TRUE(errors.empty()) << lines << (errors.empty() ? "" : schedule::FormatError(errors[0]));
  }
}

TEST(ScheduleText, ClockTimes) {
  EXPECT_EQ(schedule::ParseClockTime("00:00"), 0u);
  EXPECT_EQ(schedule::ParseClockTime("23:59:59"), 86399u);
  // Hours go past 23 because a plan's period can be 168h. Whether a time fits its own plan's
  // period is a separate check, made with the plan's legs.
  EXPECT_EQ(schedule::ParseClockTime("167:30"), 167u * 3600 + 1800);
  // Minutes and seconds must be below 60, and a single minute digit, a missing field, a fourth
  // field, a sign or a four-digit hour is refused.
  for (const char* bad :
       {"", "12", "12:60", "12:00:60", "1:2:3:4", "12:", "-1:00", "aa:bb", "12:5", "1000:00"}) {
    EXPECT_FALSE(schedule::ParseClockTime(bad).has_value()) << bad;
  }
}

}  // namespace

namespace {

// The error line of a schedule holding `line` after the header.
std::string FirstErrorLine(const std::string& line) {
  const auto errors = Check(std::string(kHeader) + line);
  // An empty string when nothing was reported keeps front() off an empty list and makes the
  // caller's search for the expected text fail.
  return errors.empty() ? std::string() : schedule::FormatError(errors.front());
}

}  // namespace

// What a hostile schedule puts into an error reaches the terminal escaped and cut.
TEST(ScheduleText, ErrorsShowControlCharactersEscapedAndLongWordsCut) {
  struct Case {
    // A std::string and not a const char*, because one case holds a zero byte, at which a C string
    // would end. For the same reason that byte is added as a string of length one.
    std::string line;
    const char* shown;  // a part of the error line
  };
  // The count in the last case is 100002 and not 100000 because it includes the two quotes around
  // the word.
  const Case cases[] = {
      {std::string("frob\x1b[2J\n"), "unknown record 'frob\\x1B[2J'"},
      {std::string("plan 1 1 HB-A 5\x07h\n"), "period '5\\x07h' is not"},
      {std::string("plan 1 1 HB-A 24h\n  leg 06:00 07:00 LS") + std::string(1, '\0') +
           "G 240 101\n  leg 08:00 09:00 LSZH 240 102\n",
       "unknown airport 'LS\\x00G'"},
      {"airport " + std::string(100000, 'Q') + " 1 2 3\n",
       "t.txt:4: airport code 'QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...(100002 characters) is not"},
  };
  for (const Case& c : cases) {
    const std::string shown = FirstErrorLine(c.line);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown.substr(0, 300);
    EXPECT_LT(shown.size(), 300u);
    // The cast matters where char is signed: a byte of 0x80 or above would be negative there and
    // would pass for a control character.
    for (const char ch : shown) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << shown.substr(0, 300);
  }
}
