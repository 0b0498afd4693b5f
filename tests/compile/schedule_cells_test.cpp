#include "tools/bgl/schedule_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/bgl/schedule_times.h"

namespace {

using schedule::CellWindow;
using schedule::PlanLeg;
using schedule::PlanRoute;

constexpr double kDeg = 0.017453292519943295;

schedule::GeoPoint Airport(double lat, double lon) {
  return schedule::AirportPoint(schedule::RawLatitude(lat), schedule::RawLongitude(lon));
}

const schedule::GeoPoint kZurich = Airport(47.4647, 8.5492);
const schedule::GeoPoint kGeneva = Airport(46.2381, 6.1090);

// Out and back between two airports, times in seconds of the period.
PlanRoute OutAndBack(uint8_t code, uint32_t d0, uint32_t a0, uint32_t d1, uint32_t a1) {
  auto unpack = [code](uint32_t t) { return schedule::UnpackedSeconds(schedule::PackPeriodTime(t, code)); };
  return PlanRoute{
      42,
      code,
      450,
      {PlanLeg{unpack(d0), unpack(a0), kGeneva, kZurich}, PlanLeg{unpack(d1), unpack(a1), kZurich, kGeneva}}};
}

// The placement test of the plug-in: the slot's window is the entry's start + 1 to its end.
bool SlotHolds(const CellWindow& w, uint32_t now) {
  uint32_t ws = schedule::UnpackedSeconds(w.start) + 1, we = schedule::UnpackedSeconds(w.end);
  if (ws <= we) return ws <= now && now < we;
  return now >= ws || now <= we;
}

bool Contains(const CellWindow& w, uint32_t t) {
  uint32_t s = schedule::UnpackedSeconds(w.start), e = schedule::UnpackedSeconds(w.end);
  return s <= e ? (s < t && t < e) : (t > s || t < e);
}

TEST(CellWindows, EveryWindowSelectsItsLegAndEverySecondIsCovered) {
  struct Case {
    const char* name;
    PlanRoute plan;
  };
  const Case cases[] = {
      {"daytime", OutAndBack(6, 6 * 3600, 7 * 3600, 8 * 3600, 9 * 3600)},
      {"leg across midnight", OutAndBack(6, 23 * 3600, 24 * 3600 + 1800 - 86400, 2 * 3600, 3 * 3600)},
      {"stand across midnight", OutAndBack(6, 20 * 3600, 21 * 3600, 6 * 3600, 7 * 3600)},
      {"one hour", OutAndBack(0, 60, 1800, 2100, 3500)},
      {"a week", OutAndBack(7, 30 * 3600, 31 * 3600, 100 * 3600, 101 * 3600)},
  };
  for (const Case& c : cases) {
    std::vector<CellWindow> windows;
    EXPECT_EQ(schedule::PlanWindows(c.plan, &windows), 0) << c.name;
    const uint32_t period = schedule::PeriodSecondsOfCode(c.plan.periodCode);
    for (const CellWindow& w : windows) {
      EXPECT_EQ(schedule::SelectedLeg(c.plan.legs, period, schedule::UnpackedSeconds(w.start)), w.leg)
          << c.name;
      EXPECT_EQ(w.start >> 13, c.plan.periodCode);
      EXPECT_EQ(w.end >> 13, c.plan.periodCode);
    }
    // No moment of the period without a window the placement pass takes.
    int uncovered = 0;
    for (uint32_t t = 0; t < period; t += std::max<uint32_t>(1, period / 4096)) {
      bool held = false;
      for (const CellWindow& w : windows) held = held || SlotHolds(w, t);
      if (!held) ++uncovered;
    }
    EXPECT_EQ(uncovered, 0) << c.name;
    // Each leg has an arrival window in its destination's cell that holds the
    // arrival strictly and lasts past the next departure + 900 s.
    for (int leg = 0; leg < 2; ++leg) {
      const PlanLeg& l = c.plan.legs[leg];
      const PlanLeg& next = c.plan.legs[1 - leg];
      bool found = false;
      for (const CellWindow& w : windows) {
        if (!w.arrival || w.leg != leg || !(w.cell == schedule::CellOfPoint(l.to))) continue;
        if (Contains(w, l.arriveSeconds) && Contains(w, (next.departSeconds + 900) % period)) found = true;
      }
      EXPECT_TRUE(found) << c.name << " leg " << leg;
    }
    // Cruise windows never hold an arrival: the plug-in would start the arrival there.
    for (const CellWindow& w : windows) {
      if (w.arrival) continue;
      for (const PlanLeg& l : c.plan.legs) EXPECT_FALSE(Contains(w, l.arriveSeconds)) << c.name;
    }
  }
}

TEST(CellWindows, AWindowAcrossTheEndWhileTheLegFliesIsSplitAtTheEnd) {
  // Departs 23:00, arrives 00:30: the plug-in reads the part after midnight
  // only from a window that begins at the period's start.
  PlanRoute plan = OutAndBack(6, 23 * 3600, 1800, 2 * 3600, 3 * 3600);
  std::vector<CellWindow> windows;
  schedule::PlanWindows(plan, &windows);
  bool endsAtPeriodEnd = false, startsAtPeriodStart = false;
  for (const CellWindow& w : windows) {
    if (w.leg != 0) continue;
    if ((w.end & 0x1FFF) == 0 && (w.start & 0x1FFF) != 0) endsAtPeriodEnd = true;
    if ((w.start & 0x1FFF) == 0) startsAtPeriodStart = true;
  }
  EXPECT_TRUE(endsAtPeriodEnd);
  EXPECT_TRUE(startsAtPeriodStart);
}

TEST(CellWindows, RouteCellsFollowTheGreatCircle) {
  // Zurich to Geneva runs west-south-west through neighbouring cells; every
  // crossing joins two cells that share a side or a corner.
  auto crossings = schedule::CellsAlongRoute(kZurich, kGeneva);
  ASSERT_GE(crossings.size(), 3u);
  EXPECT_EQ(crossings.front().cell, schedule::CellOfPoint(kZurich));
  EXPECT_EQ(crossings.back().cell, schedule::CellOfPoint(kGeneva));
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    EXPECT_LE(std::abs(crossings[i].cell.column - crossings[i - 1].cell.column), 1);
    EXPECT_LE(std::abs(crossings[i].cell.row - crossings[i - 1].cell.row), 1);
    EXPECT_GT(crossings[i].fromNm, crossings[i - 1].fromNm);
  }
  // Across the 180-degree meridian the columns run from 383 to 0.
  auto pacific = schedule::CellsAlongRoute(Airport(21.3, 179.0), Airport(21.3, -179.0));
  EXPECT_EQ(pacific.front().cell.column, 382);
  EXPECT_EQ(pacific.back().cell.column, 1);
}

TEST(CellWindows, GridCellsMatchThePlugInsGrid) {
  struct Case {
    double lat, lon;
    int column, row;
  };
  const Case cases[] = {{89.99, -179.99, 0, 0},
                        {0.0, 0.0, 192, 128},
                        {-89.99, 179.99, 383, 255},
                        {47.4647, 8.5492, 201, 60},
                        {-33.95, 151.18, 353, 176}};
  for (const Case& c : cases) {
    auto cell = schedule::CellOfPoint(schedule::GeoPoint{c.lat * kDeg, c.lon * kDeg});
    EXPECT_EQ(cell.column, c.column) << c.lat << "," << c.lon;
    EXPECT_EQ(cell.row, c.row) << c.lat << "," << c.lon;
  }
}

TEST(PackedTimes, NearestFractionWrappingAtThePeriod) {
  struct Case {
    int64_t seconds;
    uint8_t code;
    uint16_t packed;
  };
  const Case cases[] = {{0, 0, 0x0000},     {1800, 0, 0x1000}, {3600, 0, 0x0000}, {43200, 6, 0xD000},
                        {86400, 6, 0xC000}, {-11, 6, 0xDFFF},  {74, 7, 0xE001},   {11, 6, 0xC001}};
  for (const Case& c : cases) {
    EXPECT_EQ(schedule::PackPeriodTime(c.seconds, c.code), c.packed) << c.seconds;
  }
  EXPECT_EQ(schedule::UnpackedSeconds(0xDFFF), 86400u - 11);
  EXPECT_EQ(schedule::UnpackedSeconds(0x1FFF), 3600u);
}

}  // namespace
