// Values in the importer's inputs that it cannot use: each is reported with
// its file and line and left out, and the rest of the region imports and
// compiles.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "import/bgl_command.h"
#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// text with its first `from` replaced by `to`; fails the test when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first match is replaced, so `from` has to be long enough to pick out the intended
  // line. The check is EXPECT, as ASSERT cannot be used in a function that returns a value, and
  // the guard below it keeps replace() from throwing on npos.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the fixture has no '" << from << "'";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void Write(const fs::path& path, const std::string& text) {
  // An ofstream does not create missing directories; it would fail without a word and leave the
  // fixture unspoiled.
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // command reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// The hub's ground network with every parking and node moved by the given degrees.
std::string MovedGroundNet(double northDeg) {
  std::string text = import_fixtures::HubGroundNetText();
  // Latitudes are written "N50 MM.MMM": N50 becomes N5x.
  const std::string from = "lat=\"N50 ";
  // The cast drops fractions, so only whole degrees move the network: 3 turns N50 into N53, which
  // is 3 * 60 = 180 nm.
  const std::string to = "lat=\"N" + std::to_string(50 + static_cast<int>(northDeg)) + " ";
  // The search goes on behind the inserted text. With a move of 0 degrees `from` equals `to`, and
  // searching again from `at` would never end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct Case {
  const char* name;
  // Runs after the whole fixture has been written under fg, and overwrites one input file in it.
  std::function<void(const fs::path& fg)> spoil;
  const char* said;  // in the output: the file and line, and what is left out
};

TEST(ImportRobustness, UnusableValuesAreReportedWithFileAndLineAndLeftOut) {
  const std::string apt = import_fixtures::AptDatText();
  // The returned function outlives this call, so it captures copies of both strings; references to
  // the temporaries made from the literals would dangle.
  auto aptWith = [apt](const std::string& from, const std::string& to) {
    return
        [apt, from, to](const fs::path& fg) { Write(fg / "Airports" / "apt.dat", Replaced(apt, from, to)); };
  };
  // The ends lie 0.04 degrees apart. The first case moves the second end to 0.000003 degrees from
  // the first: 0.000003 * 60 * 6076 is about 1.1 ft, reported as 1 ft.
  const std::string spokeRunway = "18 50.60000000 8.80000000 0 0 3 0 1 0 36 50.56000000 8.80000000";
  const Case cases[] = {
      // The runway of EBBB about 1 ft long (line 11).
      {"a runway 1 ft long",
       aptWith(spokeRunway, "18 50.60000000 8.80000000 0 0 3 0 1 0 36 50.60000300 8.80000000"),
       "apt.dat:11: runway 18/36 of EBBB is 1 ft long"},
      {"a stand heading nan", aptWith("8.80800000 270.0 gate", "8.80800000 nan gate"), "apt.dat:12:"},
      {"a stand heading inf", aptWith("8.80800000 270.0 gate", "8.80800000 inf gate"), "apt.dat:12:"},
      {"a stand heading 1e308", aptWith("8.80800000 270.0 gate", "8.80800000 1e308 gate"), "apt.dat:12:"},
      {"a ramp start heading -inf", aptWith("8.80800000 270.0 Stand", "8.80800000 -inf Stand"),
       "apt.dat:14:"},
      {"an elevation nan", aptWith("1   500 0 0 EBBB", "1   nan 0 0 EBBB"), "apt.dat:10:"},
      {"an elevation of 1e9 ft", aptWith("1   500 0 0 EBBB", "1   1e9 0 0 EBBB"), "apt.dat:10:"},
      {"a runway width inf", aptWith("100 45.00 1 0 0.25 1 2 1 18", "100 inf 1 0 0.25 1 2 1 18"),
       "apt.dat:11:"},
      {"a displaced threshold nan", aptWith("8.80000000 0 0 3 0 1 0 36", "8.80000000 nan 0 3 0 1 0 36"),
       "apt.dat:11:"},
      {"a runway end at latitude 1e308", aptWith("18 50.60000000", "18 1e308"), "apt.dat:11:"},
      {"a taxi node id nan",
       aptWith("15 50.57900000", "1201 50.58000000 8.80500000 both nan n1\n15 50.57900000"), "apt.dat:14:"},
      {"a taxi edge to node 1e308",
       aptWith("15 50.57900000",
               "1201 50.58000000 8.80500000 both 1 n1\n1202 1e308 1 twoway taxiway\n"
               "15 50.57900000"),
       "apt.dat:15:"},
      {"a stand far from its airport", aptWith("1300 50.58000000 8.80800000", "1300 50.98000000 8.80800000"),
       "apt.dat:12: stand A1 of EBBB lies 24 nm from the airport"},
      {"a parking far from its airport",
       [](const fs::path& fg) {
         // Only the first latitude changes, so one parking lies a degree (60 nm) away while the
         // others stay. Moving them all gives the message about the whole network instead, as the
         // next case expects.
         Write(fg / "AI" / "Airports" / "EAAA" / "parking.xml",
               Replaced(import_fixtures::HubGroundNetText(), "lat=\"N50 ", "lat=\"N51 "));
       },
       "parking.xml:4: parking A 1 of EAAA lies 60 nm from the airport"},
      {"another airport's ground network",
       [](const fs::path& fg) { Write(fg / "AI" / "Airports" / "EAAA" / "parking.xml", MovedGroundNet(3)); },
       "parking.xml: the ground network lies 180 nm from EAAA"},
      {"a parking heading nan",
       [](const fs::path& fg) {
         Write(fg / "AI" / "Airports" / "EAAA" / "parking.xml",
               Replaced(import_fixtures::HubGroundNetText(), "heading=\"180\"", "heading=\"nan\""));
       },
       "parking.xml:4:"},
  };
  for (const Case& c : cases) {
    const std::string dir = ScratchDir("import_robust");
    const fs::path fg = fs::path(dir) / "fg";
    import_fixtures::WriteFgData(fg.string());
    c.spoil(fg);
    const CommandRun run = Bgl("import --fgdata " + fg.string() + " -o " + dir + "/root");
    // A value left out is not a failure of the import, so the exit status stays 0. The
    // expectations do not stop the loop, and the case's name tells which one failed.
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find("imported: "), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_EQ(run.output.find("does not compile"), std::string::npos) << c.name << "\n" << run.output;
    // Without a successful import there is no data set worth checking.
    if (run.status != 0) continue;
    const CommandRun check = Bgl("check " + dir + "/root");
    // Only this finding is looked for; the exit status of check is not tested.
    EXPECT_EQ(check.output.find("mixed-pair"), std::string::npos) << c.name << "\n" << check.output;
  }
}

}  // namespace

namespace {

// Text from the airport file in the report: escaped as dump escapes it.
TEST(ImportRobustness, TheReportShowsControlCharactersOfTheInputsEscaped) {
  const std::string dir = ScratchDir("import_escape");
  const fs::path fg = fs::path(dir) / "fg";
  import_fixtures::WriteFgData(fg.string());
  // One sequence stands where a number is expected, so the report has to quote it; the other is in
  // an airport's name, which is ordinary text.
  Write(fg / "Airports" / "apt.dat",
        Replaced(Replaced(import_fixtures::AptDatText(), "1   500 0 0 EBBB Ramp Spoke",
                          "1   \x1b]0;owned\x07 0 0 EBBB"),
                 "Test Hub", "Test \x1b[2J Hub"));
  const CommandRun run = Bgl("import --fgdata " + fg.string() + " --dry-run -o " + dir + "/root");
  EXPECT_NE(run.output.find("elevation '\\x1B]0;owned\\x07'"), std::string::npos) << run.output;
  // The raw bytes may appear nowhere in the output, whether they came from the elevation or from
  // the name.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.output.find('\x07'), std::string::npos);
}

}  // namespace

#include <sys/stat.h>
#include <zlib.h>

namespace {

// Inputs that would never end or would fill memory: refused or cut, naming the file.
TEST(ImportRobustness, InputsWithoutEndAreBoundedAndNamed) {
  const std::string dir = ScratchDir("import_bounds");
  const fs::path fg = fs::path(dir) / "fg";
  import_fixtures::WriteFgData(fg.string());
  const std::string traffic = (fg / "AI" / "Traffic").string();
  const std::string apt = (fg / "Airports" / "apt.dat").string();
  const std::string fifo = dir + "/fifo";
  // Nothing writes to this pipe, so a command that opened it for a blocking read would wait
  // forever and hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // An apt.dat.gz whose second line inflates without end (here 1 MiB without a line end).
  const std::string endless = dir + "/endless.dat.gz";
  gzFile out = gzopen(endless.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // The text without a line end starts on the third line, after "I" and the version line, hence
  // the 3 in the expected message.
  gzputs(out, "I\n1100 Version\n1   360 0 0 EAAA ");
  const std::string block(64 * 1024, 'x');
  for (int i = 0; i < 16; ++i) gzwrite(out, block.data(), static_cast<unsigned>(block.size()));
  gzclose(out);
  // A traffic file larger than is read: 300 MiB, made sparse.
  const fs::path huge = fs::path(dir) / "huge" / "HUGE.xml";
  fs::create_directories(huge.parent_path());
  std::ofstream(huge).close();
  // 300 << 20 is 314572800, the size the message names; the limit of 268435456 is 256 MiB.
  // resize_file needs an existing file, which is why an empty one is made first.
  fs::resize_file(huge, std::uintmax_t{300} << 20);
  // This line does end, but at 1100000 bytes it is past the limit of 1048576: length alone is
  // enough to refuse it.
  std::ofstream(dir + "/long-models.txt") << std::string(1100000, 'x') << "\n";
  struct Bound {
    std::string args;
    int status;
    std::string said;
  };
  // The oversized traffic file is the only input here that leaves the status at 0: it is passed
  // over, and the fixture's traffic directory given beside it is still imported. An unusable
  // airport file, model map or titles file ends the run with 1.
  const Bound bounds[] = {
      {traffic + " --apt /dev/zero", 1, "/dev/zero: the airport file is not a regular file"},
      {traffic + " --apt " + fifo, 1, fifo + ": the airport file is not a regular file"},
      {traffic + " --apt " + endless, 1, "endless.dat.gz:3: a line longer than 65536 bytes"},
      {huge.parent_path().string() + " " + traffic + " --apt " + apt, 0,
       "HUGE.xml: the traffic file is 314572800 bytes long, more than the 268435456 read"},
      {traffic + " --apt " + apt + " --models " + fifo, 1,
       "cannot read the model map: it is not a regular file"},
      {traffic + " --apt " + apt + " --models " + dir + "/long-models.txt", 1,
       "long-models.txt:1: a line longer than 1048576 bytes"},
      {traffic + " --apt " + apt + " --titles " + fifo, 1, fifo},
  };
  for (const Bound& b : bounds) {
    const CommandRun run = Bgl("import " + b.args + " --dry-run -o " + dir + "/root");
    EXPECT_EQ(run.status, b.status) << b.args << "\n" << run.output;
    EXPECT_NE(run.output.find(b.said), std::string::npos) << b.args << "\n" << run.output;
  }
  // A schedule line without end, for compile.
  std::ofstream(dir + "/long.txt") << "airport LSZH 47.4 8.5 400\n# " << std::string(1100000, 'x');
  const CommandRun compile = Bgl("compile " + dir + "/long.txt -o " + dir + "/compiled");
  EXPECT_EQ(compile.status, 1) << compile.output;
  EXPECT_NE(compile.output.find("long.txt:2: a line longer than 1048576 bytes"), std::string::npos)
      << compile.output;
  // The schedule file of compile has to be a regular file too, as the inputs of import do.
  const CommandRun piped = Bgl("compile " + fifo + " -o " + dir + "/compiled");
  EXPECT_EQ(piped.status, 1) << piped.output;
  EXPECT_NE(piped.output.find("is not a regular file"), std::string::npos) << piped.output;
}

}  // namespace
