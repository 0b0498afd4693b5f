#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "motion/sphere_reference.h"
#include "motion/traffic_slot.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl_writer/bgl_writer.h"
#include "traffic/period_time.h"

using namespace wt;

namespace {

constexpr uint8_t kDayCode = 6;  // 24-hour period
constexpr uint16_t kColumn = 100;
constexpr uint16_t kRow = 50;
constexpr double kJetKnots = 480.0;

struct Place {
  const char* icao;
  double lat, lon;
};
constexpr Place kEgll{"EGLL", 51.4775, -0.4614};
constexpr Place kKjfk{"KJFK", 40.6398, -73.7789};
constexpr Place kAb{"AB", 10.0, 10.0};

uint16_t T(uint32_t seconds) { return bgl::PackScheduleTime(seconds, kDayCode); }

bgl::Leg Leg(uint32_t depart, uint32_t arrive, const char* to, uint16_t level, uint16_t number) {
  return bgl::Leg{T(depart), T(arrive), to, level, number, false, false};
}

bgl::FlightPlan Plan(uint32_t id, uint32_t aircraft, const char* tail, std::vector<bgl::Leg> legs,
                     uint8_t periodCode = kDayCode) {
  bgl::FlightPlan plan;
  plan.planId = id;
  plan.aircraftId = aircraft;
  plan.tailNumber = tail;
  plan.periodCode = periodCode;
  plan.legs = std::move(legs);
  return plan;
}

// Times are multiples of 675 s, which the packed form holds exactly in a day.
// Slot indices follow the cell's entries.
enum SlotIndex {
  kInCruise,         // EGLL -> KJFK, window 41175..67500
  kOutside,          // same plan, window 50625..60750
  kAdvanced,         // window 66825..80325: after the first leg's arrival it is placed on the second
  kAcrossMidnight,   // window 75600..10125 on the leg KJFK -> EGLL 74250..12825
  kShortCode,        // EGLL -> AB -> EGLL
  kMissingAirport,   // leg to ZZZZ
  kNoPlan,           // plan id without a plan
  kNoPeriod,         // period code 9
  kUnknownAircraft,  // model "NULL", speed 0
  kSlotTotal
};

bgl::TrafficFile DataSet() {
  bgl::TrafficFile f;
  for (const Place& p : {kEgll, kKjfk, kAb}) {
    f.airports.push_back({p.icao, bgl::RawLatitude(p.lat), bgl::RawLongitude(p.lon), 25});
  }
  f.aircraft = {{0, static_cast<uint16_t>(kJetKnots), "Jet Liner", std::nullopt}};
  const std::vector<bgl::Leg> transatlantic = {Leg(40500, 67500, "KJFK", 350, 101),
                                               Leg(74250, 12825, "EGLL", 370, 102)};
  f.flightPlans = {
      Plan(1, 0, "G-JETAA", transatlantic),
      Plan(2, 0, "SHORT1", {Leg(40500, 47250, "AB", 300, 201), Leg(54000, 60750, "EGLL", 310, 202)}),
      Plan(3, 0, "LOST", {Leg(40500, 67500, "ZZZZ", 300, 301), Leg(70875, 80325, "EGLL", 300, 302)}),
      Plan(4, 9, "NOMODEL", transatlantic),
      Plan(5, 0, "NOPER", transatlantic, 9),
  };
  f.cellSchedules = {{kColumn,
                      kRow,
                      {{1, T(41175), T(67500)},
                       {1, T(50625), T(60750)},
                       {1, T(66825), T(80325)},
                       {1, T(75600), T(10125)},
                       {2, T(41175), T(60750)},
                       {3, T(41175), T(67500)},
                       {404, T(0), T(86400 - 675)},
                       {5, T(41175), T(67500)},
                       {4, T(41175), T(67500)}},
                      std::nullopt}};
  return f;
}

sim::SimConfig Config(int32_t secondsOfDay) {
  sim::SimConfig config;
  config.startSecondsOfDay = secondsOfDay;
  config.printFaults = false;
  return config;
}

// The data set on disk, a simulated host whose clock stands at secondsOfDay,
// and a manager that loaded the data and was placed once.
class Placed {
 public:
  explicit Placed(int32_t secondsOfDay) : sim(Config(secondsOfDay)) {
    services.Install(sim.Table(), sim.ReferenceNumber());
    owner = std::make_unique<TrafficManager>(services, WrittenDataSet());
    owner->userCellColumn = kColumn;
    owner->userCellRow = kRow;
    owner->Rebuild();
  }
  // As the library's unload: the manager and its objects go.
  void Unload() { owner.reset(); }
  static std::string WrittenDataSet() {
    const std::string dir = ScratchDir("placement");
    bgl::SaveDataSet(dir, DataSet(), bgl::TaxiFile{});
    return dir;
  }
  const TrafficSlot& Slot(int index) const { return owner->slots.at(static_cast<std::size_t>(index)); }
  const sim::SimObject* ObjectOf(int index) const {
    for (const sim::SimObject* object : sim.Objects()) {
      if (object->number != 0 && object->alive &&
          static_cast<const void*>(object->block) == Slot(index).hostBlock) {
        return object;
      }
    }
    return nullptr;
  }

  sim::SimHost sim;
  HostServices services;
  std::unique_ptr<TrafficManager> owner;
};

// The cruise point flownNm from a towards b, as the host would be told it.
void ExpectCruisePoint(const TrafficSlot& slot, const Place& from, const Place& to, double flownNm,
                       double altitudeFt) {
  const sphere_reference::Degrees p = sphere_reference::Towards(from.lat, from.lon, to.lat, to.lon, flownNm);
  // Airport positions pass through the file's coordinate encoding: about 0.03 arc-seconds.
  EXPECT_NEAR(slot.position.latitude, p.lat * 3600.0, 0.5);
  EXPECT_NEAR(slot.position.longitude, 1296000.0 + p.lon * 3600.0, 0.5);
  EXPECT_EQ(slot.position.altitude, altitudeFt);
  EXPECT_NEAR(slot.routeDistance, sphere_reference::DistanceNm(from.lat, from.lon, to.lat, to.lon), 0.01);
  EXPECT_NEAR(slot.routeCourse * 180.0 / sphere_reference::kPi,
              sphere_reference::CourseDeg(from.lat, from.lon, to.lat, to.lon), 1e-3);
  EXPECT_EQ(slot.orientation.heading, slot.routeCourse);
  EXPECT_EQ(slot.orientation.pitch, 0.0);
  EXPECT_EQ(slot.orientation.bank, 0.0);
}

double CruiseNm(double seconds) { return seconds * kJetKnots / 3600.0; }

TEST(PeriodTime, ReducesTheTimeOfDayToThePeriod) {
  const struct {
    int32_t clock;
    uint8_t hours;
    uint32_t expected;
  } cases[] = {
      {7200, 1, 3600},  // an exact multiple gives the period, not 0
      {0, 1, 0},
      {5400, 1, 1800},
      {3600, 1, 3600},
      {3601, 1, 1},
      {49510, 168, 49510},
      {86399, 24, 86399},
      {43200, 12, 43200},
      {50000, 12, 6800},
      {30000, 0, 30000},  // a slot without a period is never reduced
      // Short periods late in the day, many periods after midnight: 19:17:00,
      // 22:00:00 (a multiple of 1 and 2 hours), 18:00:00 (of 6) and 23:59:59.
      {69420, 1, 1020},
      {79200, 1, 3600},
      {86399, 1, 3599},
      {69420, 2, 4620},
      {79200, 2, 7200},
      {69420, 4, 11820},
      {79200, 4, 7200},
      {86399, 4, 14399},
      {69420, 6, 4620},
      {79200, 6, 14400},
      {64800, 6, 21600},
      {69420, 8, 11820},
      {79200, 8, 21600},
      {86399, 8, 28799},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clock << " s, " << int(c.hours) << " h");
    sim::SimHost host(Config(c.clock));
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    TrafficSlot slot;
    slot.periodHours = c.hours;
    EXPECT_EQ(PeriodTime(slot, services), c.expected);
  }
}

TEST(PlaceSlots, MiddayCreatesOnlyTheSlotsInsideTheirWindowsThatHaveARoute) {
  Placed placed(43200);
  ASSERT_EQ(placed.owner->SlotCount(), kSlotTotal);
  const std::vector<int> withObject = {kInCruise, kShortCode, kUnknownAircraft};
  for (int i = 0; i < kSlotTotal; ++i) {
    SCOPED_TRACE(i);
    const bool expected = std::find(withObject.begin(), withObject.end(), i) != withObject.end();
    EXPECT_EQ(placed.Slot(i).hostBlock != nullptr, expected);
  }
  EXPECT_EQ(placed.sim.Objects().size(), 1u + withObject.size());

  // 12:00 is 2700 s after the 11:15 departure: 1800 s of cruise.
  const TrafficSlot& cruise = placed.Slot(kInCruise);
  ExpectCruisePoint(cruise, kEgll, kKjfk, CruiseNm(1800), 35000.0);
  EXPECT_STREQ(cruise.modelName, "Jet Liner");
  EXPECT_FLOAT_EQ(cruise.cruiseSpeed, 480.0f * 6077.0f / 3600.0f);
  const sim::SimObject* object = placed.ObjectOf(kInCruise);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->names[0], "G-JETAA");
  EXPECT_EQ(object->names[1], "G-JETAA");
  EXPECT_EQ(object->model, "Jet Liner");
  EXPECT_EQ(cruise.hostStale, 0);

  ExpectCruisePoint(placed.Slot(kShortCode), kEgll, kAb, CruiseNm(1800), 30000.0);

  // An aircraft without a record is named "NULL" and stands at its departure airport.
  const TrafficSlot& noModel = placed.Slot(kUnknownAircraft);
  EXPECT_STREQ(noModel.modelName, "NULL");
  EXPECT_EQ(noModel.cruiseSpeed, 0.0f);
  ExpectCruisePoint(noModel, kEgll, kKjfk, 0.0, 35000.0);

  // The slots that could not be placed stay as the expansion left them.
  EXPECT_STREQ(placed.Slot(kMissingAirport).arriveIcao, "ZZZZ");
  EXPECT_EQ(placed.Slot(kNoPeriod).periodHours, 0);
  EXPECT_EQ(placed.Slot(kNoPlan).periodHours, 0);
  EXPECT_TRUE(placed.sim.Faults().empty());
}

TEST(PlaceSlots, AnOverLegIsPlacedOnTheFollowingOneAndThenRestored) {
  // 21:06:40: the leg of slot kAdvanced (arrived 18:45) is over, the return
  // leg left KJFK at 20:37:30; slot kAcrossMidnight is on that same leg.
  Placed placed(76000);
  const double flown = CruiseNm(76000 - 900 - 74250);  // 850 s of cruise
  const TrafficSlot& advanced = placed.Slot(kAdvanced);
  ASSERT_NE(advanced.hostBlock, nullptr);
  ExpectCruisePoint(advanced, kKjfk, kEgll, flown, 37000.0);
  // The current leg's fields are back as selected, the route stays the following leg's.
  EXPECT_EQ(advanced.departTime, 40500u);
  EXPECT_EQ(advanced.arriveTime, 67500u);
  EXPECT_STREQ(advanced.departIcao, "EGLL");
  EXPECT_STREQ(advanced.arriveIcao, "KJFK");
  EXPECT_EQ(advanced.flightNumber, 101);
  EXPECT_EQ(advanced.flightLevel, 350);
  EXPECT_EQ(advanced.nextDepartTime, 74250u);

  const TrafficSlot& across = placed.Slot(kAcrossMidnight);
  ASSERT_NE(across.hostBlock, nullptr);
  ExpectCruisePoint(across, kKjfk, kEgll, flown, 37000.0);
  EXPECT_EQ(across.departTime, 74250u);
  EXPECT_EQ(across.arriveTime, 12825u + 86400u);  // kept one period on for the per-frame update
  EXPECT_EQ(placed.sim.Objects().size(), 3u);
}

// 18:45:00 is the first leg's arrival time: the leg is over only after it.
// At that second slot kAdvanced is placed on its current leg, whose cruise
// (26100 s at 480 kt) has run past the route's end, so at EGLL at FL350; one
// second later it is placed on the following leg, at KJFK at FL370 (that leg
// departs at 20:37:30).
TEST(PlaceSlots, AtTheArrivalSecondTheLegIsNotYetOver) {
  {
    Placed placed(67500);
    const TrafficSlot& slot = placed.Slot(kAdvanced);
    ASSERT_NE(slot.hostBlock, nullptr);
    ExpectCruisePoint(slot, kEgll, kKjfk, 0.0, 35000.0);
  }
  {
    Placed placed(67501);
    const TrafficSlot& slot = placed.Slot(kAdvanced);
    ASSERT_NE(slot.hostBlock, nullptr);
    ExpectCruisePoint(slot, kKjfk, kEgll, 0.0, 37000.0);
  }
}

TEST(PlaceSlots, ALegAcrossMidnightIsFlownOnAfterIt) {
  Placed placed(1800);  // 00:30: 13050 s of cruise since 20:37:30
  const TrafficSlot& across = placed.Slot(kAcrossMidnight);
  ASSERT_NE(across.hostBlock, nullptr);
  ExpectCruisePoint(across, kKjfk, kEgll, CruiseNm(86400 + 1800 - 900 - 74250), 37000.0);
}

TEST(PlaceSlots, AShortCodeOverALongOneFindsItsAirport) {
  // 15:22:30: the leg to AB is over; the advance departs from AB.
  Placed placed(55350);
  const TrafficSlot& slot = placed.Slot(kShortCode);
  ASSERT_NE(slot.hostBlock, nullptr);
  ExpectCruisePoint(slot, kAb, kEgll, CruiseNm(55350 - 900 - 54000), 31000.0);
  EXPECT_STREQ(slot.departIcao, "EGLL");
  EXPECT_STREQ(slot.arriveIcao, "AB");
}

TEST(PlaceSlots, EveryRebuildReplacesEveryObjectAndUnloadLeavesNone) {
  std::vector<int> firstNumbers;
  {
    Placed placed(43200);
    for (const sim::SimObject* object : placed.sim.Objects()) {
      if (object->number != 0) firstNumbers.push_back(object->number);
    }
    ASSERT_EQ(firstNumbers.size(), 3u);
    placed.owner->Rebuild();
    for (int number : firstNumbers) EXPECT_TRUE(placed.sim.WasDestroyed(number));
    EXPECT_EQ(placed.sim.LiveCount(), 3);
    EXPECT_EQ(placed.sim.CreatedCount(), 6);
    EXPECT_EQ(placed.owner->groundSequences.size(), placed.owner->slots.size());
    placed.Unload();
    placed.sim.CheckUnload();
    EXPECT_TRUE(placed.sim.Faults().empty());
  }
}

}  // namespace
