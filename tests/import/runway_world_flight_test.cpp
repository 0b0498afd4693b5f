// The busy hub's rush hour imported and flown through the simulated host,
// measured as the runway log measures a run: on every runway the touchdowns
// come at least 90 s apart, the take-off rolls at least 60 s, a touchdown and
// a roll at least 60 s; the hub's landings use both its landing runways.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "host/host_services.h"
#include "import/import_fixtures.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "sim/picture/host_sampler.h"
#include "sim/picture/picture_data.h"
#include "sim/runway/runway_lines.h"
#include "sim/runway/runway_use.h"
#include "sim/runway/runway_watch.h"
#include "sim/runway/runways.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"
#include "tools/import/import_world.h"
#include "tools/import/runway_slots.h"

namespace {

// The least gap each pair of movements keeps on one runway, seconds.
int64_t Spacing(sim::GapKind kind) {
  switch (kind) {
    case sim::GapKind::kTouchdowns:
      return fgimport::kTouchdownSpacingSeconds;
    case sim::GapKind::kRolls:
      return fgimport::kRollSpacingSeconds;
    case sim::GapKind::kTouchdownAndRoll:
      return fgimport::kMixedSpacingSeconds;
  }
  return 0;
}

struct Flown {
  int runways = 0;                   // of the airport, with a flown movement
  int touchdowns = 0, liftOffs = 0;  // flown
  // Aircraft seen rolling or lifting off: a rebuild may place one in its roll
  // (its lift-off is flown) or, in the last seconds of the roll, in its climb.
  std::size_t tookOff = 0;
};

// The world flown for `seconds` from `start` with the user at an airport;
// every runway of that airport checked against the spacing.
Flown FlyAndMeasure(const std::string& root, const std::string& icao, double latDeg, double lonDeg,
                    int32_t start, int seconds) {
  sim::SimConfig config;
  config.user.latitudeDeg = latDeg;
  config.user.longitudeDeg = lonDeg;
  config.startSecondsOfDay = start;
  config.printFaults = false;
  sim::SimHost host(config);
  wt::HostServices services;
  services.Install(host.Table(), host.ReferenceNumber());
  const sim::PictureData data = sim::ReadPictureData(root);
  sim::RunwayWatch watch(sim::RunwaysOf(sim::RunwayLinesOf(data.paths), data.airports), data.airports, 1.0);
  {
    wt::TrafficManager manager(services, root);
    sim::HostSampler frame;
    for (int n = 1; n <= seconds; ++n) {
      host.BeginFrame(n);
      manager.FrameTick();
      frame.Take(host);
      watch.Frame(frame);
      host.Advance(1.0);
    }
  }
  host.CheckUnload();
  EXPECT_TRUE(host.Faults().empty());
  Flown flown;
  std::set<std::string> tookOff;
  for (const sim::Movement& m : watch.Movements()) {
    if (m.icao == icao && m.kind != sim::MovementKind::kTouchdown) tookOff.insert(m.tail);
  }
  flown.tookOff = tookOff.size();
  for (const sim::RunwayUse& use : sim::RunwayUses(watch)) {
    if (use.icao != icao) continue;
    const std::string name =
        use.runway == sim::kNoRunway ? std::string("?") : watch.Runways()[use.runway].label;
    EXPECT_NE(use.runway, sim::kNoRunway) << icao << ": movements on no runway";
    flown.runways += use.touchdowns + use.rolls > 0;
    flown.touchdowns += use.touchdowns;
    flown.liftOffs += use.liftOffs;
    for (sim::GapKind kind : sim::kAllGapKinds) {
      const auto& gap = use.spacing[static_cast<std::size_t>(kind)].smallest;
      if (!gap) continue;
      const sim::Movement& a = watch.Movements()[gap->first];
      const sim::Movement& b = watch.Movements()[gap->second];
      EXPECT_GE(gap->seconds, static_cast<double>(Spacing(kind)))
          << icao << " " << name << " " << sim::GapName(kind) << ": " << a.tail << " and " << b.tail;
    }
  }
  return flown;
}

TEST(RunwayWorldFlight, MeasuredGapsOnEveryRunwayKeepTheSpacing) {
  const std::string fg = ScratchDir("runway_flight_fg");
  import_fixtures::WriteRunwayHubData(fg, import_fixtures::RushHourTraffic(40));
  fgimport::ImportOptions options;
  options.traffic = {fg + "/AI/Traffic"};
  options.aptDat = fg + "/Airports/apt.dat";
  const fgimport::ImportResult imported = fgimport::ImportWorld(options);
  ASSERT_TRUE(imported.usable);
  const std::string root = ScratchDir("runway_flight_root");
  schedule::CompileReport compiled;
  ASSERT_TRUE(schedule::CompileDataSet(imported.schedule, root, {}, &compiled));

  // The hub from 08:00 to 09:30: the forty arrivals, each touching down 450 s after its arrival.
  const Flown hub = FlyAndMeasure(root, import_fixtures::kRunwayHub, import_fixtures::kRunwayHubLat,
                                  import_fixtures::kRunwayHubLon + 0.02, 8 * 3600, 90 * 60);
  EXPECT_EQ(hub.touchdowns, 40);
  EXPECT_EQ(hub.runways, 2);
  // The spoke from 07:55 to 09:05: the forty take-offs, one runway.
  const Flown spoke =
      FlyAndMeasure(root, import_fixtures::kRunwaySpoke, 52.5, 5.525, 7 * 3600 + 55 * 60, 70 * 60);
  EXPECT_EQ(spoke.tookOff, 40u);
  EXPECT_GE(spoke.liftOffs, 38);
  EXPECT_EQ(spoke.runways, 1);
}

}  // namespace
