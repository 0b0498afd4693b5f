// Plans that repeat every 1, 2, 4, 6 or 8 hours, flown frame by frame late in
// the day, many periods after midnight: each aircraft is placed where its
// cruise has brought it, created once and stays, as it does in the morning.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"
#include "test_support/stub_host.h"
#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

namespace {

// The user stands at the home airport, in cell 200,56, where every plan's window lies.
constexpr double kHomeLat = 50.0, kHomeLon = 8.0;
constexpr uint16_t kColumn = 200, kRow = 56;
constexpr int kFrames = 400;  // one a second, all in cruise: the arrivals come at 500 s

struct ShortPlan {
  uint8_t periodCode;
  uint32_t periodSeconds;
  const char* tail;
};
const ShortPlan kPlans[] = {
    {0, 1 * 3600, "P-ONEH"}, {1, 2 * 3600, "P-TWOH"},   {2, 4 * 3600, "P-FOURH"},
    {3, 6 * 3600, "P-SIXH"}, {4, 8 * 3600, "P-EIGHTH"},
};

// A time of period: seconds, brought into 0..period.
uint16_t At(const ShortPlan& plan, int64_t seconds) {
  const int64_t period = plan.periodSeconds;
  return bgl::PackScheduleTime(static_cast<uint32_t>(((seconds % period) + period) % period),
                               plan.periodCode);
}

// Each plan in cruise from home to a field 200 nm north (25 minutes at 480 kt)
// at the time of its period `now`: it departed 1000 s before and arrives 500 s
// after; its window holds now; the way back follows within the shortest period.
bgl::TrafficFile DataSet(const std::vector<uint32_t>& now) {
  bgl::TrafficFile f;
  f.airports = {{"HOME", bgl::RawLatitude(kHomeLat), bgl::RawLongitude(kHomeLon), 100},
                {"NRTH", bgl::RawLatitude(kHomeLat + 200.0 / 60.0), bgl::RawLongitude(kHomeLon), 100}};
  f.aircraft = {{0, 480, "Jet Liner", std::nullopt}};
  bgl::CellSchedule cell{kColumn, kRow, {}, std::nullopt};
  for (std::size_t i = 0; i < std::size(kPlans); ++i) {
    const ShortPlan& p = kPlans[i];
    const int64_t t = now[i];
    bgl::FlightPlan plan;
    plan.planId = static_cast<uint32_t>(i + 1);
    plan.aircraftId = 0;
    plan.tailNumber = p.tail;
    plan.periodCode = p.periodCode;
    plan.legs = {{At(p, t - 1000), At(p, t + 500), "NRTH", 300, 11, false, false},
                 {At(p, t + 1000), At(p, t + 2500), "HOME", 310, 12, false, false}};
    f.flightPlans.push_back(plan);
    cell.entries.push_back({plan.planId, At(p, t - 675), At(p, t + 700)});
  }
  f.cellSchedules = {cell};
  return f;
}

// Each aircraft where 100 s of cruise at 480 kt put it: 13.3 nm north of home
// (within the packed times' steps of up to 3.5 s).
void ExpectInCruise(const sim::SimHost& host) {
  for (const sim::SimObject* o : host.Objects()) {
    if (o->number == 0) continue;
    EXPECT_NEAR(o->position.latitude / 3600.0, kHomeLat + 100 * 480.0 / 3600.0 / 60.0, 0.02) << o->names[0];
    EXPECT_NEAR(o->position.longitude / 3600.0, kHomeLon, 1e-6) << o->names[0];
  }
}

TEST(ShortPeriods, LateInTheDayEachAircraftIsCreatedOnceAndStays) {
  struct Case {
    int32_t clock;
    std::vector<uint32_t> now;  // the time of each plan's period at that clock
  };
  const Case cases[] = {
      {7 * 3600 + 17 * 60, {1020, 4620, 11820, 4620, 26220}},   // 07:17
      {19 * 3600 + 17 * 60, {1020, 4620, 11820, 4620, 11820}},  // 19:17
      {22 * 3600, {3600, 7200, 7200, 14400, 21600}},            // 22:00: the end of a 1 and 2 h period
      {22 * 3600 + 10 * 60, {600, 600, 7800, 15000, 22200}},  // 22:10: 1 and 2 h legs across the period's end
      {23 * 3600 + 50 * 60, {3000, 6600, 13800, 21000, 28200}},  // 23:50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sim::FormatClock(c.clock));
    const std::string root = ScratchDir("short_periods");
    bgl::SaveDataSet(root, DataSet(c.now), bgl::TaxiFile{});
    sim::SimConfig config = test_support::StubHost::Quiet();
    config.startSecondsOfDay = c.clock;
    config.user = {kHomeLat, kHomeLon, 0, 0, 0};
    test_support::StubHost stub(config);
    {
      TrafficManager manager(stub.services, root);
      for (int frame = 1; frame <= kFrames; ++frame) {
        stub.host.BeginFrame(frame);
        manager.FrameTick();
        if (frame == 1) ExpectInCruise(stub.host);
        stub.host.Advance(1.0);
      }
      ASSERT_EQ(manager.builtCellColumn, kColumn);
      ASSERT_EQ(manager.builtCellRow, kRow);
      std::vector<std::string> tails;
      for (const sim::SimObject* o : stub.host.Objects()) {
        if (o->number != 0) tails.push_back(o->names[0]);
      }
      EXPECT_EQ(tails, (std::vector<std::string>{"P-ONEH", "P-TWOH", "P-FOURH", "P-SIXH", "P-EIGHTH"}));
      EXPECT_EQ(stub.host.CreatedCount(), static_cast<int>(std::size(kPlans)));
      EXPECT_EQ(stub.host.DestroyedCount(), 0);
      // Still in cruise, not stopped for a window that seemed over.
      for (const sim::SimObject* o : stub.host.Objects()) {
        if (o->number == 0) continue;
        EXPECT_GT(o->speed, 0.0f) << o->names[0];
      }
    }
    stub.host.CheckUnload();
    EXPECT_TRUE(stub.host.Faults().empty());
  }
}

}  // namespace
