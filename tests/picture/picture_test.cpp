/*
 * Checks the phase given to single samples, then the SVG map and the replay page written for a
 * short run. DataSet compiles a small schedule to disk and returns the root path, which
 * ApproachRun stores in a hand-made record of 400 frames. The map is checked by searching its
 * text. The replay page is opened in headless Chromium, where its own self-test leaves a line of
 * results in the DOM; without Chromium at the fixed path that test is skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/picture/picture_data.h"
#include "sim/picture/pictures.h"
#include "tools/bgl/compile_build.h"
#include "test_support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* kSchedule =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "aircraft 1 450 \"Wendrel A320\"\n"
    "plan 1 1 HB-AAA 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 LSZH 240 102\n"
    "path LSZH A 102 47.4800 8.5380\n  node 0 47.4700 8.5500\n";

// A data set on disk and a run over it: the user at LSZH, one aircraft that
// cruises in, flies the approach, rolls out and climbs away again.
std::string DataSet() {
  std::string root = ScratchDir("picture") + "/root";
  std::string source = root + ".txt";
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the compiler reads it.
  std::ofstream(source) << kSchedule;
  schedule::CompiledData data;
  std::vector<schedule::Error> errors;
  EXPECT_TRUE(schedule::CompileScheduleFile(source, &data, &errors));
  bgl::SaveDataSet(root, data.traffic, data.taxi);
  return root;
}

sim::RunRecord ApproachRun(const std::string& root, const std::string& model) {
  sim::RunRecord run;
  run.rootDir = root;
  // 432 m is 1417.32 ft; less 15 and truncated it gives 1402, the airport elevation in
  // PhasesOfSamples.
  const double elevationFt = std::trunc(432 * 3.280839895 - 15);
  for (int i = 0; i < 400; ++i) {
    sim::FrameSample frame;
    frame.frame = i + 1;
    frame.clock = 12 * 3600 + i;
    frame.objects.push_back(sim::ObjectSample{0, 47.4647, 8.5492, elevationFt, 0, 0, 0});
    sim::ObjectSample a{1, 47.2 + i * 0.0007, 8.2 + i * 0.0009, 20000, 0.7, 0, 700};
    // Each later condition overwrites the sample before it: i = 250 meets the first two and keeps
    // the second. The descent runs from 7000 ft to 5416 ft at i = 199, the climb from 1402 ft to
    // 4372 ft at i = 399.
    if (i >= 100) a = {1, 47.27 + (i - 100) * 0.001, 8.29, 7000 - (i - 100) * 16.0, 0, 0.09, 168};
    if (i >= 200) a = {1, 47.4647, 8.5492 + (i - 200) * 0.0001, elevationFt + 10, 1.6, 0, 20};
    if (i >= 300) a = {1, 47.4647, 8.56 + (i - 300) * 0.002, elevationFt + (i - 300) * 30.0, 1.6, -0.19, 168};
    frame.objects.push_back(a);
    run.frames.push_back(frame);
  }
  run.tailNumbers = {{0, "USER"}, {1, "HB-AAA"}};
  run.models = {{1, model}};
  return run;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Pictures, PhasesOfSamples) {
  std::vector<sim::MapAirport> airports{{"LSZH", 47.4647, 8.5492, 1402}};
  struct Case {
    sim::ObjectSample sample;
    sim::Phase phase;
  };
  // The sample values are number, latitude, longitude, altitude, heading, pitch and speed. The
  // airport lies at 1402 ft, so 1412 is 10 ft above it. Take-off roll, approach and climb share
  // the speed 168, so speed alone cannot tell them apart.
  const Case cases[] = {
      {{1, 47.47, 8.55, 1412, 0, 0, 20}, sim::Phase::kGround},
      {{1, 47.47, 8.55, 1412, 0, 0, 168}, sim::Phase::kGround},        // take-off roll
      {{1, 47.40, 8.50, 5000, 0, 0.098, 168}, sim::Phase::kApproach},  // nose down
      {{1, 47.50, 8.60, 4000, 0, -0.19, 168}, sim::Phase::kClimb},     // nose up
      {{1, 47.00, 8.00, 33000, 0, 0, 700}, sim::Phase::kCruise},
      {{1, 46.00, 6.00, 1412, 0, 0, 700}, sim::Phase::kCruise},  // low, but far from any airport
      {{1, 47.47, 8.55, 50050, 0, 0, 0}, sim::Phase::kParked},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::PhaseOfSample(c.sample, airports), c.phase)
        << c.sample.latitudeDeg << " " << c.sample.altitudeFt;
  }
}

TEST(Pictures, MapDrawsCellsAirportsPhasesTailsAndTheAltitudeStrip) {
  const std::string root = DataSet();
  const std::string path = root + "_map.svg";
  std::string error;
  ASSERT_TRUE(sim::WriteTrafficMapSvg(ApproachRun(root, "Wendrel A320"), path, &error)) << error;
  const std::string svg = ReadText(path);
  for (const char* cell : {"cell 200,59", "cell 201,60", "cell 202,61"})
    EXPECT_NE(svg.find(cell), std::string::npos);
  EXPECT_NE(svg.find(">LSZH<"), std::string::npos);
  EXPECT_NE(svg.find(">LSGG<"), std::string::npos);
  EXPECT_NE(svg.find(">HB-AAA<"), std::string::npos);
  EXPECT_EQ(svg.find(">USER<"), std::string::npos);  // the user's aircraft is drawn as itself, not as traffic
  for (sim::Phase phase :
       {sim::Phase::kCruise, sim::Phase::kApproach, sim::Phase::kGround, sim::Phase::kClimb}) {
    // The search string fixes the order of the attributes: a line written with stroke before fill
    // would not be found.
    EXPECT_NE(svg.find(std::string("polyline fill=\"none\" stroke=\"") + sim::PhaseColour(phase)),
              std::string::npos)
        << sim::PhaseName(phase);
  }
  EXPECT_NE(svg.find("Altitude over time"), std::string::npos);
  // The directory does not exist, so the write must fail and the message must name the path.
  EXPECT_FALSE(sim::WriteTrafficMapSvg(ApproachRun(root, "x"), "/nonexistent/dir/map.svg", &error));
  EXPECT_NE(error.find("/nonexistent/dir/map.svg"), std::string::npos);
}

// Runs headless Chromium on the page with #selftest and returns the DOM it ends with.
bool DumpDom(const std::string& page, std::string* dom, std::string* log) {
  // The process id keeps test processes that run at the same time out of each other's profile;
  // what an earlier process with the same id left behind is removed first.
  const fs::path profile = fs::temp_directory_path() / ("wt_chromium_" + std::to_string(getpid()));
  fs::remove_all(profile);
  const std::string logPath = profile.string() + ".log";
  std::string command =
      "/usr/bin/chromium --headless --disable-gpu --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --enable-logging=stderr --v=0 ";
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) command += "--no-sandbox ";
  // The DOM arrives on standard output through the pipe. Standard error goes to a file, so browser
  // messages cannot mix with it.
  command +=
      "--user-data-dir=" + profile.string() + " --dump-dom 'file://" + page + "#selftest' 2>" + logPath;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) dom->append(buffer, n);
  int status = pclose(pipe);
  *log = ReadText(logPath);
  fs::remove_all(profile);
  fs::remove(logPath);
  return status == 0;
}

TEST(Pictures, ReplayPageLoadsAndTheSliderMovesTheAircraft) {
  if (!fs::exists("/usr/bin/chromium")) GTEST_SKIP() << "chromium is not installed (/usr/bin/chromium)";
  const std::string root = DataSet();
  const std::string page = root + "_replay.html";
  std::string error;
  // A model title that would end the page's script element if it were not escaped.
  ASSERT_TRUE(sim::WriteReplayHtml(ApproachRun(root, "</script><b>&"), page, &error)) << error;
  const std::string html = ReadText(page);
  EXPECT_EQ(html.find("http://"), std::string::npos);  // nothing fetched from a network
  EXPECT_EQ(html.find("https://"), std::string::npos);
  std::string dom, log;
  ASSERT_TRUE(DumpDom(page, &dom, &log)) << log;
  std::size_t at = dom.find("selftest moments=");
  ASSERT_NE(at, std::string::npos) << "the page's script did not run:\n" << log;
  // The report is plain text inside an element, so it ends at the next tag.
  const std::string result = dom.substr(at, dom.find('<', at) - at);
  // The space after 400 keeps a count such as 4000 from matching.
  EXPECT_NE(result.find("moments=400 "), std::string::npos) << result;
  EXPECT_NE(result.find("before=1 after=1 moved=1"), std::string::npos) << result;
  // The last frame has i = 399, and 399 s after 12:00:00 is 12:06:39.
  EXPECT_NE(result.find("clock=12:06:39"), std::string::npos) << result;
  EXPECT_NE(result.find("errors=0"), std::string::npos) << result;
  // Logging to standard error includes the page's console messages, marked CONSOLE, so even one
  // warning fails the test.
  EXPECT_EQ(log.find("CONSOLE"), std::string::npos) << log;
}

}  // namespace
