// The imported fixture world flown through the simulated host at the hub:
// aircraft touch down on the runway their arrival path names, taxi to stands
// no other aircraft holds at the time, and leave from them along the runway.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bgl_writer/bgl_writer.h"
#include "host/host_services.h"
#include "import/fg_data_options.h"
#include "import/import_fixtures.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"
#include "tools/import/import_world.h"

using namespace wt;

namespace {

using namespace fgimport;

constexpr int32_t kRunStart = 5 * 3600 + 30 * 60;  // 05:30
constexpr int kRunSeconds = 7 * 3600;              // to 12:30
constexpr double kRideFeet = 345 + 10;             // the hub (110 m: 345 ft) plus 10 ft on jets' paths
constexpr double kMetreFeet = 3.28;

struct Sample {
  int second = 0;
  double eastFeet = 0, northFeet = 0;  // from the hub's 09 threshold
  double altitude = 0;
  float speed = 0;
};

class ImportedWorldFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = ScratchDir("imported_flight_fg");
    import_fixtures::WriteFgData(data);
    const ImportResult imported = ImportWorld(import_fixtures::FgDataOptions(data));
    ASSERT_TRUE(imported.usable);
    schedule_ = imported.schedule;
    const std::string root = ScratchDir("imported_flight_root");
    schedule::CompileReport compiled;
    ASSERT_TRUE(schedule::CompileDataSet(schedule_, root, {}, &compiled));
    EXPECT_TRUE(compiled.timing.empty());  // every leg's cruise ends at its arrival

    sim::SimConfig config;
    config.user.latitudeDeg = import_fixtures::kHubLat;
    config.user.longitudeDeg = import_fixtures::kHubLon + 0.05;
    config.startSecondsOfDay = kRunStart;
    config.printFaults = false;
    sim::SimHost host(config);
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    {
      TrafficManager manager(services, root);
      for (int frame = 1; frame <= kRunSeconds; ++frame) {
        host.BeginFrame(frame);
        manager.FrameTick();
        for (const sim::SimObject* o : host.Objects()) {
          if (o->number == 0 || !o->alive) continue;
          Sample s;
          s.second = kRunStart + frame - 1;
          ToHubFeet(o->position, &s.eastFeet, &s.northFeet);
          s.altitude = o->position.altitude;
          s.speed = o->speed;
          // Where two objects carry one tail (one of them lifted out of sight by a
          // positioning hand-over, or about to go at a rebuild), the lower one is seen.
          std::vector<Sample>& list = samples_[o->names[0]];
          if (!list.empty() && list.back().second == s.second) {
            if (s.altitude < list.back().altitude) list.back() = s;
          } else {
            list.push_back(s);
          }
        }
        host.Advance(1.0);
      }
    }
    host.CheckUnload();
    faults_ = host.Faults().size();
  }

  static void ToHubFeet(const GeoPosition& p, double* east, double* north) {
    const double lat = p.latitude / 3600.0;
    double lon = p.longitude / 3600.0;
    if (lon > 180) lon -= 360;
    *north = (lat - import_fixtures::kHubLat) * 60 * 6077;
    *east = (lon - import_fixtures::kHubLon) * 60 * 6077 *
            std::cos(import_fixtures::kHubLat * 3.141592653589793 / 180);
  }

  // The hub's paths: arrival reference points (touchdown) and stands (departure reference points).
  std::vector<const schedule::Path*> HubPaths(char code) const {
    std::vector<const schedule::Path*> out;
    for (const schedule::Path& p : schedule_.paths) {
      if (p.icao == import_fixtures::kHub && p.code == code) out.push_back(&p);
    }
    return out;
  }

  static bool OnHubRunway(const Sample& s) {
    return std::fabs(s.northFeet) < 80 && s.eastFeet > -10 && s.eastFeet < 10010;
  }
  static bool OnGround(const Sample& s) { return s.altitude < 400; }  // field 345 ft, rides 10 ft up

  schedule::Schedule schedule_;
  std::map<std::string, std::vector<Sample>> samples_;  // by tail number, one a second
  std::size_t faults_ = 0;
};

TEST_F(ImportedWorldFlight, LandOnTheRunwayTheirPathNames) {
  EXPECT_EQ(faults_, 0u);
  // Every arrival path of the hub starts on its runway, heading along it.
  const auto arrivals = HubPaths('A');
  ASSERT_FALSE(arrivals.empty());
  std::optional<double> runwayHeading;
  for (const schedule::Path* p : arrivals) {
    ASSERT_TRUE(p->nodes.front().headingDeg);
    if (!runwayHeading) runwayHeading = *p->nodes.front().headingDeg;
    EXPECT_NEAR(*p->nodes.front().headingDeg, *runwayHeading, 1e-6);
    EXPECT_NEAR(std::fmod(*runwayHeading + 360.0, 180.0), 90.0, 0.5);  // 09 or 27
  }
  int touchdowns = 0;
  for (const auto& [tail, samples] : samples_) {
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if (samples[i].second != samples[i - 1].second + 1) continue;
      // The first second on the ground after flying the approach.
      if (!OnGround(samples[i]) || OnGround(samples[i - 1]) || samples[i - 1].altitude > 2000) continue;
      if (std::hypot(samples[i].eastFeet - 5000, samples[i].northFeet) > 8000) continue;
      ++touchdowns;
      EXPECT_TRUE(OnHubRunway(samples[i])) << tail << " touched down at " << samples[i].eastFeet << ", "
                                           << samples[i].northFeet << " ft at " << samples[i].second;
    }
  }
  // Five arrivals at the hub between 05:30 and 12:30 (TST101, TST111, TST121, TST103 and TST201 before it).
  EXPECT_GE(touchdowns, 4);
}

TEST_F(ImportedWorldFlight, TaxiToDistinctStandsAndLeaveFromThem) {
  std::vector<std::pair<double, double>> stands;
  for (const schedule::Path* p : HubPaths('D')) {
    double east, north;
    ToHubFeet(
        GeoPosition{p->latitudeDeg * 3600, p->longitudeDeg * 3600 + (p->longitudeDeg < 0 ? 1296000 : 0), 0},
        &east, &north);
    stands.push_back({east, north});
  }
  ASSERT_FALSE(stands.empty());
  auto nearestStand = [&](const Sample& s) {
    double best = 1e18;
    for (auto& [e, n] : stands) best = std::min(best, std::hypot(s.eastFeet - e, s.northFeet - n));
    return best;
  };
  // Standing still on the hub's ground for a minute or more: parked.
  struct Parked {
    std::string tail;
    int from, until;
    double east, north;
  };
  std::vector<Parked> parked;
  int takeOffs = 0, departures = 0, leftFromStand = 0;
  for (const auto& [tail, samples] : samples_) {
    std::size_t i = 0;
    while (i < samples.size()) {
      if (!(OnGround(samples[i]) && samples[i].speed == 0 &&
            std::hypot(samples[i].eastFeet - 5000, samples[i].northFeet) < 8000)) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j + 1 < samples.size() && samples[j + 1].speed == 0 &&
             samples[j + 1].second == samples[j].second + 1 &&
             std::hypot(samples[j + 1].eastFeet - samples[i].eastFeet,
                        samples[j + 1].northFeet - samples[i].northFeet) < 1) {
        ++j;
      }
      if (samples[j].second - samples[i].second >= 60) {
        parked.push_back(
            {tail, samples[i].second, samples[j].second, samples[i].eastFeet, samples[i].northFeet});
        // On the stand, also where a rebuild placed the aircraft part-way: the paths are made for the
        // plug-in's walk, which ends segments by its clock, and for its placement after a rebuild.
        EXPECT_LT(nearestStand(samples[i]), kMetreFeet)
            << tail << " parked " << samples[i].eastFeet << ", " << samples[i].northFeet;
      }
      i = j + 1;
    }
    // Take-off rolls at the hub: 100 kt on the ground, on the runway, after taxiing from a stand.
    int lastRoll = -1;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const Sample& s = samples[k];
      // Rolling at 100 kt at the ground height of its path: a take-off (the final approach descends through
      // it).
      const bool rolling = std::fabs(s.altitude - kRideFeet) < 1 && s.speed > 160;
      if (!rolling || std::hypot(s.eastFeet - 5000, s.northFeet) > 8000) continue;
      ++takeOffs;
      EXPECT_TRUE(OnHubRunway(s)) << tail << " rolls at " << s.eastFeet << ", " << s.northFeet;
      // A roll within two minutes of the last belongs to the same take-off (the climb begins on the ground).
      const bool sameTakeOff = lastRoll >= 0 && s.second - lastRoll < 120;
      lastRoll = s.second;
      if (sameTakeOff) continue;
      // The roll starts on the centre line.
      EXPECT_LT(std::fabs(s.northFeet), kMetreFeet)
          << tail << " rolls from " << s.eastFeet << ", " << s.northFeet;
      // Back along its taxi: where it started moving on the ground.
      std::size_t start = k;
      while (start > 0 && OnGround(samples[start - 1]) && samples[start - 1].speed > 0 &&
             samples[start - 1].second + 1 == samples[start].second) {
        --start;
      }
      ++departures;
      if (nearestStand(samples[start]) < 40) ++leftFromStand;
    }
  }
  EXPECT_GE(parked.size(), 4u);
  // D-ATSA at 06:00 (after its night's break) and 09:00, D-ATSB at 06:20 and D-ATSE at 12:00 (after days
  // that closed elsewhere), D-ATSC at 06:30 (after a night on its stand).
  EXPECT_EQ(departures, 5);
  EXPECT_EQ(leftFromStand, departures);
  EXPECT_GT(takeOffs, 0);
  // No two aircraft parked on one spot at the same time.
  for (std::size_t a = 0; a < parked.size(); ++a) {
    for (std::size_t b = a + 1; b < parked.size(); ++b) {
      const bool together = parked[a].from <= parked[b].until && parked[b].from <= parked[a].until;
      if (!together || parked[a].tail == parked[b].tail) continue;
      EXPECT_GT(std::hypot(parked[a].east - parked[b].east, parked[a].north - parked[b].north), 100)
          << parked[a].tail << " and " << parked[b].tail << " share a stand";
    }
  }
}

}  // namespace
