/*
 * Compiles schedule texts into traffic and taxi path files and checks the result from both ends:
 * read back through TrafficDatabase, and through the loader and checker of the command-line tools.
 * Text goes through Parsed into a Schedule, then either CompileDataSet writes the pair under a
 * root folder or CompileToSinks fills memory, and a CompileReport carries errors, timing notes and
 * counts. The tests pin three outcomes: schedule errors return false, failed writes throw, and
 * timing notes let the compile succeed. Further tests cover output that does not depend on the
 * worker count, and the largest file size a layout accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/traffic_database.h"
#include "host/host_services.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/check_findings.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/dump_loading.h"
#include "tools/bgl/schedule_text.h"

using namespace wt;

namespace fs = std::filesystem;

namespace {

// The base text packs in the cases the round trip checks: airport codes spelled in another case
// than their airport line (lsgg, lszh), a west longitude, a daily and a weekly plan, high flight
// numbers and levels, and one path for two flights. It is 16 lines long, and
// ASchedulesErrorsWriteNothing counts on that, so a line added here shifts the number expected
// there.
const char* kSchedule =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "airport EGLL 51.4700 -0.4543 25\n"
    "aircraft 0 450 \"Wendrel A320 Alpine\"\n"
    "aircraft 7 280 \"Wendrel ATR 72\"\n"
    "plan 900 7 HB-ABCDE 24h percent=60 flag\n"
    "  leg 06:00 06:42 lsgg FL240 101 flag\n"
    "  leg 08:00 08:42 LSZH FL250 16383\n"
    "plan 901 0 G-EUUA 168h\n"
    "  leg 30:00 31:12 EGLL FL370 201\n"
    "  leg 33:00 34:12 LSZH FL1023 202\n"
    "path lszh A 16383,202 47.4800 8.5380\n"
    "  node 0 47.4700 8.5500\n"
    "  node 22 47.4690 8.5520 heading=45 length=300 extra=3\n"
    "path EGLL d 201 51.4700 -0.4543\n"
    "  node 30 51.4700 -0.5000\n";

// Parse errors fail the calling test but do not stop it, and the schedule read so far is still
// returned. The file name given here is the one the warning tests expect at the start of each
// message.
schedule::Schedule Parsed(const std::string& text) {
  schedule::Schedule s;
  std::vector<schedule::Error> errors;
  std::istringstream in(text);
  schedule::ParseSchedule(in, "roundtrip.txt", &s, &errors);
  // gtest evaluates the streamed message only when the expectation fails, so front() is never
  // called on an empty vector.
  EXPECT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  return s;
}

class CompileFolder : public ::testing::Test {
 protected:
  // Only the path is formed here; the folder itself is left for the compile to create, which lets
  // a test take a missing root_ as proof that nothing was written.
  void SetUp() override { root_ = fs::path(ScratchDir("compile")) / "root"; }

  // Binary mode keeps the bytes as they are for comparison. A file that cannot be opened gives an
  // empty string, not an error.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_;
};

TEST_F(CompileFolder, ThePlugInsReadersSeeEveryField) {
  schedule::CompileReport report;
  ASSERT_TRUE(schedule::CompileDataSet(Parsed(kSchedule), root_.string(), {}, &report));
  // As in Parsed, timing[0] is touched only when the list is not empty.
  EXPECT_TRUE(report.timing.empty()) << schedule::FormatTimingWarning(Parsed(kSchedule), report.timing[0]);

  HostServices host;
  TrafficDatabase db(host, root_.string());
  EXPECT_TRUE(host.HeldMessages().empty());
  ASSERT_EQ(db.airportCount, 3);
  int airports = 0;
  for (const AirportRecord& record : db.airports) {
    const AirportRecord* a = &record;
    ++airports;
    if (std::strcmp(a->icao, "EGLL") == 0) {
      // Degrees and minutes are stored apart, and adding minutes / 60 must restore the signed
      // value, for the west longitude below as well.
      EXPECT_NEAR(a->latDegrees + a->latMinutes / 60.0, 51.47, 1e-5);
      EXPECT_NEAR(a->lonDegrees + a->lonMinutes / 60.0, -0.4543, 1e-5);
      EXPECT_EQ(a->elevation, 25);
    }
  }
  EXPECT_EQ(airports, 3);
  ASSERT_GE(db.aircraft.size(), 2u);
  EXPECT_EQ(db.aircraft[0].id, 1);  // file id 0, read as 0 + 1
  EXPECT_STREQ(db.aircraft[0].title, "Wendrel A320 Alpine");
  EXPECT_EQ(db.aircraft[1].cruiseSpeed, 280);

  ASSERT_GE(db.flightPlans.size(), 2u);
  const FlightPlan* p = &db.flightPlans[0];
  EXPECT_EQ(p->planId, 900u);
  // The plan names aircraft 7. Aircraft references are read with the same + 1 as the aircraft ids,
  // so plan and aircraft still match.
  EXPECT_EQ(p->aircraftId, 8u);
  // The tail number has exactly eight characters, so it is compared by length and not by a
  // terminator.
  EXPECT_EQ(std::string(p->tailNumber, 8), "HB-ABCDE");
  EXPECT_EQ(p->percent, 60);
  // Period code 6 stands for 24h; the weekly plan below must come back with 7 for 168h.
  EXPECT_EQ(p->periodCode, 6);
  EXPECT_EQ(p->planFlag, 1);
  ASSERT_EQ(p->legCount, 2u);
  const FlightLeg* l = p->legs;
  // Schedule times are packed into 16 bits together with the period code and come back rounded,
  // hence a tolerance of 6 s.
  EXPECT_NEAR(l->departTime, 6 * 3600.0, 6);
  EXPECT_NEAR(l->arriveTime, 6 * 3600.0 + 42 * 60, 6);
  // A leg to "lsgg" carries the airport's own spelling, which the index finds.
  EXPECT_STREQ(l->arriveIcao, "LSGG");
  EXPECT_EQ(l->flightLevel, 240);
  EXPECT_EQ(l->flightNumber, 101);
  EXPECT_EQ(l->legFlag, 1);
  // 16383 has its fourteen low bits all set, so a number cut short, or one spilling into the leg
  // flag checked next, would show here.
  EXPECT_EQ(l[1].flightNumber, 16383);
  EXPECT_EQ(l[1].legFlag, 0);
  const FlightPlan* weekly = &db.flightPlans[1];
  EXPECT_EQ(weekly->periodCode, 7);
  ASSERT_EQ(weekly->legCount, 2u);
  // A weekly plan spreads the packed time over seven days, so its steps are coarser and the
  // tolerance grows to 40 s. The hour 30 counts on from the start of the period and is not wrapped
  // to 6.
  EXPECT_NEAR(weekly->legs[0].departTime, 30 * 3600.0, 40);
  EXPECT_EQ(weekly->legs[1].flightLevel, 1023);

  // Cell schedules: every entry names a plan of the file, and the hub's cell has both plans.
  int hubEntries = 0;
  std::size_t entries = 0;
  for (const CellSchedule& c : db.cellSchedules) {
    for (const CellEntry& e : c.Entries()) {
      ++entries;
      EXPECT_TRUE(e.planId == 900 || e.planId == 901);
      if (c.cellColumn == 201 && c.cellRow == 60) ++hubEntries;
    }
  }
  EXPECT_GE(hubEntries, 2);
  // Each window the compiler reports must be in the file as one cell entry, neither lost nor
  // doubled.
  EXPECT_EQ(entries, report.windows);

  // Taxi paths: one record per flight number, under the airport's spelling,
  // headings and lengths worked out from the points.
  std::vector<const TaxiPath*> paths;
  for (const TaxiPath& t : db.taxiPaths) paths.push_back(&t);
  // The LSZH path lists flights 16383 and 202 and becomes two records in that order; the EGLL path
  // is the third.
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(std::string(paths[0]->icao, 4), "LSZH");
  EXPECT_EQ(paths[0]->flightNumber, 16383);
  EXPECT_EQ(paths[1]->flightNumber, 202);
  // The path code keeps the case it was written in, unlike the airport code.
  EXPECT_EQ(paths[2]->pathCode, 'd');
  EXPECT_NEAR(paths[0]->latitude, 47.48 * 3600, 1e-6);
  ASSERT_GE(paths[0]->nodeCount, 2u);
  const TaxiNode* first = paths[0]->nodes;
  // From (47.48, 8.538) to (47.47, 8.55): south-east.
  EXPECT_GT(first->heading, 1.5708);
  EXPECT_LT(first->heading, 3.1416);
  // Flat-earth estimate in feet, at 60 nm to a degree and 6077 ft to a nautical mile: 0.01 degrees
  // north is about 3646 ft, 0.012 degrees east shrinks by the cosine of the latitude to about 2957
  // ft, and the distance is about 4695 ft.
  const double north = 0.01 * 60 * 6077, east = 0.012 * 60 * 6077 * std::cos(47.475 * 0.0174533);
  EXPECT_NEAR(first->length, std::hypot(north, east), 5);
  EXPECT_EQ(first[1].kind, 22);
  EXPECT_EQ(first[1].extraCode, 3);
  // This node gives its own heading and length, which must win over values worked out from the
  // points; only the unit changes, 45 degrees to about 0.785 rad.
  EXPECT_NEAR(first[1].heading, 45 * 0.017453292519943295, 1e-12);
  EXPECT_DOUBLE_EQ(first[1].length, 300);
  // West longitudes are stored as the host reports them, 0..1296000 arc-seconds.
  EXPECT_NEAR(paths[2]->longitude, 1296000 - 0.4543 * 3600, 1e-6);
  // Nodes use the same range as the reference point: 0.5 degrees west is 1800 arc-seconds, stored
  // as 1294200.
  EXPECT_NEAR(paths[2]->nodes->longitude, 1296000 - 0.5 * 3600, 1e-6);
}

// The appended plan parses without error, so the refusal comes from the compile step, which has to
// find the error before it creates any folder.
TEST_F(CompileFolder, ASchedulesErrorsWriteNothing) {
  schedule::CompileReport report;
  const std::string text = std::string(kSchedule) + "plan 902 7 HB-X 24h\n  leg 06:00 07:00 LSGG 240 1\n";
  EXPECT_FALSE(schedule::CompileDataSet(Parsed(text), root_.string(), {}, &report));
  ASSERT_EQ(report.errors.size(), 1u);
  // The plan follows the 16 lines of the base text, so the error points at the plan's own line,
  // not at its leg.
  EXPECT_EQ(report.errors[0].at.line, 17);
  EXPECT_FALSE(fs::exists(root_));
  // No plans at all is refused as well: the plug-in would have nothing to fly.
  EXPECT_FALSE(schedule::CompileDataSet(Parsed("airport LSZH 47.4 8.5 400\n"), root_.string(), {}, &report));
  // The report of the first call is passed in again, so a count of one also shows that a compile
  // clears earlier errors.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].reason.find("no plans"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_));
}

// Unlike schedule errors, which return false, a failed write throws. The two files belong
// together, so a failure on one must leave the other as it was.
TEST_F(CompileFolder, AFailedWriteLeavesThePreviousPairUntouched) {
  schedule::CompileReport report;
  ASSERT_TRUE(schedule::CompileDataSet(Parsed(kSchedule), root_.string(), {}, &report));
  const fs::path traffic = root_ / "database" / "traffic.bgl";
  const fs::path taxi = root_ / "database" / "taxipark.bgl";
  const std::string oldTraffic = Read(traffic);
  const std::string oldTaxi = Read(taxi);
  // A second compile of another schedule whose taxi path file cannot be put in place.
  const std::string other = std::string(kSchedule) + "airport LFSB 47.59 7.53 270\n";
  // A folder that is not empty takes the name of the taxi path file, so a finished file cannot be
  // moved onto it.
  fs::remove(taxi);
  fs::create_directories(taxi / "in the way");
  EXPECT_THROW(schedule::CompileDataSet(Parsed(other), root_.string(), {}, &report), std::runtime_error);
  EXPECT_EQ(Read(traffic), oldTraffic);
  // Nothing is left beside the targets.
  for (const auto& entry : fs::directory_iterator(root_ / "database")) {
    EXPECT_TRUE(entry.path() == traffic || entry.path() == taxi) << entry.path();
  }
  // With the taxi path file back, the same compile replaces both.
  fs::remove_all(taxi);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // compile starts.
  std::ofstream(taxi, std::ios::binary) << oldTaxi;
  ASSERT_TRUE(schedule::CompileDataSet(Parsed(other), root_.string(), {}, &report));
  EXPECT_NE(Read(traffic), oldTraffic);
  // A root that is a file cannot hold a database folder.
  const fs::path file = root_ / "a file";
  std::ofstream(file) << "x";
  // Errors from std::filesystem derive from std::runtime_error too, so this holds whether the
  // library or the compiler throws.
  EXPECT_THROW(schedule::CompileDataSet(Parsed(kSchedule), file.string(), {}, &report), std::runtime_error);
}

TEST_F(CompileFolder, AnyNumberOfWorkersWritesTheSameBytes) {
  std::ifstream in(std::string(WT_SOURCE_DIR) + "/examples/alpine_hub.txt");
  std::stringstream text;
  text << in.rdbuf();
  const schedule::Schedule world = Parsed(text.str());
  std::string first;
  // The single worker runs first and its traffic bytes become the reference for the runs with 3
  // and 8. The sinks are new in each round, so no output piles up.
  for (unsigned jobs : {1u, 3u, 8u}) {
    bgl::BytesSink traffic, taxi;
    schedule::CompileOptions options;
    options.jobs = jobs;
    schedule::CompileReport report;
    ASSERT_TRUE(schedule::CompileToSinks(world, traffic, taxi, options, &report));
    EXPECT_EQ(report.trafficBytes, traffic.Data().size());
    const std::string bytes(traffic.Data().begin(), traffic.Data().end());
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << jobs << " workers";
  }
}

// The bundled world and the small example of the README and the format notes
// compile without a single timing warning and check without a finding.
TEST_F(CompileFolder, TheDocumentedExamplesFitTheirCruise) {
  std::vector<std::pair<std::string, std::string>> examples;
  for (const char* doc : {"README.md", "docs/schedule-format.md"}) {
    std::ifstream in(std::string(WT_SOURCE_DIR) + "/" + doc);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t heading = text.find("A complete small example");
    ASSERT_NE(heading, std::string::npos) << doc;
    // The example starts after the first bare fence below the heading: a language tag on that
    // fence would keep it from matching. The 4 skips the three backticks and the line break.
    const std::size_t open = text.find("```\n", heading);
    const std::size_t close = text.find("```", open + 4);
    examples.emplace_back(doc, text.substr(open + 4, close - open - 4));
  }
  EXPECT_EQ(examples[0].second, examples[1].second) << "the two copies of the example differ";
  std::ifstream world(std::string(WT_SOURCE_DIR) + "/examples/alpine_hub.txt");
  examples.emplace_back("examples/alpine_hub.txt", std::string((std::istreambuf_iterator<char>(world)), {}));
  for (const auto& [name, text] : examples) {
    const schedule::Schedule s = Parsed(text);
    schedule::CompileReport report;
    // All examples compile into the same root, each replacing the one before, so the data set
    // loaded below is the one just written.
    ASSERT_TRUE(schedule::CompileDataSet(s, root_.string(), {}, &report)) << name;
    EXPECT_EQ(report.mergedWindows, 0) << name;
    // Each note and finding is its own failure, so one run lists them all.
    for (const schedule::TimingNote& note : report.timing) {
      ADD_FAILURE() << name << ": " << schedule::FormatTimingWarning(s, note);
    }
    const bgl_cli::DataSetLoad set = bgl_cli::LoadDataSet(root_.string());
    for (const bgl_cli::Finding& f : bgl_cli::CheckDataSet(set))
      ADD_FAILURE() << name << ": " << bgl_cli::FindingLine(f);
  }
}

TEST(CompileWarnings, TimingWarningsNameTheLegAndTheFix) {
  // Geneva to Zurich is 124 nm: at 450 kt the cruise ends 31.5 min after departure.
  const char* text =
      "airport LSZH 47.4647 8.5492 432\n"
      "airport LSGG 46.2381 6.1090 430\n"
      "aircraft 1 450 \"Jet\"\n"
      "plan 1 1 HB-JLA 24h\n"
      "  leg 07:00 07:51 LSGG FL240 101\n"   // 20 min too long
      "  leg 08:40 09:06 LSZH FL250 102\n";  // 5 min too short
  const schedule::Schedule s = Parsed(text);
  bgl::BytesSink traffic, taxi;
  schedule::CompileReport report;
  // Legs out of time with their cruise are still compiled; they only add notes to the report.
  ASSERT_TRUE(schedule::CompileToSinks(s, traffic, taxi, {}, &report));
  ASSERT_EQ(report.timing.size(), 2u);
  const std::string late = schedule::FormatTimingWarning(s, report.timing[0]);
  const std::string early = schedule::FormatTimingWarning(s, report.timing[1]);
  // 124 nm at 450 kt take 16.5 of the 31.5 minutes. From 07:00 the cruise ends at about 07:31:30,
  // shown as 07:32, which is 19 minutes and some seconds before 07:51. The seconds are matched
  // loosely, since only the minutes are fixed here.
  EXPECT_TRUE(
      std::regex_search(late, std::regex("^roundtrip.txt:5: warning: plan 1 HB-JLA, LSZH to LSGG: "
                                         "the cruise of 124 nm at 450 kt .* reaches LSGG at 07:32, 19 min "
                                         "[0-9]+ s before the scheduled arrival 07:51; schedule the arrival "
                                         "at about 07:32; in the simulator: the aircraft flies on past LSGG, "
                                         "and a rebuild puts it back over LSZH at FL240")))
      << late;
  // The way back is as long: from 08:40 the cruise ends at about 09:11:30, shown as 09:12, 5
  // minutes and some seconds after the scheduled 09:06.
  EXPECT_TRUE(
      std::regex_search(early, std::regex("^roundtrip.txt:6: warning: .* the scheduled arrival 09:06 comes "
                                          "5 min [0-9]+ s before the cruise .* reaches LSZH at 09:12; .*"
                                          "jumps onto the approach")))
      << early;
}

TEST_F(CompileFolder, TheCheckerFindsWhatTheCompilerWarnedAbout) {
  // Four legs out of time with their cruise, compiled, then checked: the
  // same legs, the same words.
  const schedule::Schedule s = Parsed(
      "airport LSZH 47.4647 8.5492 432\n"
      "airport LSGG 46.2381 6.1090 430\n"
      "airport LFSB 47.5896 7.5299 270\n"
      "aircraft 1 450 \"Jet\"\n"
      "plan 1 1 HB-JLA 24h\n"
      "  leg 07:00 07:51 LSGG FL240 101\n"
      "  leg 08:40 09:06 LSZH FL250 102\n"
      "plan 2 1 HB-JLB 168h\n"
      "  leg 30:00 30:27 LFSB FL200 103\n"
      "  leg 40:00 41:00 LSZH FL200 104\n");
  schedule::CompileReport report;
  ASSERT_TRUE(schedule::CompileDataSet(s, root_.string(), {}, &report));
  ASSERT_EQ(report.timing.size(), 4u);
  const bgl_cli::DataSetLoad set = bgl_cli::LoadDataSet(root_.string());
  std::vector<bgl_cli::Finding> timing;
  // Only the two timing codes are kept, so other findings cannot upset the pairing by index below,
  // which needs both lists in the same order of legs.
  for (const bgl_cli::Finding& f : bgl_cli::CheckDataSet(set)) {
    if (f.code == "arrival-after-cruise" || f.code == "arrival-before-cruise") timing.push_back(f);
  }
  ASSERT_EQ(timing.size(), report.timing.size());
  for (std::size_t i = 0; i < timing.size(); ++i) {
    const std::string warning = schedule::FormatTimingWarning(s, report.timing[i]);
    // The checker works from the compiled files alone, yet its problem and effect must appear word
    // for word in the compiler's warning, for the weekly plan too. Changing the wording on one
    // side breaks this.
    EXPECT_NE(warning.find(timing[i].problem + "; in the simulator: " + timing[i].effect), std::string::npos)
        << warning << "\n"
        << bgl_cli::FindingLine(timing[i]);
  }
}

}  // namespace

namespace {

// A file longer than its 32-bit positions address is never laid out: the
// compiler reports it as an error instead of writing positions that wrap.
TEST(FileLayout, SectionsBeyondFourGigabytesAreRefused) {
  const bgl::SectionSize none{};
  // Sizes alone are passed, so no gigabytes are allocated. What is left after the first section's
  // offset and four section headers fills the file to exactly the limit, which is still accepted.
  const bgl::SectionSize fits{1, kMaxDataFileBytes - kFirstSectionOffset - 4 * kTrafficSectionHeaderBytes};
  EXPECT_EQ(bgl::FileLayout::Traffic(none, none, none, fits).FileBytes(), kMaxDataFileBytes);
  const bgl::SectionSize over{1, fits.bytes + 1};
  EXPECT_THROW(bgl::FileLayout::Traffic(none, none, none, over), std::length_error);
  // The same size in the first section must fail as well, since the limit applies to the whole
  // file and not just to the last section.
  EXPECT_THROW(bgl::FileLayout::Traffic(over, none, none, none), std::length_error);
  // The taxi path file has a single section header to subtract; again the exact limit passes and
  // one byte more throws.
  const bgl::SectionSize paths{1, kMaxDataFileBytes - kFirstSectionOffset - kTaxiSectionHeaderBytes};
  EXPECT_EQ(bgl::FileLayout::Taxi(paths).FileBytes(), kMaxDataFileBytes);
  EXPECT_THROW(bgl::FileLayout::Taxi(bgl::SectionSize{1, paths.bytes + 1}), std::length_error);
}

}  // namespace
