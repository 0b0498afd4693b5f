// The cell windows the compiler writes, read back with the plug-in's own
// reader and judged with the plug-in's own window test, leg selection and
// cruise position.
#include "tools/bgl/schedule_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "data/record_lookup.h"
#include "data/schedule_time.h"
#include "data/traffic_database.h"
#include "data/traffic_file.h"
#include "diag/clock_text.h"
#include "host/host_services.h"
#include "motion/angles.h"
#include "motion/route_geometry.h"
#include "motion/traffic_slot.h"
#include "plugin/grid_cell.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/schedule_text.h"
#include "traffic/leg_selection.h"
#include "traffic/schedule_window.h"

using namespace wt;

namespace fs = std::filesystem;

namespace {

constexpr double kDeg = angles::kDegreesToRadians;

schedule::Schedule Parsed(const std::string& text) {
  schedule::Schedule s;
  std::vector<schedule::Error> errors;
  std::istringstream in(text);
  schedule::ParseSchedule(in, "cells.txt", &s, &errors);
  EXPECT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  return s;
}

schedule::Schedule ExampleWorld() {
  schedule::Schedule s;
  std::vector<schedule::Error> errors;
  schedule::ReadScheduleFile(std::string(WT_SOURCE_DIR) + "/examples/alpine_hub.txt", &s, &errors);
  EXPECT_TRUE(errors.empty());
  return s;
}

// A seeded world of out-and-back and three-stop circuits over every period,
// timed to fit their cruise, some of them across the period's end, some very
// short, some at the far edges of the grid.
schedule::Schedule RandomWorld(unsigned seed, int plans) {
  std::mt19937 random(seed);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  std::ostringstream text;
  const int airports = 12;
  std::vector<std::pair<double, double>> where;
  for (int i = 0; i < airports; ++i) {
    double lat = uniform(-60, 70), lon = uniform(-30, 40);
    if (i == 0) lon = 179.7;  // across the 180-degree meridian from the next
    if (i == 1) lon = -179.6;
    where.emplace_back(lat, lon);
    text << "airport A" << i << " " << lat << " " << lon << " 100\n";
  }
  text << "aircraft 1 450 \"Jet\"\naircraft 2 120 \"Slow\"\n";
  const uint32_t periods[] = {1, 2, 4, 6, 8, 12, 24, 168};
  for (int p = 0; p < plans; ++p) {
    const uint32_t hours = periods[random() % 8];
    const uint32_t period = hours * 3600;
    const int stops = 2 + static_cast<int>(random() % 2);
    const int aircraft = 1 + static_cast<int>(random() % 2);
    // Each stop differs from the one before it, around the circuit.
    std::vector<int> visit;
    for (int i = 0; i < stops; ++i) {
      int a;
      do a = static_cast<int>(random() % airports);
      while ((!visit.empty() && a == visit.back()) || (i + 1 == stops && a == visit.front()));
      visit.push_back(a);
    }
    // Legs timed from their great circle; too long a circuit gets shorter hops.
    std::vector<double> flight;
    double total = 0;
    for (int i = 0; i < stops; ++i) {
      const auto& a =
          where[static_cast<std::size_t>(visit[static_cast<std::size_t>((i + stops - 1) % stops)])];
      const auto& b = where[static_cast<std::size_t>(visit[static_cast<std::size_t>(i)])];
      double d = 0, c = 0;
      CourseAndDistance(LatLon{a.first * kDeg, a.second * kDeg}, LatLon{b.first * kDeg, b.second * kDeg}, &d,
                        &c);
      flight.push_back(900 + d / (aircraft == 1 ? 450 : 120) * 3600);
      total += flight.back();
    }
    const double ground = std::max(120.0, period * 0.05);
    const double scale = std::min(1.0, (period * 0.9 - ground * stops) / total);
    double t = uniform(0, period);
    text << "plan " << p + 1 << " " << aircraft << " T" << p << " " << hours << "h\n";
    for (int i = 0; i < stops; ++i) {
      const double arrive =
          t + std::max(flight[static_cast<std::size_t>(i)] * scale, period / 8192.0 * 6 + 60);
      auto clock = [&](double seconds) {
        return ClockText(static_cast<uint32_t>(std::lround(seconds) % static_cast<long>(period)));
      };
      text << "  leg " << clock(t) << " " << clock(arrive) << " A" << visit[static_cast<std::size_t>(i)]
           << " 300 " << i << "\n";
      t = arrive + ground;
    }
  }
  return Parsed(text.str());
}

struct Entry {
  uint16_t column, row;
  uint32_t start, end;  // as the reader unpacks them
};

// The windows of every plan, as the plug-in reads them from the compiled file.
class CompiledWorld {
 public:
  // gridSeconds: the window grid the compile uses (0: none).
  explicit CompiledWorld(const schedule::Schedule& s, uint32_t gridSeconds = 0) : grid(gridSeconds) {
    root_ = fs::path(ScratchDir("cells")) / "root";
    schedule::CompileReport report;
    schedule::CompileOptions options;
    options.windowGridSeconds = gridSeconds;
    EXPECT_TRUE(schedule::CompileDataSet(s, root_.string(), options, &report))
        << (report.errors.empty() ? "" : schedule::FormatError(report.errors.front()));
    merged = report.mergedWindows;
    LoadTrafficFile(DataFilePath(root_.string(), kTrafficFilePath), lists_, host_);
    for (const CellSchedule& c : lists_.cellSchedules) {
      for (const CellEntry& e : c.Entries()) {
        byPlan[e.planId].push_back(Entry{c.cellColumn, c.cellRow, e.WindowStart(), e.WindowEnd()});
      }
    }
    for (const FlightPlan& p : lists_.flightPlans) plans[p.planId] = &p;
  }
  ~CompiledWorld() { fs::remove_all(root_); }

  // The first plan with the id, as the plug-in's lookup finds it.
  const FlightPlan* FirstPlan(uint32_t planId) const { return PlanIndex::Walk(lists_.flightPlans, planId); }

  std::map<uint32_t, std::vector<Entry>> byPlan;
  std::map<uint32_t, const FlightPlan*> plans;
  int merged = 0;
  uint32_t grid = 0;

 private:
  fs::path root_;
  HostServices host_;
  TrafficLists lists_;
};

// How many of a plan's windows the placement pass would place it in at second t.
int WindowsHolding(const std::vector<Entry>& entries, uint32_t t) {
  int n = 0;
  for (const Entry& e : entries) n += InScheduleWindow(t, SlotWindowStart(e.start), e.end) ? 1 : 0;
  return n;
}

// Checks one plan's windows over every second of its period: never two at
// once; none only at a window's start second, and then only when the period
// cannot name the second before it.
void ExpectWindowsCutThePeriod(const CompiledWorld& world, uint32_t planId, const std::string& what) {
  const FlightPlan& plan = *world.plans.at(planId);
  const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
  const std::vector<Entry>& entries = world.byPlan.at(planId);
  std::vector<uint32_t> starts;
  for (const Entry& e : entries) starts.push_back(e.start);
  // Which windows hold a second changes only next to their ends: those
  // seconds and one between each two of them stand for all the others.
  std::vector<uint32_t> seconds{0, period};
  for (const Entry& e : entries) {
    for (uint32_t u : {e.start, e.end}) {
      for (uint32_t t : {u - 1, u, u + 1, u + 2}) {
        if (t <= period) seconds.push_back(t);
      }
    }
  }
  std::sort(seconds.begin(), seconds.end());
  seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
  for (std::size_t i = 0, n = seconds.size(); i + 1 < n; ++i)
    seconds.push_back((seconds[i] + seconds[i + 1]) / 2);
  std::sort(seconds.begin(), seconds.end());
  seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
  int uncovered = 0;
  for (uint32_t t : seconds) {
    const int n = WindowsHolding(entries, t);
    ASSERT_LE(n, 1) << what << " plan " << planId << " at second " << t;
    if (n == 0) {
      ++uncovered;
      const bool atStart = std::find(starts.begin(), starts.end(), t) != starts.end();
      ASSERT_TRUE(atStart) << what << " plan " << planId << ": second " << t << " of " << period
                           << " lies in no window and starts none";
    }
  }
  // Periods whose packed step is under a second cut without a gap.
  if (period <= 7200) {
    EXPECT_EQ(uncovered, 0) << what << " plan " << planId;
  }
  EXPECT_LE(uncovered, static_cast<int>(entries.size())) << what << " plan " << planId;
}

// Every window starts on a leg the plug-in's own SelectLeg finds.
void ExpectEveryWindowSelectsALeg(const CompiledWorld& world, uint32_t planId, const std::string& what) {
  for (const Entry& e : world.byPlan.at(planId)) {
    TrafficSlot slot;
    slot.departTime = 0xFFFFFFFFu;
    ASSERT_EQ(SelectLeg(world.FirstPlan(planId), e.start, slot), kPlanFound);
    EXPECT_NE(slot.departTime, 0xFFFFFFFFu) << what << " plan " << planId << " window from " << e.start;
  }
}

// With a window grid, every window of the plan ends on a mark: the packed
// time nearest to a multiple of the grid (or of the smallest multiple of it
// that the period's packed step allows and that divides the period).
void ExpectEndsOnTheGrid(const CompiledWorld& world, uint32_t planId, const std::string& what) {
  if (world.grid == 0) return;
  const FlightPlan& plan = *world.plans.at(planId);
  const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
  uint32_t mark = world.grid;
  while (mark * kScheduleTimeSteps < period || period % mark != 0) mark += world.grid;
  std::vector<uint32_t> marks;
  for (uint32_t k = 0; k * mark < period; ++k) {
    const auto fraction =
        static_cast<uint32_t>(std::floor(k * double(mark) * kScheduleTimeSteps / period + 0.5));
    marks.push_back(UnpackScheduleTime(MakeScheduleTime(plan.periodCode, fraction % kScheduleTimeSteps)));
  }
  for (const Entry& e : world.byPlan.at(planId)) {
    EXPECT_NE(std::find(marks.begin(), marks.end(), e.end), marks.end())
        << what << " plan " << planId << ": a window ends at " << e.end << ", off the " << mark << " s grid";
  }
}

// The windows' promises hold with every window grid, and with a grid every
// window ends on one of its marks.
class GridWindows : public testing::TestWithParam<uint32_t> {};

TEST_P(GridWindows, TheExampleWorldsWindowsNeverHoldAPlanTwice) {
  const CompiledWorld world(ExampleWorld(), GetParam());
  if (GetParam() == 0) {
    EXPECT_EQ(world.merged, 0);
  }
  ASSERT_GE(world.byPlan.size(), 40u);
  for (const auto& [planId, entries] : world.byPlan) {
    ExpectWindowsCutThePeriod(world, planId, "example");
    ExpectEveryWindowSelectsALeg(world, planId, "example");
    ExpectEndsOnTheGrid(world, planId, "example");
  }
}

TEST_P(GridWindows, RandomWorldsOverEveryPeriodNeverHoldAPlanTwice) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const CompiledWorld world(RandomWorld(seed, 24), GetParam());
    for (const auto& [planId, entries] : world.byPlan) {
      const std::string what = "seed " + std::to_string(seed);
      ExpectWindowsCutThePeriod(world, planId, what);
      ExpectEveryWindowSelectsALeg(world, planId, what);
      ExpectEndsOnTheGrid(world, planId, what);
    }
  }
}

const char* kTwoAirports =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "aircraft 1 450 \"Jet\"\n";

TEST_P(GridWindows, EdgesOfThePeriodAndOfItsResolution) {
  struct Case {
    const char* name;
    const char* plan;
  };
  const Case cases[] = {
      {"leg across midnight", "plan 1 1 A 24h\n  leg 23:40 00:15 LSGG 240 1\n  leg 02:00 02:35 LSZH 240 2\n"},
      {"stand across midnight",
       "plan 1 1 A 24h\n  leg 22:00 22:35 LSGG 240 1\n  leg 06:00 06:35 LSZH 240 2\n"},
      {"departure at midnight",
       "plan 1 1 A 24h\n  leg 00:00 00:35 LSGG 240 1\n  leg 12:00 12:35 LSZH 240 2\n"},
      {"one hour", "plan 1 1 A 1h\n  leg 00:01 00:20 LSGG 240 1\n  leg 00:30 00:49 LSZH 240 2\n"},
      {"two hours across the end",
       "plan 1 1 A 2h\n  leg 01:50 00:25 LSGG 240 1\n  leg 00:40 01:15 LSZH 240 2\n"},
      {"a week, packed to 74 s",
       "plan 1 1 A 168h\n  leg 30:00 30:35 LSGG 240 1\n  leg 100:00 100:35 LSZH 240 2\n"},
      {"a week across its end",
       "plan 1 1 A 168h\n  leg 167:50 00:25 LSGG 240 1\n  leg 100:00 100:35 LSZH 240 2\n"},
      {"legs shorter than the ground allowance",
       "plan 1 1 A 24h\n  leg 06:00 06:10 LSGG 240 1\n  leg 06:20 06:30 LSZH 240 2\n"},
  };
  for (const Case& c : cases) {
    const CompiledWorld world(Parsed(std::string(kTwoAirports) + c.plan), GetParam());
    ExpectWindowsCutThePeriod(world, 1, c.name);
    ExpectEveryWindowSelectsALeg(world, 1, c.name);
    ExpectEndsOnTheGrid(world, 1, c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowGrid, GridWindows, testing::Values(0u, 30u, 60u, 120u),
                         [](const testing::TestParamInfo<uint32_t>& grid) {
                           return "every_" + std::to_string(grid.param) + "_s";
                         });

TEST(WindowGrid, WindowsAroundAHubEndOnFewerSeconds) {
  // The windows of the example's hub end on far fewer distinct seconds with a grid.
  std::size_t ends[2] = {};
  const uint32_t grids[2] = {0, 120};
  for (int g = 0; g < 2; ++g) {
    const CompiledWorld world(ExampleWorld(), grids[g]);
    std::vector<uint32_t> seconds;
    for (const auto& [planId, entries] : world.byPlan) {
      for (const Entry& e : entries) seconds.push_back(e.end);
    }
    std::sort(seconds.begin(), seconds.end());
    ends[g] = static_cast<std::size_t>(std::unique(seconds.begin(), seconds.end()) - seconds.begin());
  }
  EXPECT_LE(ends[1], 86400u / 120u + 1u);
  EXPECT_LT(ends[1] * 2, ends[0]);
}

TEST(CellWindows, CruiseWindowsAreWhereThePlugInPlacesTheAircraft) {
  // Between Zurich and Geneva the route crosses several cells; at the middle
  // of each cruise window the plug-in's cruise position lies in its cell, and
  // each leg's arrival window in its destination's cell holds the arrival
  // strictly and lasts past the next departure's leg advance.
  const schedule::Schedule s =
      Parsed(std::string(kTwoAirports) +
             "plan 1 1 A 24h\n  leg 07:00 07:32 LSGG 240 1\n  leg 09:00 09:32 LSZH 250 2\n");
  const schedule::PreparedSchedule prepared = schedule::PrepareSchedule(s, 1);
  const schedule::PlanCircuit plan = prepared.Circuit(0);
  std::vector<schedule::CellWindow> windows;
  EXPECT_EQ(schedule::PlanWindows(plan, &windows), 0);
  const uint32_t period = 86400;
  int cruise = 0;
  for (const schedule::CellWindow& w : windows) {
    const uint32_t start = UnpackScheduleTime(w.start), end = UnpackScheduleTime(w.end);
    const schedule::PlanLeg& leg = plan.legs[static_cast<std::size_t>(w.leg)];
    const uint32_t next = plan.legs[static_cast<std::size_t>(1 - w.leg)].departSeconds;
    if (w.arrival) {
      EXPECT_TRUE(w.cell == leg.destinationCell);
      EXPECT_LT(start + 1, leg.arriveSeconds);
      EXPECT_GT(end, next + kGroundAllowanceSeconds);
      continue;
    }
    ++cruise;
    const uint32_t middle = (start + end) / 2;
    const double miles =
        CruiseMilesFlown(middle, leg.departSeconds, period, plan.cruiseSpeed, leg.route->distanceNm);
    ASSERT_GT(miles, 0.0) << "window " << start << ".." << end;
    const LatLon from = prepared.airportPoints[prepared.legFrom[static_cast<std::size_t>(w.leg)]];
    const LatLon point = CruisePoint(from, leg.route->courseRad, miles);
    EXPECT_TRUE(CellOfLatLon(point) == w.cell) << "window " << start << ".." << end;
    EXPECT_FALSE(start < leg.arriveSeconds && leg.arriveSeconds < end);
  }
  EXPECT_GE(cruise, 4);
}

TEST(CellWindows, RoutesFollowTheGreatCircleAcrossTheGrid) {
  auto point = [](double lat, double lon) { return LatLon{lat * kDeg, lon * kDeg}; };
  const schedule::RouteCells alps = schedule::CellsAlongRoute(point(47.4647, 8.5492), point(46.2381, 6.1090));
  ASSERT_GE(alps.crossings.size(), 3u);
  EXPECT_TRUE(alps.crossings.front().cell == CellOfLatLon(point(47.4647, 8.5492)));
  EXPECT_TRUE(alps.crossings.back().cell == CellOfLatLon(point(46.2381, 6.1090)));
  for (std::size_t i = 1; i < alps.crossings.size(); ++i) {
    EXPECT_LE(std::abs(alps.crossings[i].cell.column - alps.crossings[i - 1].cell.column), 1);
    EXPECT_LE(std::abs(alps.crossings[i].cell.row - alps.crossings[i - 1].cell.row), 1);
    EXPECT_GT(alps.crossings[i].fromNm, alps.crossings[i - 1].fromNm);
  }
  // Across the 180-degree meridian the columns run from 383 to 0.
  const schedule::RouteCells pacific = schedule::CellsAlongRoute(point(21.3, 179.0), point(21.3, -179.0));
  EXPECT_EQ(pacific.crossings.front().cell.column, 382);
  EXPECT_EQ(pacific.crossings.back().cell.column, 1);
}

TEST(CellWindows, TheCellOfAPointIsTheCellOfTheHostPosition) {
  struct Case {
    double lat, lon;
    int column, row;
  };
  const Case cases[] = {{89.99, -179.99, 0, 0},     {0.0, 0.0, 192, 128},       {-90.0, 179.99, 383, 255},
                        {47.4647, 8.5492, 201, 60}, {-33.95, 151.18, 353, 176}, {51.5, -0.5, 191, 54}};
  for (const Case& c : cases) {
    const GridCell cell = CellOfLatLon(LatLon{c.lat * kDeg, c.lon * kDeg});
    EXPECT_EQ(cell.column, c.column) << c.lat << "," << c.lon;
    EXPECT_EQ(cell.row, c.row) << c.lat << "," << c.lon;
    if (c.lat > -90.0) {
      // The cell the plug-in computes for a user standing there.
      const GeoPosition user{c.lat * 3600.0, std::fmod(c.lon * 3600.0 + 1296000.0, 1296000.0), 0.0};
      uint16_t row = 0, column = 0;
      CellOfPosition(user, &row, &column);
      EXPECT_EQ(column, cell.column);
      EXPECT_EQ(row, cell.row);
    }
  }
}

}  // namespace
