// wendrel-sim --runway-log over a small world compiled from a text schedule:
// two arrivals 90 s apart on one runway, a third on its parallel and a
// departure, each movement at the second the plug-in's sequences give it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host/sphere.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"

namespace {

constexpr double kDegrees = 3.141592653589793 / 180.0;
constexpr double kRunwayDeg = 236.0;  // true: runway 24

// A point so many feet from another along a true heading, on the host's sphere.
GeoPosition From(const GeoPosition& start, double headingDeg, double feet) {
  return sim::TravelAlong(start, headingDeg * kDegrees, feet);
}

std::string Degrees(const GeoPosition& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9f %.9f", p.latitude / 3600.0, p.longitude / 3600.0);
  return text;
}

// The hub WRHB: runway 24L through its reference point, 24R 1200 ft to its right (north-west).
// Flights 101 and 102 land on 24L, 103 on 24R; flight 101 leaves again from a stand south-east of
// 24L: 600 ft of taxiing at 15 ft/s, 200 ft of lining up at 40 ft/s, the 6000 ft take-off roll.
std::string Schedule() {
  const GeoPosition left{47.0 * 3600, 8.0 * 3600, 0};
  const GeoPosition right = From(left, kRunwayDeg + 90, 1200);
  std::ostringstream s;
  s << "airport WRHB 47.0 8.0 400\n"
       "airport WROT 47.0 7.3 400\n"
       "aircraft 1 300 \"Wendrel Test Jet\"\n"
       "plan 1 1 TST1 2h\n"
       "  leg 00:01:00 00:10:00 WRHB FL100 101\n"
       "  leg 00:40:00 01:00:00 WROT FL100 301\n"
       "plan 2 1 TST2 2h\n"
       "  leg 00:02:00 00:11:30 WRHB FL100 102\n"
       "  leg 01:00:00 01:20:00 WROT FL100 302\n"
       "plan 3 1 TST3 2h\n"
       "  leg 00:03:00 00:12:00 WRHB FL100 103\n"
       "  leg 01:10:00 01:30:00 WROT FL100 303\n";
  auto arrival = [&](const char* flights, const GeoPosition& touchdown, double offDeg) {
    const GeoPosition rolledOut = From(touchdown, kRunwayDeg, 4000);
    s << "path WRHB A " << flights << " " << Degrees(touchdown) << "\n"
      << "  node 0 " << Degrees(rolledOut) << " heading=" << kRunwayDeg << " length=4000\n"
      << "  node 0 " << Degrees(From(rolledOut, offDeg, 800)) << "\n";
  };
  arrival("101,102", left, kRunwayDeg - 90);
  arrival("103", right, kRunwayDeg + 90);
  const GeoPosition rollStart = From(left, kRunwayDeg - 180, 500);
  const GeoPosition hold = From(rollStart, kRunwayDeg - 90, 200);
  const GeoPosition stand = From(rollStart, kRunwayDeg - 90, 800);
  s << "path WRHB D 101 " << Degrees(stand) << "\n"
    << "  node 0 " << Degrees(hold) << " heading=" << kRunwayDeg + 90 << " length=600\n"
    << "  node 22 " << Degrees(rollStart) << " heading=" << kRunwayDeg + 90 << " length=200\n"
    << "  node 30 " << Degrees(From(rollStart, kRunwayDeg, 6000)) << " heading=" << kRunwayDeg
    << " length=6000\n";
  return s.str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log's records by their first word, each the words after it; the header lines begin with '#'.
std::map<std::string, std::vector<std::string>> Records(const std::string& log) {
  std::map<std::string, std::vector<std::string>> records;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, rest, word;
    words >> kind;
    while (words >> word) rest += (rest.empty() ? "" : " ") + word;
    records[kind].push_back(rest);
  }
  return records;
}

class RunwayLogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchDir("runway_log");
    root_ = dir_ + "/root";
    std::ofstream(dir_ + "/world.txt") << Schedule();
    std::vector<schedule::Error> errors;
    ASSERT_TRUE(schedule::CompileScheduleFile(dir_ + "/world.txt", root_, &errors))
        << (errors.empty() ? std::string() : schedule::FormatError(errors.front()));
  }

  // Runs wendrel-sim at the hub from 12:00 (the period's 00:00) for 45 minutes with these options.
  void Run(const std::string& options) const {
    const std::string command = std::string("\"") + WT_SIM_PATH + "\" --root \"" + root_ + "\" --plugin \"" +
                                WT_PLUGIN_PATH + "\" --at WRHB --time 12:00 --duration 45m --strict " +
                                options + " > \"" + dir_ + "/summary.txt\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadFile(dir_ + "/summary.txt");
  }

  std::string dir_, root_;
};

TEST_F(RunwayLogRun, TouchdownsRollsAndTheirGapsPerRunway) {
  Run("--runway-log \"" + dir_ + "/runways.log\"");
  const std::string log = ReadFile(dir_ + "/runways.log");
  auto records = Records(log);
  // Touchdown 450 s after the scheduled arrival; the roll 47 s after the departure (the taxi node
  // ends after 40 s and the half-second margin, the line-up 5.5 s later, each on the next whole
  // second); lift-off when the 6000 ft of the roll (35.5 s) and its margin are over and the
  // aircraft has stood for one frame. The rebuild at 12:21:02 (a window ending) makes TST3 again on
  // its landing roll: listed as placed, and counted nowhere (24R has no gap).
  EXPECT_EQ(records["runway"], (std::vector<std::string>{"WRHB 24L 236.0 2 1 1", "WRHB 24R 236.0 1 0 0"}))
      << log;
  EXPECT_EQ(records["movement"], (std::vector<std::string>{
                                     "WRHB 24L 12:17:30 TST1 touchdown flown",
                                     "WRHB 24L 12:19:00 TST2 touchdown flown",
                                     "WRHB 24L 12:40:47 TST1 roll flown",
                                     "WRHB 24L 12:41:24 TST1 lift-off flown",
                                     "WRHB 24R 12:19:30 TST3 touchdown flown",
                                     "WRHB 24R 12:21:02 TST3 touchdown placed",
                                 }))
      << log;
  EXPECT_EQ(records["gap"], (std::vector<std::string>{
                                "WRHB 24L touchdown-touchdown 90 12:17:30 TST1 12:19:00 TST2",
                                "WRHB 24L touchdown-roll 1307 12:19:00 TST2 12:40:47 TST1",
                            }))
      << log;
  // 90 s is not less than 90 s.
  EXPECT_EQ(records["spacing"], (std::vector<std::string>{
                                    "WRHB 24L touchdown-touchdown 1 0 0 0",
                                    "WRHB 24L touchdown-roll 1 0 0 0",
                                }))
      << log;
  EXPECT_EQ(records["busiest"], (std::vector<std::string>{
                                    "WRHB 24L landings 2 12:17:30 2 1",
                                    "WRHB 24L take-offs 1 12:40:47 0 1",
                                    "WRHB 24L both 3 12:17:30 2 1",
                                    "WRHB 24R landings 1 12:19:30 1 0",
                                    "WRHB 24R both 1 12:19:30 1 0",
                                }))
      << log;
}

TEST_F(RunwayLogRun, TheLogOnlyWatchesTheRun) {
  // The same host calls with the log as without it.
  Run("--trace \"" + dir_ + "/plain.jsonl\"");
  Run("--trace \"" + dir_ + "/logged.jsonl\" --runway-log \"" + dir_ + "/runways.log\"");
  const std::string plain = ReadFile(dir_ + "/plain.jsonl"), logged = ReadFile(dir_ + "/logged.jsonl");
  EXPECT_GT(plain.size(), 100000u);
  EXPECT_TRUE(plain == logged) << "the traces differ";
  EXPECT_NE(ReadFile(dir_ + "/runways.log").find("movement WRHB 24L 12:17:30 TST1 touchdown flown"),
            std::string::npos);
}

TEST_F(RunwayLogRun, OnlyTheAirportsAskedFor) {
  Run("--runway-log \"" + dir_ + "/runways.log\" --runway-log-airports wrot");
  const std::string log = ReadFile(dir_ + "/runways.log");
  EXPECT_EQ(log.find("WRHB"), std::string::npos) << log;
  EXPECT_NE(log.find("# movement AIRPORT RUNWAY TIME TAIL EVENT HOW"), std::string::npos) << log;
}

}  // namespace
