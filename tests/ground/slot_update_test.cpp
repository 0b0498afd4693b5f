#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/airport_index.h"
#include "data/icao_code.h"
#include "ground_fixture.h"
#include "motion/aircraft_object.h"
#include "motion/route_geometry.h"
#include "motion/sphere_reference.h"
#include "plugin/traffic_manager.h"

using namespace wt;

namespace ground_test {
namespace {

constexpr uint32_t kHour = 3600;

// A manager without data files; its airports, paths and slots are set up here.
class SlotUpdateTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    manager_ = std::make_unique<TrafficManager>(host_, "no-such-root-dir");
    AddAirport("EDDL", 51, 17.0f, 6, 46.0f, 100);
    AddAirport("KSEA", 47, 27.0f, -122, -18.0f, 132);
    manager_->BuildAirportIndex();
    paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes());
    paths_.Add("EDDL", 'D', 77, kRefLat, kRefLon,
               {{0, 0.5, 300.0, 180003.0, 36004.0}, {0, 1.0, 300.0, 180010.0, 36016.0}});
    // Flight 78 arrives on a path whose first node is of kind 1: a late start parks on it.
    paths_.Add("EDDL", 'A', 78, kRefLat, kRefLon, ThreeNodes(1));
    manager_->taxiPaths = paths_.Records();
    manager_->BuildLookups();
  }
  void TearDown() override {
    manager_.reset();
    SimFixture::TearDown();
  }

  void AddAirport(const char* icao, int32_t latDeg, float latMin, int32_t lonDeg, float lonMin,
                  int32_t metres) {
    AirportRecord airport{};
    airport.latDegrees = latDeg;
    airport.latMinutes = latMin;
    airport.lonDegrees = lonDeg;
    airport.lonMinutes = lonMin;
    airport.elevation = metres;
    CopyIcaoField(airport.icao, icao);
    manager_->airports.push_back(airport);
  }

  // A slot in a 24-hour period, window 10:00-14:00, arrival 11:00 at EDDL,
  // next departure 12:00 back to KSEA, with its host object.
  TrafficSlot Slot() {
    TrafficSlot slot;
    slot.periodHours = 24;
    slot.windowStart = 10 * kHour;
    slot.windowEnd = 14 * kHour;
    slot.arriveTime = 11 * kHour;
    slot.nextDepartTime = 12 * kHour;
    slot.flightNumber = 77;
    std::strcpy(slot.tailNumber, "N123");
    std::strcpy(slot.modelName, "Test Model");
    CopyIcaoField(slot.departIcao, "KSEA");
    CopyIcaoField(slot.arriveIcao, "EDDL");
    CopyIcaoField(slot.nextArriveIcao, "KSEA");
    slot.cruiseSpeed = 750.0f;
    slot.position = {170000.0, 1296000.0 - 20000.0, 35000.0};
    slot.orientation = {0.0, 0.7, 0.0};
    return slot;
  }

  // Replaces the table with this one slot and a fresh ground-sequence table.
  TrafficSlot& Use(const TrafficSlot& slot) {
    manager_->ClearSlots();
    manager_->slots.clear();
    manager_->slots.push_back(slot);
    CreateAircraftObject(manager_->slots.back(), host_);
    manager_->ResetGroundSequences();
    manager_->builtTime = 5000;
    return manager_->slots.back();
  }

  void RunAt(uint32_t secondsOfDay) {
    sim_->SetClock(secondsOfDay);
    mark_ = Mark();
    manager_->UpdateSlots();
  }

  std::vector<std::string> PartCalls() {
    std::vector<std::string> out;
    const std::vector<Json>& all = Trace();
    for (size_t i = mark_; i < all.size(); ++i) {
      const std::string call = all[i].value("call", "");
      if (call == "HostShowPart") out.push_back("show " + all[i]["part"].get<std::string>());
      if (call == "HostHidePart") out.push_back("hide " + all[i]["part"].get<std::string>());
    }
    return out;
  }

  GroundSequence& Record() { return manager_->groundSequences.at(0); }
  TrafficSlot& SlotAt0() { return manager_->slots.at(0); }

  std::unique_ptr<TrafficManager> manager_;
  PathList paths_;
  size_t mark_ = 0;
};

enum class Event { kNone, kArrival, kDeparture, kAdvance, kOver };

TEST_F(SlotUpdateTest, PhaseByWindowClock) {
  const struct {
    const char* name;
    uint32_t t;
    Event event;
    uint32_t startElapsed;
    uint8_t airborne;
  } cases[] = {
      {"inbound", 10 * kHour + 1800, Event::kNone, 0, 1},
      {"arrival on time", 11 * kHour, Event::kArrival, 0, 0},
      {"arrival late", 11 * kHour + 300, Event::kArrival, 300, 0},
      {"last second before departure", 12 * kHour - 1, Event::kArrival, kHour - 1, 0},
      {"departure on time", 12 * kHour, Event::kDeparture, 0, 0},
      // Past its 40 s of taxi time: placed on the climb-out, never stepped.
      {"departure late", 12 * kHour + 899, Event::kDeparture, 899, 1},
      {"leg advance at d + 900", 12 * kHour + 900, Event::kAdvance, 0, 1},
      {"outbound", 13 * kHour, Event::kAdvance, 0, 1},
      {"e = a exactly", 14 * kHour, Event::kNone, 0, 1},
      {"over", 14 * kHour + 1, Event::kOver, 0, 1},
      {"before the window wraps to over", 9 * kHour, Event::kOver, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Use(Slot());
    RunAt(c.t);
    const TrafficSlot& slot = SlotAt0();
    const GroundSequence& record = Record();
    // The stop of a slot whose window is over comes first, right after the period time is read.
    const std::vector<Json>& trace = Trace();
    const bool stopped = trace.size() > mark_ + 1 && trace[mark_]["call"] == "HostGetTimeOfDay" &&
                         trace[mark_ + 1]["call"] == "HostSetSpeed" &&
                         trace[mark_ + 1]["speed"].get<double>() == 0.0;
    EXPECT_EQ(manager_->builtTime, c.event == Event::kOver ? 5000 - 900 : 5000);
    EXPECT_EQ(stopped, c.event == Event::kOver);
    EXPECT_EQ(record.sequenceKind, c.event == Event::kArrival     ? SequenceKind::kArrival
                                   : c.event == Event::kDeparture ? SequenceKind::kDeparture
                                                                  : SequenceKind::kNone);
    EXPECT_EQ(slot.arrivalArmed, c.event == Event::kArrival ? 0 : 1);
    EXPECT_EQ(slot.departureArmed, c.event == Event::kDeparture ? 0 : 1);
    EXPECT_EQ(slot.advanceArmed, c.event == Event::kAdvance ? 0 : 1);
    EXPECT_EQ(slot.airborne, c.airborne);
    if (c.event == Event::kArrival || c.event == Event::kDeparture) {
      EXPECT_EQ(record.startElapsed, c.startElapsed);
      EXPECT_EQ(record.flightNumber, 77);
    }
    EXPECT_EQ(std::string(slot.departIcao), c.event == Event::kAdvance ? "EDDL" : "KSEA");
    EXPECT_EQ(std::string(slot.arriveIcao), c.event == Event::kAdvance ? "KSEA" : "EDDL");
    EXPECT_EQ(Calls("HostSetObjectNames", mark_).size(), c.event == Event::kAdvance ? 1u : 0u);
  }
}

TEST_F(SlotUpdateTest, ArrivalOnThePatternIsSteppedOnItsStartFrame) {
  Use(Slot());
  RunAt(11 * kHour + 270);
  EXPECT_EQ(SlotAt0().arrivalRunning, 1);
  EXPECT_EQ(Record().elapsed, 270u);
  // The start places it at the final approach fix; the step aims it at the touchdown point.
  EXPECT_EQ(Calls("HostOrientationBetween", mark_).size(), 1u);
  EXPECT_EQ(Record().groundHeight, 10u);
  EXPECT_EQ(Record().elevation, 313.0f);
}

TEST_F(SlotUpdateTest, WindowAcrossMidnight) {
  const uint32_t day = 24 * kHour;
  const struct {
    const char* name;
    uint32_t t;
    uint32_t arr;
    uint32_t dep;
    bool backHome;  // nextArriveIcao equals departIcao
    bool arrival;
    uint32_t startElapsed;
    bool objectsHidden;
  } cases[] = {
      // 23:00: the end moves into the next period; an arrival at 22:59 starts 60 s late.
      {"23:00 arrival before midnight", 23 * kHour, 23 * kHour - 60, 23 * kHour + 1800, false, true, 60,
       false},
      // 23:00: an arrival after midnight moves on by a period and is still to come.
      {"23:00 arrival after midnight", 23 * kHour, 1800, 5400, false, false, 0, false},
      // 01:00 back home: counted from 22:00 the evening before, the arrival was two hours ago.
      {"01:00 back home", 1 * kHour, 23 * kHour, 5400, true, true, 2 * kHour, false},
      // 01:00 elsewhere: the arrival lies outside the window as it stands.
      {"01:00 elsewhere", 1 * kHour, 23 * kHour, 5400, false, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficSlot slot = Slot();
    slot.windowStart = 22 * kHour;
    slot.windowEnd = 2 * kHour;
    slot.arriveTime = c.arr;
    slot.nextDepartTime = c.dep;
    CopyIcaoField(slot.nextArriveIcao, c.backHome ? "KSEA" : "LFPG");
    Use(slot);
    RunAt(c.t % day);
    EXPECT_EQ(Record().sequenceKind, c.arrival ? SequenceKind::kArrival : SequenceKind::kNone);
    if (c.arrival) {
      EXPECT_EQ(Record().startElapsed, c.startElapsed);
    }
    const std::vector<std::string> parts = PartCalls();
    const bool hidden = !parts.empty() && parts.front() == "hide object1";
    EXPECT_EQ(hidden, c.objectsHidden);
    EXPECT_EQ(manager_->builtTime, 5000);
  }
}

// After the end of the period, on a plan that comes back to where it left,
// every clock counts from the window's real start before the end: the
// arrival starts as late as it really is, and the departure and the leg
// advance keep their own times whether they fall before or after the end.
TEST_F(SlotUpdateTest, AfterThePeriodEndClocksCountFromTheRealWindowStart) {
  const uint32_t day = 24 * kHour;
  const struct {
    const char* name;
    uint8_t periodHours;
    uint32_t ws, we, arr, dep;
    uint32_t timeOfDay;
    Event event;
    uint32_t startElapsed;
  } cases[] = {
      // Landed at 21:00, leaves at 06:30: on its stand all night.
      {"evening arrival at 00:00:00", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 6 * kHour + 1800,
       0, Event::kArrival, 3 * kHour},
      {"evening arrival at 00:00:30", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 6 * kHour + 1800,
       30, Event::kArrival, 3 * kHour + 30},
      {"evening arrival at 03:00", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 6 * kHour + 1800,
       3 * kHour, Event::kArrival, 6 * kHour},
      {"departure at 06:30 on time", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 6 * kHour + 1800,
       6 * kHour + 1800, Event::kDeparture, 0},
      {"t at the window's end", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 6 * kHour + 1800,
       6 * kHour + 2700, Event::kNone, 0},
      // The next departure was at 23:00, before the end: it is long gone.
      {"departure before midnight", 24, 20 * kHour + 2700, 6 * kHour + 2700, 21 * kHour, 23 * kHour, 600,
       Event::kAdvance, 0},
      // A leg across midnight, as the placement pass leaves it (arrival a period on).
      {"still inbound at 00:00", 24, 23 * kHour, 2 * kHour, day + 1200, 5400, 0, Event::kNone, 0},
      {"arriving at 00:20", 24, 23 * kHour, 2 * kHour, day + 1200, 5400, 1200, Event::kArrival, 0},
      // A 6-hour period wraps at 06:00: landed at 05:30, 40 minutes ago at 06:10.
      {"6 h period, arrival", 6, 5 * kHour, 1 * kHour, 5 * kHour + 1800, 1800, 6 * kHour + 600,
       Event::kArrival, 2400},
      {"6 h period, departure", 6, 5 * kHour, 1 * kHour, 5 * kHour + 1800, 1800, 6 * kHour + 1800,
       Event::kDeparture, 0},
      // The same three periods later, and a 2-hour period late in the day.
      {"6 h period, arrival at 18:10", 6, 5 * kHour, 1 * kHour, 5 * kHour + 1800, 1800, 18 * kHour + 600,
       Event::kArrival, 2400},
      {"6 h period, departure at 18:30", 6, 5 * kHour, 1 * kHour, 5 * kHour + 1800, 1800, 18 * kHour + 1800,
       Event::kDeparture, 0},
      {"2 h period, arrival at 22:10", 2, 5400, 1200, 6600, 900, 22 * kHour + 600, Event::kArrival, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficSlot slot = Slot();
    slot.periodHours = c.periodHours;
    slot.windowStart = c.ws;
    slot.windowEnd = c.we;
    slot.arriveTime = c.arr;
    slot.nextDepartTime = c.dep;
    ASSERT_STREQ(slot.nextArriveIcao, slot.departIcao);  // a plan coming back
    Use(slot);
    RunAt(c.timeOfDay);
    const TrafficSlot& s = SlotAt0();
    EXPECT_EQ(Record().sequenceKind, c.event == Event::kArrival     ? SequenceKind::kArrival
                                     : c.event == Event::kDeparture ? SequenceKind::kDeparture
                                                                    : SequenceKind::kNone);
    if (c.event == Event::kArrival || c.event == Event::kDeparture) {
      EXPECT_EQ(Record().startElapsed, c.startElapsed);
    }
    EXPECT_EQ(s.advanceArmed, c.event == Event::kAdvance ? 0 : 1);
    // A started sequence has the gear out (the departure's first taxi step does it).
    EXPECT_EQ(s.airborne, c.event == Event::kArrival || c.event == Event::kDeparture ? 0 : 1);
    EXPECT_EQ(manager_->builtTime, 5000);
  }
}

TEST_F(SlotUpdateTest, PartCallsPerFrameInOrder) {
  using Parts = std::vector<std::string>;
  const Parts wheelsUp = {"hide gfront", "hide gleft", "hide gright"};
  const Parts gearDown = {"show gfront", "show gleft",  "show gright",
                          "show gear_l", "show gear_r", "show gear_n"};

  Use(Slot());
  RunAt(10 * kHour + 1800);  // cruise
  EXPECT_EQ(PartCalls(), wheelsUp);

  RunAt(11 * kHour);  // the arrival starts on the pattern with a speed
  Parts expected = gearDown;
  expected.push_back("hide object1");
  expected.push_back("hide object2");
  EXPECT_EQ(PartCalls(), expected);

  RunAt(11 * kHour + 1);  // and keeps them so on every frame
  EXPECT_EQ(PartCalls(), expected);

  // An arrival at the window start lies outside the window.
  TrafficSlot outside = Slot();
  outside.arriveTime = outside.windowStart;
  Use(outside);
  RunAt(10 * kHour + 1800);
  expected = {"hide object1", "hide object2"};
  expected.insert(expected.end(), wheelsUp.begin(), wheelsUp.end());
  EXPECT_EQ(PartCalls(), expected);
  EXPECT_EQ(manager_->builtTime, 5000);
  EXPECT_EQ(Record().sequenceKind, SequenceKind::kNone);
  RunAt(14 * kHour + 1);  // past its end it asks for a rebuild
  EXPECT_EQ(manager_->builtTime, 5000 - 900);
}

TEST_F(SlotUpdateTest, RunningSequenceWaitsOnAFrameWithoutWindowClock) {
  TrafficSlot slot = Slot();
  slot.windowStart = 22 * kHour;
  slot.windowEnd = 2 * kHour;
  slot.arriveTime = 23 * kHour;
  slot.nextDepartTime = 1 * kHour;
  CopyIcaoField(slot.nextArriveIcao, "LFPG");
  Use(slot);
  TrafficSlot& s = SlotAt0();
  s.arrivalRunning = 1;
  s.airborne = 0;
  GroundSequence& record = Record();
  record.path = &manager_->taxiPaths.front();
  record.elapsed = 12345;
  record.speed = 20.0f;
  RunAt(2 * kHour);  // t = windowEnd: none of the three cases moves the copies
  EXPECT_EQ(record.elapsed, 12345u);
  EXPECT_EQ(s.arrivalRunning, 1);
  EXPECT_EQ(record.arrivalFirst, 1);
  EXPECT_TRUE(Calls("HostSetPosition", mark_).empty());
  EXPECT_TRUE(Calls("HostSetSpeed", mark_).empty());
  EXPECT_EQ(manager_->builtTime, 5000);
}

// The leg advance sends the whole state, in order: names, the position the
// last placement gave, the great-circle course from EDDL to KSEA, the speed.
TEST_F(SlotUpdateTest, LegAdvanceSendsTheNewCourseFromTheLastPlacement) {
  TrafficSlot& slot = Use(Slot());
  RunAt(12 * kHour + 900);
  EXPECT_EQ(CallNames(mark_),
            (std::vector<std::string>{"HostGetTimeOfDay", "HostSetObjectNames", "HostSetPosition",
                                      "HostSetOrientation", "HostSetSpeed", "HostHidePart", "HostHidePart",
                                      "HostHidePart"}));
  const std::vector<Json> names = Calls("HostSetObjectNames", mark_);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]["names"], (Json::array({"N123", "N123"})));
  ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"], Slot().position);
  // The airports as recorded: EDDL 51 deg 17 min N, 6 deg 46 min E; KSEA 47 deg 27 min N, 122 deg 18 min W.
  const double eddl[2] = {51.0 + 17.0 / 60.0, 6.0 + 46.0 / 60.0};
  const double ksea[2] = {47.0 + 27.0 / 60.0, -(122.0 + 18.0 / 60.0)};
  const double courseDeg = sphere_reference::CourseDeg(eddl[0], eddl[1], ksea[0], ksea[1]);
  const Json sent = Calls("HostSetOrientation", mark_).at(0)["orientation"];
  EXPECT_EQ(sent[0].get<double>(), 0.0);
  EXPECT_NEAR(sent[1].get<double>() * 180.0 / sphere_reference::kPi, courseDeg, 1e-9);
  EXPECT_EQ(sent[2].get<double>(), 0.0);
  EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 750.0);
  EXPECT_EQ(slot.hostStale, 0);
  EXPECT_NEAR(slot.routeDistance, sphere_reference::DistanceNm(eddl[0], eddl[1], ksea[0], ksea[1]), 1e-6);
  EXPECT_NEAR(slot.departLatLon.latitude * 180.0 / sphere_reference::kPi, eddl[0], 1e-12);
  EXPECT_NEAR(slot.departLatLon.longitude * 180.0 / sphere_reference::kPi, eddl[1], 1e-12);
}

TEST_F(SlotUpdateTest, LegAdvanceToAnUnknownAirportKeepsTheAircraftAsItIs) {
  for (const char* next : {"", "ZZZZ"}) {
    SCOPED_TRACE(next);
    TrafficSlot slot = Slot();
    CopyIcaoField(slot.nextArriveIcao, next);
    slot.routeCourse = 1.25;
    slot.departureRunning = 1;
    Use(slot);
    RunAt(12 * kHour + 900);
    const TrafficSlot& s = SlotAt0();
    EXPECT_EQ(std::string(s.departIcao), "KSEA");
    EXPECT_EQ(std::string(s.arriveIcao), "EDDL");
    EXPECT_EQ(s.routeCourse, 1.25);
    EXPECT_EQ(s.advanceArmed, 0);
    EXPECT_EQ(s.departureRunning, 1);
    EXPECT_TRUE(Calls("HostSetObjectNames", mark_).empty());
    RunAt(12 * kHour + 901);  // not tried again
    EXPECT_TRUE(Calls("HostSetObjectNames", mark_).empty());
  }
}

TEST_F(SlotUpdateTest, ArrivalElevationOfTheArrivalAirport) {
  const std::pair<const char*, float> cases[] = {
      {"EDDL", 313.0f}, {"KSEA", 418.0f}, {"ZZZZ", 0.0f}, {"", 0.0f}};
  for (const auto& [icao, feet] : cases) {
    TrafficSlot slot;
    CopyIcaoField(slot.arriveIcao, icao);
    EXPECT_EQ(manager_->ArrivalElevation(slot), feet) << icao;
  }
}

TEST_F(SlotUpdateTest, SlotsWithoutGroundSequenceRecordsFlyOn) {
  Use(Slot());
  manager_->groundSequences.clear();
  for (uint32_t t : {11 * kHour, 11 * kHour + 600, 12 * kHour, 12 * kHour + 900}) {
    RunAt(t);
    EXPECT_EQ(SlotAt0().arrivalRunning, 0);
    EXPECT_EQ(SlotAt0().departureRunning, 0);
    EXPECT_EQ(SlotAt0().airborne, 1);
  }
  EXPECT_EQ(std::string(SlotAt0().arriveIcao), "KSEA");  // the leg advance still happened
  EXPECT_EQ(SlotAt0().advanceArmed, 0);
}

TEST_F(SlotUpdateTest, ResetGivesEverySlotAFreshRecord) {
  Use(Slot());
  manager_->slots.push_back(Slot());  // no host object: skipped
  Record().arrivalFirst = 0;
  Record().nodeIndex = 4;
  manager_->ResetGroundSequences();
  ASSERT_EQ(manager_->groundSequences.size(), 2u);
  for (const GroundSequence& r : manager_->groundSequences) {
    EXPECT_EQ(r.arrivalFirst, 1);
    EXPECT_EQ(r.departureFirst, 1);
    EXPECT_EQ(r.groundHeight, 5u);
    EXPECT_EQ(r.nodeIndex, 0);
    EXPECT_EQ(r.path, nullptr);
  }
  RunAt(11 * kHour);
  EXPECT_EQ(manager_->groundSequences[1].sequenceKind, SequenceKind::kNone);
}

// The calls of one frame, by name, in order.
using Names = std::vector<std::string>;

// A departure on time is the departure's start and its first step, and
// nothing of an arrival: at e = d the arrival is no longer due.
TEST_F(SlotUpdateTest, ADepartureOnTimeStartsOnlyTheDeparture) {
  Use(Slot());
  RunAt(12 * kHour);
  const Names expected = {
      "HostGetTimeOfDay",                                          // the period time
      "HostGetPosition",                                           // the starter reads where it is
      "HostOffsetPosition",                                        // placed on the first node, 0 ft along
      "HostSetPosition",    "HostSetOrientation", "HostSetSpeed",  // the start
      "HostHidePart",       "HostHidePart",       "HostHidePart",  // wheels up: the step puts them down
      "HostGetPosition",                                           // the first step
      "HostSetPosition",    "HostSetOrientation", "HostSetSpeed",  // the first node entered
  };
  EXPECT_EQ(CallNames(mark_), expected);
  EXPECT_EQ(Record().sequenceKind, SequenceKind::kDeparture);
  EXPECT_EQ(SlotAt0().arrivalArmed, 1);
  EXPECT_EQ(SlotAt0().departureRunning, 1);
  EXPECT_EQ(SlotAt0().arrivalRunning, 0);
}

// The departure's clock is the seconds since the scheduled departure. The
// first node (300 ft at 15 ft/s: 20 s and the 0.5 s margin) is left on the
// first frame past 20.5 s, at 12:00:21; the second, as long, ends at 42 s with
// speed 0, and the climb-out follows on the next frame.
TEST_F(SlotUpdateTest, TheDepartureIsSteppedOnTheSecondsSinceItsScheduledTime) {
  Use(Slot());
  std::vector<std::pair<uint32_t, double>> speeds;  // seconds since the departure, speed sent
  for (uint32_t s = 0; s <= 60; ++s) {
    SCOPED_TRACE(s);
    RunAt(12 * kHour + s);
    if (s <= 43) {
      EXPECT_EQ(Record().elapsed, s);  // not stepped after the climb-out
    }
    for (const Json& call : Calls("HostSetSpeed", mark_)) speeds.emplace_back(s, call["speed"].get<double>());
  }
  const double climb = double{168.805556f};
  EXPECT_EQ(speeds, (std::vector<std::pair<uint32_t, double>>{
                        {0, 0.0}, {0, 15.0}, {21, 15.0}, {42, 0.0}, {43, climb}}));
  EXPECT_EQ(SlotAt0().departureRunning, 0);
}

// A late arrival start that stops on a node of kind 1 is parked there: placed
// once and never stepped, however long the slot is updated after.
TEST_F(SlotUpdateTest, AnArrivalParkedOnAKindOneNodeIsNeverStepped) {
  TrafficSlot slot = Slot();
  slot.flightNumber = 78;
  Use(slot);
  RunAt(11 * kHour + 600);
  ASSERT_EQ(Record().sequenceKind, SequenceKind::kArrival);
  EXPECT_EQ(Record().segmentKind, SegmentKind::kStand);
  EXPECT_EQ(SlotAt0().arrivalRunning, 1);
  EXPECT_EQ(Calls("HostSetPosition", mark_).size(), 1u);  // the start's placement, no touchdown step
  EXPECT_EQ(Calls("HostSetSpeed", mark_).size(), 1u);
  for (uint32_t t = 11 * kHour + 601; t < 11 * kHour + 700; ++t) {
    RunAt(t);
    EXPECT_TRUE(Calls("HostSetPosition", mark_).empty()) << t;
    EXPECT_TRUE(Calls("HostSetSpeed", mark_).empty()) << t;
  }
  EXPECT_EQ(Record().arrivalFirst, 1);
}

// A leg across the period's end that the placement pass left a period on
// (arrival 00:30 stored as 24:30), in a plain window that starts after the
// period's end (00:10 to 03:00): the arrival is brought back into the period
// and starts on time.
TEST_F(SlotUpdateTest, ALegAcrossThePeriodsEndArrivesInAWindowAfterIt) {
  TrafficSlot slot = Slot();
  slot.windowStart = 600;
  slot.windowEnd = 3 * kHour;
  slot.departTime = 23 * kHour;
  slot.arriveTime = 24 * kHour + 1800;
  slot.nextDepartTime = kHour + 1800;
  Use(slot);
  RunAt(1799);
  EXPECT_EQ(Record().sequenceKind, SequenceKind::kNone);
  EXPECT_EQ(SlotAt0().airborne, 1);
  RunAt(1800);
  EXPECT_EQ(Record().sequenceKind, SequenceKind::kArrival);
  EXPECT_EQ(Record().startElapsed, 0u);
  EXPECT_EQ(SlotAt0().arrivalRunning, 1);
  const std::vector<std::string> parts = PartCalls();
  EXPECT_EQ(std::count(parts.begin(), parts.end(), "show gear_n"), 1);
  EXPECT_EQ(manager_->builtTime, 5000);
}

}  // namespace
}  // namespace ground_test
