// wendrel-bgl import on the command line: what it writes, what it refuses,
// and that a failed import never replaces a pair of data files already there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "import/bgl_command.h"
#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl_writer/bgl_writer.h"
#include "tools/import/import_world.h"
#include "tools/import/schedule_writer.h"

namespace {

namespace fs = std::filesystem;

// The arguments are joined to the command as one string, so each caller writes its own blanks
// between options.
CommandRun Import(const std::string& args) { return Bgl("import " + args); }

// Reads in binary mode, so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, and two absent files would compare equal; check the exit status or the size
// before relying on equal bytes.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Each test gets its own FlightGear data folder under dir_, written before the test body runs.
// Tests may add broken files to it, and they keep all they write under dir_ too, so none relies on
// what another one left.
class ImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchDir("import_cli");
    import_fixtures::WriteFgData(dir_ + "/fg");
  }
  // Has no trailing blank: what is appended must start with one.
  std::string Fg() const { return "--fgdata " + dir_ + "/fg"; }
  std::string dir_;
};

TEST_F(ImportCli, WritesThePairAndTheScheduleAndSaysWhatItImported) {
  // One run writes the data files, the text schedule and the report, so that the checks below
  // compare results of the very same import.
  const CommandRun run = Import(Fg() + " -o " + dir_ + "/root --schedule " + dir_ + "/world.txt --report " +
                                dir_ + "/report.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("imported: 12 of 14"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("pool-busy"), std::string::npos);
  EXPECT_NE(run.output.find("TST.xml:"), std::string::npos);  // examples name file and line
  // file_size throws when the file does not exist, so a file that was not written fails the test
  // here as an empty one does.
  EXPECT_TRUE(fs::file_size(dir_ + "/root/database/traffic.bgl") > 0);
  EXPECT_TRUE(fs::file_size(dir_ + "/root/database/taxipark.bgl") > 0);
  EXPECT_NE(Bytes(dir_ + "/report.txt").find("imported: 12 of 14"), std::string::npos);
  // The imported world checks clean: the positioning legs' missing paths are meant.
  const CommandRun clean = Bgl("check " + dir_ + "/root");
  EXPECT_EQ(clean.status, 0) << clean.output;
  // check names the aircraft whose titles the simulator's model list lacks.
  std::ofstream(dir_ + "/titles.txt") << "320 TST\n  738 TST \n";
  // The list holds the titles of the 320 and the 738 but not that of the E90, so the E90 must be
  // named and the 320 must not. Both are checked, since a check that named every aircraft would
  // pass the first alone.
  const CommandRun check = Bgl("check " + dir_ + "/root --models " + dir_ + "/titles.txt");
  EXPECT_NE(check.output.find("\"E90 TST\": no model of this title is in the model list"), std::string::npos)
      << check.output;
  EXPECT_EQ(check.output.find("\"320 TST\": no model"), std::string::npos);
  // A model list that cannot be read is an error of its own, with status 1; none.txt is not
  // written in this test.
  EXPECT_EQ(Bgl("check " + dir_ + "/root --models " + dir_ + "/none.txt").status, 1);
  // The text schedule compiles to the very same files.
  std::vector<schedule::Error> errors;
  // Compiles through the library, not the command, into a folder of its own. Equal bytes below
  // show that the text schedule carries everything the data files hold: a field dropped or rounded
  // in writing the text would make them differ.
  ASSERT_TRUE(schedule::CompileScheduleFile(dir_ + "/world.txt", dir_ + "/again", &errors))
      << (errors.empty() ? "" : schedule::FormatError(errors[0]));
  EXPECT_EQ(Bytes(dir_ + "/again/database/traffic.bgl"), Bytes(dir_ + "/root/database/traffic.bgl"));
  EXPECT_EQ(Bytes(dir_ + "/again/database/taxipark.bgl"), Bytes(dir_ + "/root/database/taxipark.bgl"));
}

TEST_F(ImportCli, BrokenInputsFailAndLeaveTheFilesThereAsTheyWere) {
  // This good import puts the pair in place that every failing run below is pointed at. Its bytes
  // are kept before the first of them.
  ASSERT_EQ(Import(Fg() + " -o " + dir_ + "/root -q").status, 0);
  const std::string traffic = Bytes(dir_ + "/root/database/traffic.bgl");
  const std::string taxi = Bytes(dir_ + "/root/database/taxipark.bgl");
  // The text is a usable airport file, only not compressed, so the mismatch with the .gz name is
  // the one thing to refuse.
  std::ofstream(dir_ + "/notgzip.dat.gz") << import_fixtures::AptDatText();
  std::ofstream(dir_ + "/old.dat") << "I\n850 Version\n99\n";
  std::ofstream(dir_ + "/models.txt") << "320 TST TST \"A title\"\n";
  std::ofstream(dir_ + "/bad-models.txt") << "320 TST TST \"A title\"\n320 TST \"two words\"\n";
  // Not an empty file but one blank line with a Windows line end, which must not count as a title.
  std::ofstream(dir_ + "/no-titles.txt") << "\r\n";
  const std::string traffic_dir = dir_ + "/fg/AI/Traffic";
  fs::create_directories(dir_ + "/no-apt/AI/Traffic");
  // Status 2 goes with option values that cannot be used, status 1 with files, folders or airports
  // that are not there or do not serve. The nan and inf boxes have their own cases because common
  // number parsers accept these words, and every ordering comparison with nan is false, so a plain
  // range test can let them through.
  struct Case {
    // All but the output folder, which the loop appends so that each case aims at the existing
    // pair.
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {traffic_dir + " --apt " + dir_ + "/notgzip.dat.gz", 1, "named .gz but is not a gzip file"},
      {traffic_dir + " --apt " + dir_ + "/old.dat", 1, "not an apt.dat of version 1000 to 1200"},
      {traffic_dir + " --apt " + dir_ + "/none.dat", 1,
       "no airport file " + dir_ + "/none.dat; give apt.dat"},
      {traffic_dir + " --apt " + dir_ + "/fg", 1, "the airport file " + dir_ + "/fg is a folder"},
      {dir_ + "/no-traffic --apt " + dir_ + "/fg/Airports/apt.dat", 1,
       "no traffic file or folder " + dir_ + "/no-traffic; give FlightGear's AI/Traffic folder"},
      {"--fgdata " + dir_ + "/none", 1,
       "--fgdata " + dir_ + "/none: no such folder; give FlightGear's data folder"},
      {"--fgdata " + dir_ + "/fg/Airports", 1, "--fgdata " + dir_ + "/fg/Airports has no AI/Traffic folder"},
      {"--fgdata " + dir_ + "/no-apt", 1,
       "--fgdata " + dir_ + "/no-apt has no Airports/apt.dat.gz nor Airports/apt.dat; give the airport file"},
      {Fg() + " --airline XYZ", 2, "--airline XYZ: no flight on Wednesday is of airline XYZ"},
      {Fg() + " --day someday", 2, "--day wants mon..sun"},
      {Fg() + " --near EAAA", 2, "--near wants ICAO:NM"},
      {Fg() + " --bbox 1,2,3", 2, "--bbox wants SOUTH,WEST,NORTH,EAST"},
      {Fg() + " --bbox nan,nan,nan,nan", 2, "--bbox wants SOUTH,WEST,NORTH,EAST"},
      {Fg() + " --bbox 40,inf,50,10", 2, "--bbox wants SOUTH,WEST,NORTH,EAST"},
      {Fg() + " --runway EAAA", 2, "--runway wants ICAO=END"},
      {Fg() + " --turnaround 1", 2, "--turnaround wants minutes"},
      {Fg() + " --models " + dir_ + "/bad-models.txt", 1, "bad-models.txt:2: expected: TYPE AIRLINE LIVERY"},
      {Fg() + " --titles " + dir_ + "/no-titles.txt", 1, "no-titles.txt holds no title; nothing written"},
      {Fg() + " --titles " + dir_ + "/none.txt", 1, "cannot read the titles list"},
      {Fg() + " --time-shift 3h", 2, "--time-shift wants hours from -24 to 24 or auto, got '3h'"},
      {Fg() + " --time-shift auto", 2, "--time-shift auto takes the local time of the region's airport"},
      {Fg() + " --time-shift auto --airports EXXX", 1,
       "--time-shift auto: the region's airport EXXX is not in"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Import(c.args + " -o " + dir_ + "/root");
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    // Compared after each case, not once at the end. The pair is not written anew between cases,
    // so if one damages it the later ones fail too, and the first failure names the culprit.
    EXPECT_EQ(Bytes(dir_ + "/root/database/traffic.bgl"), traffic) << c.args;
    EXPECT_EQ(Bytes(dir_ + "/root/database/taxipark.bgl"), taxi) << c.args;
  }
  // An input that cannot be used is told in one line, without a report of zeros.
  const CommandRun unusable = Import(Fg() + " --titles " + dir_ + "/no-titles.txt -o " + dir_ + "/root");
  EXPECT_EQ(unusable.output.find("flights of the day"), std::string::npos) << unusable.output;
  // A written model map covers every aircraft imported when it is read back.
  ASSERT_EQ(
      Import(Fg() + " --dry-run -q -o " + dir_ + "/root --write-model-map " + dir_ + "/written.txt").status,
      0);
  // The number after the # is the count of aircraft the line covers. The map is read back with
  // these notes in it, so the reader has to pass over them.
  EXPECT_NE(Bytes(dir_ + "/written.txt").find("320 TST TST \"320 TST\"    # 3"), std::string::npos);
  const CommandRun written =
      Import(Fg() + " --models " + dir_ + "/written.txt --dry-run -o " + dir_ + "/root");
  EXPECT_NE(written.output.find("models: 5 aircraft by a rule of the model map, 0 by"), std::string::npos)
      << written.output;
  // A model map: its titles are used and the report counts what it covers.
  const CommandRun mapped = Import(Fg() + " --models " + dir_ + "/models.txt --dry-run -o " + dir_ + "/root");
  EXPECT_EQ(mapped.status, 0) << mapped.output;
  // The single rule is for 320 TST TST: it covers 3 of the 5 aircraft, the same 3 the written map
  // counted for that line.
  EXPECT_NE(mapped.output.find("models: 3 aircraft by a rule of the model map"), std::string::npos)
      << mapped.output;
  EXPECT_NE(mapped.output.find("[738 TST TST]: 1"), std::string::npos) << mapped.output;
}

TEST_F(ImportCli, AutomaticTimeShiftIsTheRegionAirportsLocalClockAndTheReportSaysSo) {
  const CommandRun run = Import(Fg() + " --near EBBB:60 --time-shift auto --dry-run -o " + dir_ + "/root");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t said = run.output.find("time shift: auto, the local time at EBBB on ");
  ASSERT_NE(said, std::string::npos) << run.output;
  // The arguments fix no date, so the season depends on the day of the run. Either is accepted but
  // exactly one must be said, and the shift reported below must agree with it.
  const bool summer = run.output.find("Europe/Brussels, UTC +2.00 h (summer time)") != std::string::npos;
  const bool winter = run.output.find("Europe/Brussels, UTC +1.00 h (standard time)") != std::string::npos;
  EXPECT_TRUE(summer != winter) << run.output;
  EXPECT_NE(run.output.find(summer ? "(simulator clock = UTC +2.00 h)" : "(simulator clock = UTC +1.00 h)"),
            std::string::npos)
      << run.output;
  // The first of --airports when there is no --near; EAAA's code has no zone.
  const CommandRun hub =
      Import(Fg() + " --airports EAAA,EBBB --time-shift auto --dry-run -o " + dir_ + "/root");
  // EAAA is named first, so its clock counts and not that of EBBB. At 15 degrees an hour,
  // longitude 8.0 is 0.53 h, to the nearest whole hour +1.
  EXPECT_NE(hub.output.find("at EAAA on"), std::string::npos) << hub.output;
  EXPECT_NE(hub.output.find("no zone known for its code, UTC +1.00 h by its longitude (8.0)"),
            std::string::npos);
}

TEST_F(ImportCli, ImportAndCompileOverAPairSayWhatTheyReplace) {
  const std::string root = dir_ + "/root";
  const CommandRun first = Import(Fg() + " -o " + root + " --schedule " + dir_ + "/world.txt");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output.find("replaced"), std::string::npos) << first.output;
  // The size is taken while the first pair is still there, as the message tells of the files
  // replaced. The text stops after "bytes of" because what follows is not compared. The same
  // string serves the compile below, since the second import, with the same inputs, leaves a
  // traffic.bgl of the same size.
  const std::string said = "replaced the files that were in " + root + "/database: traffic.bgl (" +
                           std::to_string(fs::file_size(root + "/database/traffic.bgl")) + " bytes of ";
  const CommandRun again = Import(Fg() + " -o " + root);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find(said), std::string::npos) << again.output;
  EXPECT_NE(again.output.find(") and taxipark.bgl ("), std::string::npos) << again.output;
  const CommandRun compiled = Bgl("compile " + dir_ + "/world.txt -o " + root);
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find(said), std::string::npos) << compiled.output;
  // Quiet means quiet.
  EXPECT_EQ(Bgl("compile -q " + dir_ + "/world.txt -o " + root).output, "");
}

TEST_F(ImportCli, AMalformedTrafficFileIsNamedAndTheRestImported) {
  std::ofstream(dir_ + "/fg/AI/Traffic/T/BAD.xml") << "<trafficlist>\n<flight>\n</trafficlist>\n";
  const CommandRun run = Import(Fg() + " -o " + dir_ + "/root");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("BAD.xml:3: not well-formed XML (mismatched tag)"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("imported: 12 of 14"), std::string::npos);
}

TEST_F(ImportCli, WithATitlesListOnlyItsTitlesAreWrittenTheSameOnEveryRun) {
  const std::string titles = WT_EXAMPLE_TITLES;
  const std::string args = Fg() + " --titles " + titles + " -q";
  // Two runs with equal inputs into separate folders. A choice among equally good titles that hung
  // on the order of a container or on chance could show as a difference between them.
  ASSERT_EQ(Import(args + " -o " + dir_ + "/one --write-model-map " + dir_ + "/one.txt").status, 0);
  ASSERT_EQ(Import(args + " -o " + dir_ + "/two --write-model-map " + dir_ + "/two.txt").status, 0);
  EXPECT_EQ(Bytes(dir_ + "/one.txt"), Bytes(dir_ + "/two.txt"));
  EXPECT_EQ(Bytes(dir_ + "/one/database/traffic.bgl"), Bytes(dir_ + "/two/database/traffic.bgl"));
  EXPECT_NE(
      Bytes(dir_ + "/one.txt").find("320 TST TST \"Airliner A320 Northwind\"    # 3, same type, another"),
      std::string::npos)
      << Bytes(dir_ + "/one.txt");
  // check reads the titles back from the data files the plug-in reads.
  const CommandRun check = Bgl("check " + dir_ + "/one --models " + titles);
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output.find("unknown-title"), std::string::npos) << check.output;

  // A rule of the model map wins where its title is listed; where it is not, the aircraft is matched.
  std::ofstream(dir_ + "/models.txt") << "738 TST * \"Airliner 737-800 Wendrel Blue\"\n"
                                      << "320 * * \"A title the list lacks\"\n";
  // The 738 rule gives a listed title and is used; the 320 rule gives one the list lacks and is
  // passed over with a message naming its line, without failing the run. So 1 aircraft goes by the
  // map and 4 by type, together the 5 imported. Run without -q, as the report is read.
  const CommandRun mapped = Import(Fg() + " --titles " + titles + " --models " + dir_ + "/models.txt -o " +
                                   dir_ + "/mapped --write-model-map " + dir_ + "/mapped.txt");
  ASSERT_EQ(mapped.status, 0) << mapped.output;
  EXPECT_NE(mapped.output.find("models: 1 model map, 0 same type and airline, 4 same type, another airline"),
            std::string::npos)
      << mapped.output;
  EXPECT_NE(mapped.output.find("models.txt:2: gives \"A title the list lacks\", which the titles list lacks"),
            std::string::npos)
      << mapped.output;
  EXPECT_NE(
      Bytes(dir_ + "/mapped.txt").find("738 TST TST \"Airliner 737-800 Wendrel Blue\"    # 1, model map"),
      std::string::npos);
  const CommandRun checkMapped = Bgl("check " + dir_ + "/mapped --models " + titles);
  EXPECT_EQ(checkMapped.output.find("unknown-title"), std::string::npos) << checkMapped.output;
  // The written map, read back with the list, gives the same data files.
  ASSERT_EQ(Import(args + " --models " + dir_ + "/one.txt -o " + dir_ + "/again").status, 0);
  // The titles chosen by matching now come from rules, and the result must not change.
  EXPECT_EQ(Bytes(dir_ + "/again/database/traffic.bgl"), Bytes(dir_ + "/one/database/traffic.bgl"));
}

}  // namespace
