/*
 * Writes small traffic and taxi data sets to disk, reads them back and compares what the checker
 * reports with the findings expected. The fixture's Check takes one pair of files through saving,
 * loading and checking; many tests change a detail of the clean fixtures, which are shown to give
 * no findings, so whatever is reported comes from that change. Where a change brings findings
 * beside the point, the test filters by code before comparing. The tests of unreadable, truncated
 * and corrupted files overwrite the saved bytes themselves and call the loader directly, and some
 * of them run the text and JSON dumps on what was loaded. The last test needs no disk and covers
 * only the printing of a single field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bgl_dump_check/fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/check_findings.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl/dump_render.h"

namespace fs = std::filesystem;
using bgl_cli::Finding;

namespace {

// Gives each test its own data set root on disk, so the checker sees what the reader makes of real
// files and not the structures the test built in memory.
class DataSetFolder : public ::testing::Test {
 protected:
  // Sets only the path. The tests that write bytes by hand into the "database" folder save a whole
  // data set first, so that this folder exists by then.
  void SetUp() override {
    // A folder that is not there yet: the data set makes it.
    root_ = fs::path(ScratchDir("check")) / "root";
  }

  // Saves both files under root_, loads them again and returns the checker's findings in the order
  // it gives them. A test may call it repeatedly: a later call saves over the same root, so its
  // result reflects the last pair passed in.
  std::vector<Finding> Check(const bgl::TrafficFile& traffic, const bgl::TaxiFile& taxi) {
    bgl::SaveDataSet(root_.string(), traffic, taxi);
    const bgl_cli::DataSetLoad set = bgl_cli::LoadDataSet(root_.string());
    return bgl_cli::CheckDataSet(set);
  }

  // The data set root; traffic.bgl and taxipark.bgl lie in its "database" folder.
  fs::path root_;
};

// Joins the findings into one text, a line each. It is streamed into failed expectations, so that
// a wrong count shows what was reported, and is searched where a test looks for wording.
std::string AllLines(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += bgl_cli::FindingLine(f) + "\n";
  return text;
}

// The baseline of the tests that alter one thing in the clean fixtures: if this one fails, extra
// findings in those say nothing about their change.
TEST_F(DataSetFolder, CleanDataSetHasNoFindings) {
  const auto findings = Check(fixtures::CleanTraffic(), fixtures::CleanTaxi());
  EXPECT_TRUE(findings.empty()) << AllLines(findings);
}

// Checks one fixture that holds one case of each code listed. Each row must match exactly one
// finding, and the total must equal the number of rows, so a finding reported twice or one that no
// row expects fails the test.
TEST_F(DataSetFolder, EveryKindOfFindingNamesItsRecord) {
  const auto findings = Check(fixtures::TrafficWithFindings(), fixtures::TaxiWithFindings());
  struct Expected {
    const char* code;
    const char* record;
    // Only a part is compared, so the wording around it may change, but the numbers and names
    // quoted here may not.
    const char* problem;  // a part of the problem text
  };
  const Expected expected[] = {
      {"size-remainder", "flight plans record 8 at offset", "6 bytes left over"},
      {"duplicate-airport", "airport \"EGLL\"", "appears 2 times"},
      {"long-title", "aircraft 5 \"TTTT", "101 characters"},
      {"duplicate-aircraft", "aircraft 0", "appears 2 times"},
      {"unknown-aircraft", "flight plan 2 \"D-AIRB\"", "aircraft 9 is not in the file"},
      {"unknown-airport", "flight plan 3 \"D-AIRC\" leg 0", "\"LFPG\" is not in the file"},
      {"airport-case", "flight plan 4 \"D-AIRD\" leg 0", "\"eddf\" is filed as \"EDDF\""},
      {"period-code", "flight plan 5 \"D-AIRE\"", "period code 9"},
      {"no-departure-path", "flight plan 6 \"D-AIRF\" leg 0", "\"EDDF\" flight 500"},
      {"no-arrival-path", "flight plan 6 \"D-AIRF\" leg 1", "\"EGLL\" flight 501"},
      {"duplicate-plan", "flight plan 1", "(\"D-AIRA\", \"D-DUPE\")"},
      {"missing-plan", "cell 191,54 entry 1", "plan 77 is not in the file"},
      {"no-leg", "cell 191,54 entry 2 (plan 1 \"D-AIRA\")", "window start 06:00:00"},
      {"duplicate-cell", "cell 191,54 (schedule 2)", "same cell"},
      {"arrival-after-cruise", "flight plan 9 \"D-AIRI\" leg 0, \"EGLL\" to \"EDDF\"",
       "reaches EDDF at 07:30, 30 min"},
      {"arrival-before-cruise", "flight plan 9 \"D-AIRI\" leg 1, \"EDDF\" to \"EGLL\"",
       "the scheduled arrival 10:00 comes 29 min 59 s before"},
      {"overlapping-windows", "flight plan 1 \"D-AIRA\"",
       "cell 191,54 entry 0 and cell 192,54 entry 0 both hold 09:49:56 to 09:59:55"},
      {"unscheduled-plans", "flight plans",
       "7 of 8 plans are named by no cell entry (flight plan 2 \"D-AIRB\""},
  };
  for (const Expected& e : expected) {
    // Code, record and problem must all match in the same finding; a right code on the wrong
    // record does not count.
    const auto match = [&](const Finding& f) {
      return f.code == e.code && f.record.find(e.record) != std::string::npos &&
             f.problem.find(e.problem) != std::string::npos;
    };
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(), match), 1) << e.code << "\n"
                                                                         << AllLines(findings);
  }
  // Nothing else: each finding above stands alone in the fixture.
  EXPECT_EQ(findings.size(), std::size(expected)) << AllLines(findings);
}

// What leaves traffic silently absent: each change to the clean set gives
// exactly the findings named, and the problem text shows the numbers.
TEST_F(DataSetFolder, DataThatNeverShowsAnAircraftIsFound) {
  // One change to the clean set and what it must lead to. The change is a plain function pointer,
  // so its lambdas cannot capture anything and have to work on the two files passed in.
  struct Case {
    const char* name;
    void (*change)(bgl::TrafficFile&, bgl::TaxiFile&);
    // The codes without their number or order; a code reported several times counts once.
    std::set<std::string> codes;
    // Looked for in the lines of all the findings together, so it is found whichever finding
    // carries it.
    const char* problem;  // a part of the first finding's problem
  };
  const Case cases[] = {
      {"no cell schedule at all",
       [](bgl::TrafficFile& t, bgl::TaxiFile&) { t.cellSchedules.clear(); },
       {"no-cell-schedules"},
       "1 flight plans but no cell schedule"},
      {"a plan no entry names",
       [](bgl::TrafficFile& t, bgl::TaxiFile&) {
         // A copy keeps the legs of plan 1 valid; with its own id and tail number it is no
         // duplicate, and the one thing left to report is that no cell entry names plan 2.
         t.flightPlans.push_back(t.flightPlans[0]);
         t.flightPlans.back().planId = 2;
         t.flightPlans.back().tailNumber = "D-AIRZ";
       },
       {"unscheduled-plans"},
       "1 of 2 plans are named by no cell entry (flight plan 2 \"D-AIRZ\")"},
      {"the only entry in a duplicate schedule",
       [](bgl::TrafficFile& t, bgl::TaxiFile&) {
         // The copy goes in front and becomes the cell's first schedule, naming plan 99. The
         // untouched schedule with plan 1 is now the second one for that cell. Plan 1 must then be
         // reported as unscheduled, which shows that an entry in a duplicate schedule does not
         // count as naming its plan.
         t.cellSchedules.insert(t.cellSchedules.begin(), t.cellSchedules[0]);
         t.cellSchedules[0].entries[0].planId = 99;
       },
       {"missing-plan", "duplicate-cell", "unscheduled-plans"},
       "plan 99 is not in the file"},
      {"an airport beyond the pole",
       [](bgl::TrafficFile& t, bgl::TaxiFile&) { t.airports[1].rawLatitude = 10001751; },
       {"unusable-airport"},
       "beyond a pole"},
      {"a taxi node heading that is not a number",
       [](bgl::TrafficFile&, bgl::TaxiFile& x) { x.paths[0].nodes[1].heading = std::nan(""); },
       {"unusable-taxi-path"},
       "not a finite number"},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so one change does not carry over into the next.
    bgl::TrafficFile traffic = fixtures::CleanTraffic();
    bgl::TaxiFile taxi = fixtures::CleanTaxi();
    c.change(traffic, taxi);
    const auto findings = Check(traffic, taxi);
    std::set<std::string> codes;
    for (const Finding& f : findings) codes.insert(f.code);
    // An unusable airport or path may bring findings of what it breaks; the named ones must be there.
    for (const std::string& code : c.codes) {
      EXPECT_EQ(codes.count(code), 1u) << c.name << "\n" << AllLines(findings);
    }
    // In the other cases the set must match exactly, so a code too many fails as well as one
    // missing.
    if (c.codes.count("unusable-airport") == 0 && c.codes.count("unusable-taxi-path") == 0) {
      EXPECT_EQ(codes, c.codes) << c.name << "\n" << AllLines(findings);
    }
    EXPECT_NE(AllLines(findings).find(c.problem), std::string::npos) << c.name << "\n" << AllLines(findings);
  }
}

// Tests the limit of 8,000 entries from both sides: 4,000 + 4,001 = 8,001 is reported at both
// cells, 4,000 + 4,000 = 8,000 is not.
TEST_F(DataSetFolder, ABlockOfCellsTooFullForOneRebuildIsFoundAtEachCellItCrowds) {
  bgl::TrafficFile traffic = fixtures::CleanTraffic();
  // Copied before cellSchedules is replaced below, as the lambda builds each cell from it.
  const bgl::CellSchedule lone = traffic.cellSchedules[0];
  // 4,000 entries in the clean cell, 4,001 in its eastern neighbour, 100 two
  // columns further: only the blocks of the first two hold more than 8,000.
  // The added entries name a plan not in the file (each a finding of its own).
  auto filled = [&](int column, int entries) {
    bgl::CellSchedule cell = lone;
    cell.column = static_cast<uint16_t>(column);
    // The resize keeps the clean entry in front and fills up with copies of an entry for plan 77,
    // so the total is exactly the number asked for.
    cell.entries.resize(static_cast<std::size_t>(entries),
                        bgl::CellEntry{77, lone.entries[0].windowStart, lone.entries[0].windowEnd});
    return cell;
  };
  // Columns 191, 192 and 194. The blocks around 191 and 192 each hold both large cells, while the
  // one around 194 spans columns 193 to 195 and holds just its own 100 entries.
  traffic.cellSchedules = {filled(fixtures::kCleanColumn, 4000), filled(fixtures::kCleanColumn + 1, 4001),
                           filled(fixtures::kCleanColumn + 3, 100)};
  const auto findings = Check(traffic, fixtures::CleanTaxi());
  std::vector<std::string> crowded;
  for (const Finding& f : findings) {
    // The missing-plan findings of the filler entries are left out here; record and problem are
    // joined so that place and count are compared together.
    if (f.code == "crowded-cell") crowded.push_back(f.record + ": " + f.problem);
  }
  EXPECT_EQ(crowded, (std::vector<std::string>{
                         "cell 191,54: the 3 x 3 cells around it hold 8001 cell entries (more than 8000)",
                         "cell 192,54: the 3 x 3 cells around it hold 8001 cell entries (more than 8000)"}))
      << AllLines(findings);

  // One entry fewer and no block is crowded.
  traffic.cellSchedules[1].entries.pop_back();
  // The second cell now has 4,000 entries as well, and a sum of exactly 8,000 is still allowed.
  for (const Finding& f : Check(traffic, fixtures::CleanTaxi()))
    EXPECT_NE(f.code, "crowded-cell") << f.record;
}

// Where two cells lie for one user's 3 x 3 block to hold both: up to two
// columns and two rows apart, in any direction; three apart never; and the
// grid does not wrap at 180 degrees, as the plug-in's block does not.
struct CellPair {
  // Shown when a pair fails, as the loops go through the whole table in one test.
  const char* name;
  int columnA, rowA, columnB, rowB;
  // Whether some 3 x 3 block holds both cells, which is what matters for overlapping windows. The
  // crowding test needs a closer pair and works that out for itself.
  bool oneBlock;
};
// Cell A is 191,54 except in the last pair. There, columns 0 and 383 would be neighbours only on a
// grid that wraps, so no overlap is expected.
const CellPair kCellPairs[] = {
    {"next column", 191, 54, 192, 54, true},           {"next row north", 191, 54, 191, 53, true},
    {"across a corner", 191, 54, 190, 55, true},       {"two columns east", 191, 54, 193, 54, true},
    {"two columns west", 191, 54, 189, 54, true},      {"two rows south", 191, 54, 191, 56, true},
    {"two rows north", 191, 54, 191, 52, true},        {"two apart diagonally", 191, 54, 193, 52, true},
    {"two columns and a row", 191, 54, 189, 55, true}, {"three columns east", 191, 54, 194, 54, false},
    {"three rows north", 191, 54, 191, 51, false},     {"two columns, three rows", 191, 54, 193, 57, false},
    {"three columns, a row", 191, 54, 188, 53, false}, {"either side of 180 degrees", 0, 54, 383, 54, false},
};

TEST_F(DataSetFolder, OverlappingWindowsAreFoundInEveryPairOfCellsOneBlockHolds) {
  for (const CellPair& c : kCellPairs) {
    bgl::TrafficFile traffic = fixtures::CleanTraffic();
    // The clean window 06:30-10:00 in the one cell, 09:50-11:00 of the same plan in the other.
    traffic.cellSchedules[0].column = static_cast<uint16_t>(c.columnA);
    // Cell A has to be placed before it is copied below; the copy then gets its own place and
    // window but keeps the same plan.
    traffic.cellSchedules[0].row = static_cast<uint16_t>(c.rowA);
    bgl::CellSchedule other = traffic.cellSchedules[0];
    other.column = static_cast<uint16_t>(c.columnB);
    other.row = static_cast<uint16_t>(c.rowB);
    // Packing loses a few seconds: 09:50 reads back as 09:49:56, and the 10:00 end of the clean
    // window as 09:59:55. The expected text therefore shows the unpacked times and not the ones
    // passed in.
    other.entries[0].windowStart = bgl::PackScheduleTime(9 * 3600 + 50 * 60, 6);
    other.entries[0].windowEnd = bgl::PackScheduleTime(11 * 3600, 6);
    traffic.cellSchedules.push_back(other);
    const auto findings = Check(traffic, fixtures::CleanTaxi());
    // Cell A is named first because it is first in the file, even where cell B has the lower
    // column, as with 191 and 189.
    const std::string both = "cell " + std::to_string(c.columnA) + "," + std::to_string(c.rowA) +
                             " entry 0 and cell " + std::to_string(c.columnB) + "," + std::to_string(c.rowB) +
                             " entry 0 both hold 09:49:56 to 09:59:55";
    std::vector<std::string> overlaps;
    for (const Finding& f : findings) {
      if (f.code == "overlapping-windows") overlaps.push_back(f.problem);
    }
    // Compared as a whole list: a pair that shares a block gives one finding, not one from each
    // cell's side, and a pair too far apart gives none.
    const std::vector<std::string> expected =
        c.oneBlock ? std::vector<std::string>{both} : std::vector<std::string>{};
    EXPECT_EQ(overlaps, expected) << c.name << "\n" << AllLines(findings);
  }
}

// The findings of cell entries come in the order of the entries in the file,
// with a cell's second schedule where it lies, and overlapping windows in the
// order of each plan's first entry, whatever the order of the plans.
TEST_F(DataSetFolder, CellEntryFindingsComeInFileOrderAcrossPlans) {
  // Packs a time of day with the same second argument for all entries, so the windows differ in
  // hours and minutes alone.
  const auto at = [](uint32_t hours, uint32_t minutes) {
    return bgl::PackScheduleTime(hours * 3600 + minutes * 60, 6);
  };
  bgl::TrafficFile traffic = fixtures::CleanTraffic();
  // Plan 2 has the same legs as plan 1, so a window starting at 06:00 selects no leg for either of
  // them.
  bgl::FlightPlan second = traffic.flightPlans[0];
  second.planId = 2;
  second.tailNumber = "D-AIRB";
  traffic.flightPlans.push_back(second);
  const uint16_t column = fixtures::kCleanColumn;
  const uint16_t row = fixtures::kCleanRow;
  // Ten columns away is beyond the reach of one block. The long 06:00 to 10:00 windows therefore
  // do not overlap those of the same plan in the other cell, and each plan is left with one
  // overlap, inside a single cell.
  const auto far = static_cast<uint16_t>(column + 10);
  // A window start on a departure selects no leg.
  traffic.cellSchedules = {{column,
                            row,
                            {{2, at(6, 0), at(10, 0)},
                             {99, at(6, 30), at(10, 0)},
                             {1, at(6, 30), at(7, 0)},
                             {1, at(6, 40), at(6, 50)}},
                            std::nullopt},
                           {column, row, {{1, at(6, 30), at(7, 0)}}, std::nullopt},
                           {far,
                            row,
                            {{98, at(6, 30), at(7, 0)},
                             {1, at(6, 0), at(10, 0)},
                             {2, at(6, 30), at(7, 0)},
                             {2, at(6, 40), at(7, 10)}},
                            std::nullopt}};
  // Keeps the order in which the findings were reported, which is what is tested; findings with
  // other codes are dropped.
  std::vector<std::string> found;
  for (const Finding& f : Check(traffic, fixtures::CleanTaxi())) {
    if (f.code == "missing-plan" || f.code == "no-leg" || f.code == "duplicate-cell" ||
        f.code == "overlapping-windows") {
      found.push_back(f.code + ": " + f.record);
    }
  }
  const std::string near = "cell 191,54";
  const std::string away = "cell 201,54";
  // The duplicate schedule is reported between the two cells, where it lies in the file, and its
  // own entry adds no overlap. Overlaps follow the cell entries. Plan 2 comes before plan 1
  // because the very first entry of the file names it, although its overlapping windows lie in the
  // later cell.
  const std::vector<std::string> expected = {
      "no-leg: " + near + " entry 0 (plan 2 \"D-AIRB\")", "missing-plan: " + near + " entry 1",
      "duplicate-cell: " + near + " (schedule 2)",        "missing-plan: " + away + " entry 0",
      "no-leg: " + away + " entry 1 (plan 1 \"D-AIRA\")", "overlapping-windows: flight plan 2 \"D-AIRB\"",
      "overlapping-windows: flight plan 1 \"D-AIRA\"",
  };
  EXPECT_EQ(found, expected);
}

// The entries a rebuild fills in one frame are those of the nine cells around
// the user: a crowded block is found at a cell whose neighbour lies beside,
// above or across a corner from it, and not two cells away.
TEST_F(DataSetFolder, ACrowdedBlockIsFoundWhereverItsTwoCellsTouch) {
  for (const CellPair& c : kCellPairs) {
    // Entries are counted in the block centred on a cell that has a schedule, so the two must be
    // at most one column and one row apart. Columns 191 and 193 could share the block around 192,
    // but each sees only its own 4,000 or 4,001 entries from where it lies.
    const bool touch = std::abs(c.columnA - c.columnB) <= 1 && std::abs(c.rowA - c.rowB) <= 1;
    bgl::TrafficFile traffic = fixtures::CleanTraffic();
    const bgl::CellSchedule lone = traffic.cellSchedules[0];
    auto filled = [&](int column, int row, int entries) {
      bgl::CellSchedule cell = lone;
      cell.column = static_cast<uint16_t>(column);
      cell.row = static_cast<uint16_t>(row);
      cell.entries.resize(static_cast<std::size_t>(entries),
                          bgl::CellEntry{77, lone.entries[0].windowStart, lone.entries[0].windowEnd});
      return cell;
    };
    // 4,000 and 4,001 entries: 8,001 in a block that holds both.
    traffic.cellSchedules = {filled(c.columnA, c.rowA, 4000), filled(c.columnB, c.rowB, 4001)};
    std::set<std::string> crowded;
    const auto findings = Check(traffic, fixtures::CleanTaxi());
    for (const Finding& f : findings) {
      if (f.code == "crowded-cell") crowded.insert(f.record);
    }
    const std::string a = "cell " + std::to_string(c.columnA) + "," + std::to_string(c.rowA);
    const std::string b = "cell " + std::to_string(c.columnB) + "," + std::to_string(c.rowB);
    // Touching cells are both reported, as each lies in the other's block.
    const std::set<std::string> expected = touch ? std::set<std::string>{a, b} : std::set<std::string>{};
    EXPECT_EQ(crowded, expected) << c.name << "\n" << AllLines(findings);
  }
}

// Checks the whole line for one finding from each file: file name, record, problem and then the
// effect in the simulator.
TEST_F(DataSetFolder, FindingLineTellsWhatTheUserSees) {
  const auto findings = Check(fixtures::TrafficWithFindings(), fixtures::TaxiWithFindings());
  const std::string text = AllLines(findings);
  EXPECT_NE(
      text.find("traffic.bgl: flight plan 2 \"D-AIRB\": aircraft 9 is not in the file; in the simulator: "
                "model \"NULL\" and cruise speed 0"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find("taxipark.bgl: flight plan 6 \"D-AIRF\" leg 1: no arrival taxi path for \"EGLL\" flight 501; "
                "in the simulator: on arrival it is parked at 50050 ft"),
      std::string::npos)
      << text;
}

TEST_F(DataSetFolder, CaseOnlyDifferenceInATaxiPathCodeIsPointedOut) {
  bgl::TrafficFile traffic = fixtures::CleanTraffic();
  bgl::TaxiFile taxi = fixtures::CleanTaxi();
  for (bgl::TaxiPath& path : taxi.paths) {
    // Refiles one path under another spelling. The exact lookup for the arrival then fails, and
    // the problem text has to name the spelling that was found.
    if (path.icao == "EDDF" && path.pathCode == 'A') path.icao = "Eddf";
  }
  const auto findings = Check(traffic, taxi);
  // Stops the test here on any other count, as the lines below read findings[0].
  ASSERT_EQ(findings.size(), 1u) << AllLines(findings);
  EXPECT_EQ(findings[0].code, "no-arrival-path");
  EXPECT_NE(findings[0].problem.find("one is filed under \"Eddf\""), std::string::npos)
      << findings[0].problem;
}

TEST_F(DataSetFolder, RemainderInACellScheduleOrTaxiPathIsFound) {
  bgl::TrafficFile traffic = fixtures::CleanTraffic();
  // 19 bytes in all, where the last 3 do not fill another 8.
  traffic.cellSchedules[0].recordSize = 8 + 8 + 3;
  bgl::TaxiFile taxi = fixtures::CleanTaxi();
  // 27 + 72 + 35 = 134 bytes: the 35 left over are one short of another 36, the largest remainder
  // possible.
  taxi.paths.back().recordSize = 27 + 2 * 36 + 35;
  const auto findings = Check(traffic, taxi);
  std::set<std::string> records;
  for (const Finding& f : findings) {
    // Cuts the record text before " at ", so the comparison does not depend on the byte offset,
    // which moves with the layout of the fixture.
    if (f.code == "size-remainder") records.insert(f.file + " " + f.record.substr(0, f.record.find(" at ")));
  }
  EXPECT_EQ(records, (std::set<std::string>{"traffic.bgl cell schedules record 0",
                                            "taxipark.bgl taxi paths record 3"}))
      << AllLines(findings);
}

TEST_F(DataSetFolder, UnreadableFilesAreFindingsOfTheirOwn) {
  // Saves a complete set first, which creates the folder; the two files are then replaced by
  // unreadable ones.
  bgl::SaveDataSet(root_.string(), fixtures::CleanTraffic(), fixtures::CleanTaxi());
  bgl::Bytes cut = bgl::WriteTrafficFile(fixtures::CleanTraffic());
  cut.resize(200);  // inside the section index
  bgl::SaveFile((root_ / "database" / "traffic.bgl").string(), cut);
  // The file has to go first, since a directory cannot be created where a file of that name
  // exists.
  fs::remove(root_ / "database" / "taxipark.bgl");
  fs::create_directory(root_ / "database" / "taxipark.bgl");

  const bgl_cli::DataSetLoad set = bgl_cli::LoadDataSet(root_.string());
  const auto findings = bgl_cli::CheckDataSet(set);
  // Both indexed findings must exist. More may follow, as whatever could not be loaded can bring
  // findings of its own.
  ASSERT_GE(findings.size(), 2u) << AllLines(findings);
  EXPECT_EQ(findings[0].code, "read-error");
  EXPECT_NE(findings[0].problem.find("section index at offset 168"), std::string::npos)
      << findings[0].problem;
  EXPECT_EQ(findings[1].code, "not-opened");
  EXPECT_EQ(findings[1].problem, "is a directory, not a data file");
}

TEST_F(DataSetFolder, DumpOfATruncatedFileShowsWhatWasLoadedAndWhereReadingStopped) {
  bgl::TrafficFile traffic = fixtures::CleanTraffic();
  // Three plans in all. They are equal, so the failure can be told only by its record and leg
  // number.
  traffic.flightPlans.push_back(traffic.flightPlans[0]);
  traffic.flightPlans.push_back(traffic.flightPlans[0]);
  const bgl::Bytes whole = bgl::WriteTrafficFile(traffic);
  const std::string path = (root_ / "traffic.bgl").string();

  // Find the cut that ends inside the third plan's second leg: the shortest
  // prefix the reader takes two whole plans and a one-legged third from.
  bool seen = false;
  for (std::size_t size = 272; size < whole.size() && !seen; ++size) {
    bgl::SaveFile(path, bgl::Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    // New lists for each cut, so they hold nothing from a shorter one.
    TrafficLists lists;
    const bgl_cli::FileLoad load = bgl_cli::LoadDataFile(path, bgl_cli::DataFileKind::kTraffic, lists);
    // Counted from 0: record 2 is the third plan and subRecord 1 its second leg. Cuts that fail
    // elsewhere are passed over.
    if (!load.report.failed || load.report.failure.section != DataSection::kFlightPlans ||
        load.report.failure.record != 2 || load.report.failure.subRecord != 1) {
      continue;
    }
    seen = true;
    EXPECT_EQ(load.report.status, kLoadReadError);
    EXPECT_EQ(load.messages, std::vector<std::string>{"ERR_UNABLE_TO_OPEN_FILE : traffic.bgl"});
    const nlohmann::ordered_json json = bgl_cli::JsonDump(load, lists);
    // The plan being read when the file ended is kept with the one leg that was complete, and
    // nothing is listed for the section after it.
    EXPECT_EQ(json["flightPlans"].size(), 3u);
    EXPECT_EQ(json["flightPlans"][2]["legs"].size(), 1u);
    EXPECT_EQ(json["cellSchedules"].size(), 0u);
    EXPECT_EQ(json["failure"]["offset"].get<uint64_t>(), load.report.failure.offset);
    EXPECT_LE(load.report.failure.offset, size);
    std::ostringstream text;
    bgl_cli::WriteTextDump(text, load, lists);
    EXPECT_NE(text.str().find("read error: flight plans record 2 leg 1 at offset " +
                              std::to_string(load.report.failure.offset)),
              std::string::npos)
        << text.str();
  }
  // The expectations sit inside the loop and would not run at all if no cut matched; this makes
  // that a failure.
  EXPECT_TRUE(seen);
}

TEST_F(DataSetFolder, EveryTruncationOrCorruptSizeIsAReadErrorWithItsOffset) {
  bgl::SaveDataSet(root_.string(), fixtures::TrafficWithFindings(), fixtures::TaxiWithFindings());
  const bgl::Bytes whole = bgl::WriteTrafficFile(fixtures::TrafficWithFindings());
  const std::string path = (root_ / "database" / "traffic.bgl").string();
  std::vector<bgl::Bytes> damaged;
  // The prefix of length k lands at index k, which the loop below uses to tell cut files from
  // overwritten ones.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
  }
  // Every aligned word set to a huge count, size or position in turn.
  for (std::size_t at = 168; at + 4 <= whole.size(); at += 4) {
    bgl::Bytes bytes = whole;
    // Makes the word 0xffffffff while the file keeps its length.
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = 0xff;
    damaged.push_back(bytes);
  }
  int readErrors = 0;
  for (std::size_t k = 0; k < damaged.size(); ++k) {
    const bgl::Bytes& bytes = damaged[k];
    const bool cut = k < whole.size();
    // Replaces traffic.bgl alone; the taxi file stays as saved above.
    bgl::SaveFile(path, bytes);
    const bgl_cli::DataSetLoad set = bgl_cli::LoadDataSet(root_.string());
    const auto findings = bgl_cli::CheckDataSet(set);
    std::ostringstream text;
    // Both dumps run on each damaged file, whether or not reading failed, and must get through
    // whatever was loaded. The JSON is turned into text as well, because the library throws at
    // that step on strings that are not valid UTF-8.
    bgl_cli::WriteTextDump(text, set.traffic, *set.manager);
    (void)bgl_cli::JsonDump(set.traffic, *set.manager).dump();
    // A word overwritten in a place the reader does not depend on may still load; such a file has
    // passed once the check and the dumps are through.
    if (set.traffic.report.status != kLoadReadError) continue;
    ++readErrors;
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].code, "read-error");
    EXPECT_NE(findings[0].problem.find(" at offset "), std::string::npos) << findings[0].problem;
    // A cut file fails at or before its end; a corrupt position may send the
    // failing read anywhere, and that position is what is reported.
    if (cut) {
      EXPECT_LE(set.traffic.report.failure.offset, bytes.size());
    }
  }
  // Every cut short of the whole file stops the reader.
  EXPECT_GE(readErrors, static_cast<int>(whole.size()));
}

TEST(DumpText, FieldsFromTheFileArePrintedSafely) {
  const struct {
    const char* field;
    // The most characters taken from the field. A terminator before it ends the text sooner, as
    // the empty field with a bound of 4 shows.
    std::size_t bound;
    const char* printed;
  } cases[] = {
      {"N1234567XYZ", 8, "N1234567"},   // an unterminated 8-character tail stops at its bound
      {"EG\"L\\", 5, "EG\\\"L\\\\"},    // quotes and backslashes escaped
      {"A\x01\xff", 3, "A\\x01\\xff"},  // control and high bytes as escapes
      {"", 4, ""},
  };
  // Compares the returned text in full, so it must hold no character past the bound: "N1234567XYZ"
  // with a bound of 8 loses its "XYZ".
  for (const auto& c : cases) EXPECT_EQ(bgl_cli::PrintableField(c.field, c.bound), c.printed) << c.printed;
}

}  // namespace
