// Positioning legs flown through the simulated host: while an aircraft's day
// is on its unseen legs, a user at any airport of the chain sees nothing of
// it: every object of that tail is at least as high as the plug-in parks an
// aircraft it keeps out of sight.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/schedule_time.h"
#include "host/host_services.h"
#include "import/fg_data_options.h"
#include "import/import_fixtures.h"
#include "motion/taxi_walk.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"
#include "tools/import/import_world.h"

using namespace wt;

namespace {

using namespace fgimport;
using import_fixtures::FgAircraftLine;
using import_fixtures::FgFlightLine;

constexpr int64_t kDay = 86400;
constexpr int kPeriodCode24h = 6;

// One aircraft per pool, each day giving one shape of chain (the fixture
// world's hub EAAA, EBBB 40 nm north-east of it, ECCC 40 nm south-west).
std::string ChainTraffic() {
  const std::vector<FgAircraftLine> aircraft = {
      {"TST-BRK", "320", "D-AHBA", "EAAA", "jet_transport", 18},
      {"TST-CL1", "320", "D-AHBB", "EAAA", "jet_transport", 18},
      {"TST-CL2", "320", "D-AHBC", "EAAA", "jet_transport", 18},
      {"TST-BRD", "320", "D-AHBD", "EAAA", "jet_transport", 18},
  };
  const std::vector<FgFlightLine> flights = {
      // The night at the hub after ECCC, the morning to EBBB: broken by EAAA-ECCC-EAAA.
      {"TST500", "TST-BRK", "EAAA", "06:00:00", "EBBB", "06:40:00", "24Hr"},
      {"TST501", "TST-BRK", "EBBB", "07:30:00", "EAAA", "08:10:00", "24Hr"},
      {"TST502", "TST-BRK", "EAAA", "09:00:00", "ECCC", "09:40:00", "24Hr"},
      {"TST503", "TST-BRK", "ECCC", "10:30:00", "EAAA", "11:10:00", "24Hr"},
      // A day that ends at EBBB: closed by EBBB-EAAA.
      {"TST510", "TST-CL1", "EAAA", "20:00:00", "EBBB", "20:40:00", "24Hr"},
      // A day that ends at ECCC after a stay at EBBB: closed by ECCC-EBBB-EAAA.
      {"TST520", "TST-CL2", "EAAA", "06:10:00", "EBBB", "06:50:00", "24Hr"},
      {"TST521", "TST-CL2", "EBBB", "19:00:00", "ECCC", "19:50:00", "24Hr"},
      // A departure from EBBB whose climb-out crosses midnight: broken by EBBB-ECCC-EBBB.
      {"TST530", "TST-BRD", "EAAA", "06:20:00", "EBBB", "07:00:00", "24Hr"},
      {"TST531", "TST-BRD", "EBBB", "23:45:00", "ECCC", "00:30:00", "24Hr"},
      {"TST532", "TST-BRD", "ECCC", "02:00:00", "EAAA", "02:40:00", "24Hr"},
  };
  return import_fixtures::TrafficXml(aircraft, flights);
}

// A run of positioning legs as the plug-in reads their times.
struct Chain {
  std::string tail;
  std::vector<std::string> airports;  // where it stands, the waypoints, where it goes
  int64_t from = 0;                   // the first one's departure, seconds of the day
  int64_t landed = 0;                 // the last one's arrival
  int64_t until = 0;                  // the next real departure (at or after that arrival)
  bool closing() const { return airports.front() != airports.back(); }
};

int64_t AsThePlugInReadsIt(uint32_t seconds) {
  return UnpackScheduleTime(PackScheduleTime(seconds, kPeriodCode24h));
}

std::vector<Chain> ChainsOf(const schedule::Schedule& s) {
  std::vector<Chain> out;
  for (const schedule::Plan& plan : s.plans) {
    const std::size_t n = plan.legs.size();
    for (std::size_t i = 0; i < n; ++i) {
      const schedule::Leg& before = plan.legs[(i + n - 1) % n];
      if (!plan.legs[i].positioning || before.positioning) continue;
      Chain c;
      c.tail = plan.tailNumber;
      c.airports.push_back(before.destination);
      c.from = AsThePlugInReadsIt(plan.legs[i].departSeconds);
      std::size_t j = i;
      for (std::size_t k = 0; k < n && plan.legs[j].positioning; ++k, j = (j + 1) % n) {
        c.airports.push_back(plan.legs[j].destination);
      }
      c.landed = AsThePlugInReadsIt(plan.legs[(j + n - 1) % n].arriveSeconds);
      c.until = AsThePlugInReadsIt(plan.legs[j].departSeconds);
      out.push_back(c);
    }
  }
  return out;
}

// Seconds from one second of the day to the next `to`.
int64_t SecondsFrom(int64_t from, int64_t to) { return ((to - from) % kDay + kDay) % kDay; }

// Whether the second of the day t lies on a chain: from the first departure to
// the last second before the real departure after it.
bool OnChain(const Chain& c, int64_t t) { return SecondsFrom(c.from, t) < SecondsFrom(c.from, c.until); }

std::string Describe(const Chain& c) {
  std::string text = c.tail + " " + c.airports.front();
  for (std::size_t i = 1; i < c.airports.size(); ++i) text += "-" + c.airports[i];
  return text;
}

class HiddenLegsFlight : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string data = ScratchDir("hidden_legs_flight_fg");
    import_fixtures::WriteFgData(data, ChainTraffic());
    const ImportResult imported = ImportWorld(import_fixtures::FgDataOptions(data));
    ASSERT_TRUE(imported.usable);
    schedule_ = new schedule::Schedule(imported.schedule);
    root_ = new std::string(ScratchDir("hidden_legs_flight_root"));
    schedule::CompileReport compiled;
    ASSERT_TRUE(schedule::CompileDataSet(*schedule_, *root_, {}, &compiled));
  }
  static void TearDownTestSuite() {
    delete schedule_;
    delete root_;
  }

  static const schedule::Airport& AirportOf(const std::string& code) {
    for (const schedule::Airport& a : schedule_->airports) {
      if (a.icao == code) return a;
    }
    ADD_FAILURE() << code << " not in the imported schedule";
    return schedule_->airports.front();
  }

  struct Seen {
    int objects = 0;    // objects of the chain's tail alive on the chain, frame by frame
    int low = 0;        // of these, frames below the parking height
    std::string first;  // where and when the first of these was
  };

  // Flies the world for a user at `airport` from `start` for `seconds`, in
  // frames of `step` seconds, and counts per chain what the host holds of
  // its tail while the chain runs.
  static std::map<std::string, Seen> Fly(const std::string& airport, int64_t start, int64_t seconds,
                                         double step, const std::vector<Chain>& chains) {
    const schedule::Airport& at = AirportOf(airport);
    sim::SimConfig config;
    config.user.latitudeDeg = at.latitudeDeg;
    config.user.longitudeDeg = at.longitudeDeg;
    config.startSecondsOfDay = static_cast<int32_t>(start);
    config.printFaults = false;
    sim::SimHost host(config);
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    std::map<std::string, Seen> seen;
    {
      TrafficManager manager(services, *root_);
      const auto frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / step));
      for (int frame = 1; frame <= frames; ++frame) {
        host.BeginFrame(frame);
        manager.FrameTick();
        const int64_t t = host.ClockSeconds();
        for (const sim::SimObject* o : host.Objects()) {
          if (o->number == 0 || !o->alive) continue;
          for (const Chain& c : chains) {
            if (o->names[0] != c.tail || !OnChain(c, t)) continue;
            Seen& s = seen[Describe(c)];
            ++s.objects;
            if (o->position.altitude < kNotPlacedAltitude && s.low++ == 0) {
              s.first = std::to_string(o->position.latitude / 3600) + " N, " +
                        std::to_string(o->position.longitude / 3600) + " E (0..360), " +
                        std::to_string(o->position.altitude) + " ft at " +
                        sim::FormatClock(static_cast<int32_t>(t));
            }
          }
        }
        host.Advance(step);
      }
    }
    host.CheckUnload();
    EXPECT_TRUE(host.Faults().empty());
    return seen;
  }

  static schedule::Schedule* schedule_;
  static std::string* root_;
};

schedule::Schedule* HiddenLegsFlight::schedule_ = nullptr;
std::string* HiddenLegsFlight::root_ = nullptr;

TEST_F(HiddenLegsFlight, NoObjectOnAPositioningLegBelowTheParkingHeight) {
  const std::vector<Chain> chains = ChainsOf(*schedule_);
  // The shapes the fixture is for: breaks of two legs, days closed by one and by two.
  std::map<std::string, std::string> shapes;
  for (const Chain& c : chains) shapes[c.tail] = Describe(c);
  EXPECT_EQ(shapes["D-AHBA"], "D-AHBA EAAA-ECCC-EAAA");
  EXPECT_EQ(shapes["D-AHBB"], "D-AHBB EBBB-EAAA");
  EXPECT_EQ(shapes["D-AHBC"], "D-AHBC ECCC-EBBB-EAAA");
  EXPECT_EQ(shapes["D-AHBD"], "D-AHBD EBBB-ECCC-EBBB");
  for (const Chain& c : chains) {
    EXPECT_EQ(c.closing(), c.tail == "D-AHBB" || c.tail == "D-AHBC") << Describe(c);
  }

  // A user at each airport of the chains, from 20 minutes before each chain
  // to two minutes after its departure; at the hub every chain's hand-over
  // (its last leg's window, and the rebuild as the window before it ends)
  // lies in the user's cells, so the aircraft is held there all along. At 60
  // frames a second, from two minutes before the chain to a minute after its
  // last arrival.
  struct Run {
    const char* airport;
    double step;       // seconds a frame
    int64_t lead;      // seconds before the chain's first departure
    bool toDeparture;  // to two minutes after the departure, else to a minute after the last arrival
  } runs[] = {{"EAAA", 1.0, 1200, true},
              {"EBBB", 1.0, 1200, true},
              {"ECCC", 1.0, 1200, true},
              {"EAAA", 1.0 / 60, 120, false}};
  for (const Run& run : runs) {
    for (const Chain& c : chains) {
      const int64_t start = SecondsFrom(run.lead, c.from);
      const int64_t seconds =
          run.toDeparture ? SecondsFrom(start, c.until) + 120 : SecondsFrom(start, c.landed) + 60;
      const std::map<std::string, Seen> seen = Fly(run.airport, start, seconds, run.step, {c});
      const auto found = seen.find(Describe(c));
      const int low = found == seen.end() ? 0 : found->second.low;
      EXPECT_EQ(low, 0) << Describe(c) << " to a user at " << run.airport << ", " << run.step
                        << " s frames: first " << found->second.first;
      if (std::string(run.airport) == "EAAA") {
        EXPECT_TRUE(found != seen.end() && found->second.objects > 0)
            << Describe(c) << ": held out of sight at the hub";
      }
    }
  }
}

}  // namespace
