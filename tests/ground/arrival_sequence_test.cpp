/*
 * Drives an arrival against a host that logs its calls, then checks the logged calls and the
 * sequence record. Start resets the record and has StartArrival place the object for a given
 * clock; Step then feeds single clock values to StepArrival, which works on the same record, slot
 * and object. Clocks 0 to 449 are the approach, 450 is the touchdown, and the nodes of the taxi
 * path follow until the stop. Tests take a mark in the call log before an action and look only at
 * the calls after it. They raise arrivalRunning themselves after Start, because StartArrival is
 * not given the slot.
 */
#include "motion/arrival_sequence.h"

#include "ground_fixture.h"
#include "motion/sphere_reference.h"
#include "motion/taxi_path_match.h"
#include "motion/traffic_slot.h"

using namespace wt;

namespace ground_test {
namespace {

constexpr float kElevation = 313.0f;
// In feet per second. With the 6077 ft nautical mile used below, 180 s cover 30385 ft or 5 nm and
// 90 s cover 2.5 nm, so the legs of the pattern change at exactly 180 s and 270 s.
constexpr double kSpeed = 168.805556;

class ArrivalTest : public SimFixture {
 protected:
  // Starts an arrival at sequence clock `clock` on the first path of `paths_`.
  bool Start(uint32_t clock, const GeoPosition& current = {170000.0, 30000.0, 33000.0}) {
    // The object is created once per test and kept by later starts, so a later `current` reaches
    // only StartArrival and creates nothing.
    if (object_ == nullptr) object_ = NewObject(current);
    // A fresh record keeps the node index, speed and segment times of an earlier Start in the same
    // test from leaking into this one. The slot is not reset, so arrivalRunning keeps its value.
    record_ = GroundSequence{};
    record_.sequenceKind = SequenceKind::kArrival;
    record_.flightNumber = 77;
    record_.startElapsed = clock;
    // Marked after the object is created, so that the log from here on holds only what
    // StartArrival asks of the host.
    mark_ = Mark();
    return StartArrival(record_, object_, host_, paths_.Set(), "EDDL", current, kElevation);
  }

  // Where the pattern puts an aircraft s seconds after its scheduled arrival,
  // worked out on the reference sphere from the pattern's description: the
  // abeam point 2.5 nm off the touchdown point to the right of the landing
  // heading theta0, downwind on the reverse heading for 5 nm to the base turn,
  // base back across for 2.5 nm to the final approach fix, then final on the
  // landing heading, all at 168.805556 ft/s; 7000 ft above the airport at 0 s
  // falling 16.66666 ft/s, 2500 ft at 270 s falling 13.88888 ft/s.
  static GeoPosition ExpectedApproach(double s, double theta0) {
    using sphere_reference::Degrees;
    using sphere_reference::OnCourse;
    const double landing = theta0 * 180.0 / sphere_reference::kPi;
    // Distance flown on the current leg alone. At 269 s that is 89 s on base, 89 * 168.805556 /
    // 6077 = 2.47 nm. The strict comparisons give second 180 to the base leg and 270 to the final.
    const double nmAfter = (s < 180 ? s : s < 270 ? s - 180 : s - 270) * kSpeed / 6077.0;
    const Degrees abeam = OnCourse(kRefLat / 3600.0, kRefLon / 3600.0, landing + 90.0, 2.5);
    const Degrees baseTurn = OnCourse(abeam.lat, abeam.lon, landing + 180.0, 5.0);
    const Degrees fix = OnCourse(baseTurn.lat, baseTurn.lon, landing - 90.0, 2.5);
    Degrees at{};
    double altitude = 0.0;
    if (s < 180) {
      at = OnCourse(abeam.lat, abeam.lon, landing + 180.0, nmAfter);
      altitude = double{kElevation} + 7000.0 - s * 16.66666;
    } else if (s < 270) {
      // The base leg keeps the descent counted from second 0, so at 269 s it is at 313 + 7000 -
      // 4483.3 = 2829.7 ft. Only the final restarts the count, from 2500 ft.
      at = OnCourse(baseTurn.lat, baseTurn.lon, landing - 90.0, nmAfter);
      altitude = double{kElevation} + 7000.0 - s * 16.66666;
    } else {
      at = OnCourse(fix.lat, fix.lon, landing, nmAfter);
      altitude = double{kElevation} + 2500.0 - (s - 270) * 13.88888;
    }
    // OnCourse works in degrees, host positions in arc-seconds.
    return GeoPosition{at.lat * 3600.0, at.lon * 3600.0, altitude};
  }

  void Step(uint32_t clock) {
    // StepArrival gets the clock both in the record and as an argument, so the two have to be set
    // to the same value.
    record_.elapsed = clock;
    StepArrival(record_, slot_, object_, host_, clock);
  }

  PathList paths_;
  GroundSequence record_;
  TrafficSlot slot_;
  ObjectRef object_ = nullptr;
  size_t mark_ = 0;
};

// Each leg adds one displacement to the chain: two reach a point on the downwind, three one on
// base, four one on the final. The clocks are the first and last second of each leg.
TEST_F(ArrivalTest, ApproachStartPlacesOnThePatternByClock) {
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes());
  // Has to be the heading of the first node, since the landing direction comes from there. The
  // touchdown test expects the same 1.2.
  const double theta0 = 1.2;
  struct Case {
    uint32_t clock;
    size_t offsetCalls;  // displacements handed to the host, in order
    Orientation orientation;
  };
  // Headings are not brought back into a range, so 1.2 minus pi stays negative. Pitch is positive
  // in a descent and equals the arctangent of sink rate over speed: 16.66666 / 168.805556 gives
  // 0.0984, and 13.88888 gives 0.0821.
  const Case cases[] = {
      {0, 2, {0.09841397, theta0 - 3.141592653589793, 0.0}},
      {179, 2, {0.09841397, theta0 - 3.141592653589793, 0.0}},
      {180, 3, {0.09841397, theta0 - 1.5707963267948966, 0.0}},
      {269, 3, {0.09841397, theta0 - 1.5707963267948966, 0.0}},
      {270, 4, {0.08209253, theta0, 0.0}},
      {449, 4, {0.08209253, theta0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    ASSERT_TRUE(Start(c.clock));
    const std::vector<Json> offsets = Calls("HostOffsetPosition", mark_);
    const std::vector<Json> sets = Calls("HostSetPosition", mark_);
    const std::vector<Json> turns = Calls("HostSetOrientation", mark_);
    const std::vector<Json> speeds = Calls("HostSetSpeed", mark_);
    EXPECT_EQ(offsets.size(), c.offsetCalls);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(turns.size(), 1u);
    ASSERT_EQ(speeds.size(), 1u);
    // The reference sphere and the host's agree to far below a foot (an arc-second is 101 ft).
    const GeoPosition expected = ExpectedApproach(c.clock, theta0);
    EXPECT_NEAR(sets[0]["position"][0].get<double>(), expected.latitude, 1e-6);
    EXPECT_NEAR(sets[0]["position"][1].get<double>(), expected.longitude, 1e-6);
    EXPECT_NEAR(sets[0]["position"][2].get<double>(), expected.altitude, 1e-9);
    ExpectOrientation(turns[0]["orientation"], c.orientation);
    // The speed passes through a float on its way to the host, so the exact comparison needs the
    // constant rounded the same way.
    EXPECT_EQ(speeds[0]["speed"].get<double>(), static_cast<double>(static_cast<float>(kSpeed)));
    EXPECT_EQ(record_.pathCode, 'A');
    EXPECT_EQ(record_.groundHeight, 10u);
  }
}

TEST_F(ArrivalTest, TheFirstDisplacementGoesAbeamTheTouchdownPoint) {
  paths_.Add("EDDL", 'a', 77, kRefLat, kRefLon, ThreeNodes());
  ASSERT_TRUE(Start(100));
  const std::vector<Json> offsets = Calls("HostOffsetPosition", mark_);
  ASSERT_EQ(offsets.size(), 2u);
  ExpectPosition(offsets[0]["position"], {kRefLat, kRefLon, 0.0});
  const Json& v = offsets[0]["vector"];
  // 15192.5 ft is 2.5 * 6077. A displacement along heading h has sin(h) in its first component and
  // cos(h) in its third. To the right of 1.2 these become cos(1.2) and -sin(1.2), and on the
  // reverse heading both signs flip, as checked below.
  EXPECT_NEAR(v[0].get<double>(), 15192.5 * std::cos(1.2), kTolerance);
  EXPECT_EQ(v[1].get<double>(), 0.0);
  EXPECT_NEAR(v[2].get<double>(), -15192.5 * std::sin(1.2), kTolerance);
  // The downwind run starts from the host's answer to the first one.
  ExpectPosition(offsets[1]["position"], PositionOf(offsets[0]["result"]));
  const double d = 100 * kSpeed;
  EXPECT_NEAR(offsets[1]["vector"][0].get<double>(), -d * std::sin(1.2), kTolerance);
  EXPECT_NEAR(offsets[1]["vector"][2].get<double>(), -d * std::cos(1.2), kTolerance);
}

TEST_F(ArrivalTest, LateStartWalksThePathAtFortyThenTwentyFeetPerSecond) {
  const std::vector<NodeValues> nodes = ThreeNodes();
  paths_.Add("EDDL", 'a', 77, kRefLat, kRefLon, nodes);
  const double ground = double{kElevation} + 5.0;
  // Node 0 takes 100 s (to clock 550), node 1 30 s (to 580), node 2 15 s (to 595).
  struct Case {
    uint32_t clock;
    int32_t nodeIndex;
    GeoPosition from;  // where the walk's last displacement starts
    double feet;       // how far it goes along the node's heading
  };
  // A node's coordinates are the end of its segment, so node 0 is walked from the reference point
  // and node 1 from node 0. Clock 560 is 110 s after touchdown, 10 s into node 1, hence 20 * 10 =
  // 200 ft. Clock 580 is exactly the end of node 1 and already counts as node 2 with 0 ft.
  const Case cases[] = {
      {450, 0, {kRefLat, kRefLon, ground}, 0.0},
      {500, 0, {kRefLat, kRefLon, ground}, 40.0 * 50},
      {560, 1, {nodes[0].latitude, nodes[0].longitude, ground}, 20.0 * 10},
      {580, 2, {nodes[1].latitude, nodes[1].longitude, ground}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    ASSERT_TRUE(Start(c.clock));
    EXPECT_EQ(record_.nodeIndex, c.nodeIndex);
    EXPECT_EQ(record_.segmentKind, SegmentKind::kTaxi);
    const double heading = nodes[static_cast<size_t>(c.nodeIndex)].heading;
    GeoPosition expected = host_.HostOffsetPosition(c.from, AlongHeading(c.feet, heading));
    // The displacement supplies only latitude and longitude. On the ground the altitude is held at
    // the airport elevation plus the ride height, 5 ft for code 'a'.
    expected.altitude = ground;
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"], expected);
    ExpectOrientation(Calls("HostSetOrientation", mark_).at(0)["orientation"], {0.0, heading, 0.0});
    // The walk sets no speed: the reset record's 0 goes out.
    EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);
  }
}

TEST_F(ArrivalTest, LateStartPastTheEndEntersTheLastNodeAgainThenStops) {
  const std::vector<NodeValues> nodes = ThreeNodes();
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, nodes);
  const double ground = double{kElevation} + 10.0;
  // The path is used up at 595, yet the index stays on the last node, 2, and the object is put at
  // that node's end.
  ASSERT_TRUE(Start(700));
  slot_.arrivalRunning = 1;
  EXPECT_EQ(record_.nodeIndex, 2);
  ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"],
                 {nodes[2].latitude, nodes[2].longitude, ground});

  size_t mark = Mark();
  Step(700);
  // Entered from where it stands at 20 ft/s on the last heading.
  ExpectPosition(Calls("HostSetPosition", mark).at(0)["position"],
                 {nodes[2].latitude, nodes[2].longitude, ground});
  EXPECT_EQ(Calls("HostSetSpeed", mark).at(0)["speed"].get<double>(), 20.0);
  // The start of the segment is the plain travel time of the nodes before it, 100 + 30 = 130 s.
  // The half second is added only to the segment's own time, 15 + 0.5.
  EXPECT_DOUBLE_EQ(record_.segmentStart, 4000.0 / 40.0 + 600.0 / 20.0);
  EXPECT_DOUBLE_EQ(record_.segmentTime, 300.0 / 20.0 + 0.5);
  EXPECT_EQ(slot_.arrivalRunning, 1);

  // The segment ends at 450 + 130 + 15.5 = 595.5: the next frame is past it.
  mark = Mark();
  Step(701);
  EXPECT_EQ(slot_.arrivalRunning, 0);
  const std::vector<Json> speeds = Calls("HostSetSpeed", mark);
  ASSERT_EQ(speeds.size(), 1u);
  EXPECT_EQ(speeds[0]["speed"].get<double>(), 0.0);
  // The stop sends 0 to the host but leaves the speed of the last segment in the record.
  EXPECT_EQ(record_.speed, 20.0f);
}

TEST_F(ArrivalTest, LateStartOnAKindOneNodeIsParked) {
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes(1));
  // Clock 600 is past the end of the path at 595, so the walk rests on node 2. With this node kind
  // the segment is kStand instead of kTaxi.
  ASSERT_TRUE(Start(600));
  EXPECT_EQ(record_.segmentKind, SegmentKind::kStand);
  EXPECT_EQ(record_.nodeIndex, 2);
}

TEST_F(ArrivalTest, TouchdownOnTimeThenTaxiInToTheStop) {
  const std::vector<NodeValues> nodes = ThreeNodes();
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, nodes);
  const double ground = double{kElevation} + 10.0;
  ASSERT_TRUE(Start(450));
  slot_.arrivalRunning = 1;
  size_t mark = Mark();
  // A step at exactly 450 places the object on the reference point itself, not where the host has
  // it, and clears arrivalFirst.
  Step(450);
  ExpectPosition(Calls("HostSetPosition", mark).at(0)["position"], {kRefLat, kRefLon, ground});
  ExpectOrientation(Calls("HostSetOrientation", mark).at(0)["orientation"], {0.0, 1.2, 0.0});
  EXPECT_EQ(Calls("HostSetSpeed", mark).at(0)["speed"].get<double>(), 40.0);
  EXPECT_DOUBLE_EQ(record_.segmentTime, 4000.0 / 40.0 + 0.5);
  EXPECT_EQ(record_.arrivalFirst, 0);

  // Segment ends strictly after 450 + 100.5, 450 + 100.5 + 30.5, 450 + 131 + 15.5.
  const uint32_t changes[] = {551, 582, 597};
  uint32_t clock = 451;
  int frame = 2;
  for (size_t node = 1; node <= 3; ++node) {
    for (; clock < changes[node - 1]; ++clock) {
      NextFrame(frame++);
      mark = Mark();
      Step(clock);
      // Within a segment a step must send nothing; the host carries the object on with the speed
      // it was given.
      EXPECT_TRUE(CallNames(mark).empty()) << "clock " << clock;
    }
    NextFrame(frame++);
    GeoPosition here{};
    // Read after the frame has advanced and before the mark, so it is the place the next step
    // starts from and the query stays out of the calls checked.
    host_.HostGetPosition(object_, &here);
    mark = Mark();
    Step(clock++);
    const std::vector<Json> speeds = Calls("HostSetSpeed", mark);
    ASSERT_EQ(speeds.size(), 1u);
    if (node < 3) {
      EXPECT_EQ(record_.nodeIndex, static_cast<int32_t>(node));
      // A new node is entered from the object's own latitude and longitude, not from the end point
      // of the node before. Only the altitude is set back to the ground height.
      ExpectPosition(Calls("HostSetPosition", mark).at(0)["position"],
                     {here.latitude, here.longitude, ground});
      ExpectOrientation(Calls("HostSetOrientation", mark).at(0)["orientation"],
                        {0.0, nodes[node].heading, 0.0});
      EXPECT_EQ(speeds[0]["speed"].get<double>(), 20.0);
      EXPECT_EQ(slot_.arrivalRunning, 1);
    } else {
      // Past the third node there is no placement any more, just speed 0, and arrivalRunning drops
      // to 0.
      EXPECT_EQ(speeds[0]["speed"].get<double>(), 0.0);
      EXPECT_EQ(slot_.arrivalRunning, 0);
    }
  }
}

TEST_F(ArrivalTest, TurnsFireOnlyOnTheExactSecond) {
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes());
  const GeoPosition target{kRefLat, kRefLon, double{kElevation} + 10.0};
  // Every second from 0 to 449: a turn at 180 and an aim at 270.
  ASSERT_TRUE(Start(0));
  slot_.arrivalRunning = 1;
  size_t mark = Mark();
  int frame = 2;
  std::vector<uint32_t> turnClocks;
  for (uint32_t clock = 0; clock < 450; ++clock) {
    const size_t before = Mark();
    Step(clock);
    if (!Calls("HostSetOrientation", before).empty()) turnClocks.push_back(clock);
    NextFrame(frame++);
  }
  EXPECT_EQ(turnClocks, (std::vector<uint32_t>{180, 270}));
  const std::vector<Json> turns = Calls("HostSetOrientation", mark);
  ASSERT_EQ(turns.size(), 2u);
  ExpectOrientation(turns[0]["orientation"], {0.09841397, 1.2 - 1.5707963267948966, 0.0});
  const std::vector<Json> aims = Calls("HostOrientationBetween", mark);
  ASSERT_EQ(aims.size(), 1u);
  ExpectPosition(aims[0]["to"], target);
  ExpectPosition(aims[0]["from"], PositionOf(Calls("HostGetPosition", mark).back()["result"]));
  // Pitch and heading are taken from the host's answer, while the third angle is always sent as 0.
  Orientation aimed{aims[0]["result"][0].get<double>(), aims[0]["result"][1].get<double>(), 0.0};
  ExpectOrientation(turns[1]["orientation"], aimed);
  EXPECT_EQ(Calls("HostSetSpeed", mark).size(), 2u);

  // Odd seconds only: neither turn happens.
  ASSERT_TRUE(Start(1));
  mark = Mark();
  // Steps on odd seconds go past 180 and 270 without hitting them. A missed turn is not made up
  // later, so the object keeps the orientation of its start.
  for (uint32_t clock = 1; clock < 450; clock += 2) Step(clock);
  EXPECT_TRUE(Calls("HostSetOrientation", mark).empty());
  EXPECT_TRUE(Calls("HostOrientationBetween", mark).empty());
}

TEST_F(ArrivalTest, TouchdownAfterASkippedSecondStartsWhereTheObjectIs) {
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes());
  ASSERT_TRUE(Start(440));
  slot_.arrivalRunning = 1;
  NextFrame(2);
  GeoPosition here{};
  host_.HostGetPosition(object_, &here);
  const size_t mark = Mark();
  // The first step after 450 still begins node 0, but from where the object is, because the
  // reference point is used only at exactly 450.
  Step(452);
  ExpectPosition(Calls("HostSetPosition", mark).at(0)["position"],
                 {here.latitude, here.longitude, double{kElevation} + 10.0});
  EXPECT_EQ(record_.nodeIndex, 0);
}

TEST_F(ArrivalTest, PathSelectionByAirportFlightAndCode) {
  struct Case {
    const char* name;
    std::vector<std::tuple<const char*, char, uint16_t>> paths;  // icao, code, flight
    bool selected;
    size_t chosen;  // index into paths
    uint32_t groundHeight;
  };
  // All four characters of the airport code have to agree, so "EDD" does not match "EDDL". A
  // search without a match leaves the ground height at 5.
  const Case cases[] = {
      {"departure codes are never taken", {{"EDDL", 'D', 77}, {"EDDL", 'd', 77}}, false, 0, 5},
      {"other flight", {{"EDDL", 'A', 78}}, false, 0, 5},
      {"other airport", {{"EDDK", 'A', 77}}, false, 0, 5},
      {"shorter code is another code", {{"EDD", 'A', 77}}, false, 0, 5},
      {"lower case rides at 5 ft", {{"EDDL", 'a', 77}}, true, 0, 5},
      {"upper case rides at 10 ft", {{"EDDL", 'A', 77}}, true, 0, 10},
      {"first of two wins", {{"EDDL", 'D', 77}, {"EDDL", 'a', 77}, {"EDDL", 'A', 77}}, true, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathList list;
    std::vector<TaxiPath*> added;
    for (const auto& [icao, code, flight] : c.paths) {
      added.push_back(list.Add(icao, code, flight, kRefLat, kRefLon, ThreeNodes()));
    }
    GroundSequence record;
    record.flightNumber = 77;
    record.startElapsed = 500;
    GeoPosition start{};
    EXPECT_EQ(SelectArrivalPath(record, host_, list.Set(), "EDDL", &start), c.selected);
    EXPECT_EQ(record.groundHeight, c.groundHeight);
    if (c.selected) {
      // Compares addresses, which tells apart two matching paths with equal nodes.
      EXPECT_EQ(record.path, added[c.chosen]);
    }
  }
}

// The only path has a departure code, so the start fails. The object keeps its latitude and
// longitude and goes to 50050 ft, whatever its altitude or the elevation was, level and with speed
// 0.
TEST_F(ArrivalTest, NoPathLiftsTheObjectOverWhereItStands) {
  paths_.Add("EDDL", 'D', 77, kRefLat, kRefLon, ThreeNodes());
  const GeoPosition current{170000.0, 30000.0, 33000.0};
  EXPECT_FALSE(Start(100, current));
  ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"],
                 {current.latitude, current.longitude, 50050.0});
  ExpectOrientation(Calls("HostSetOrientation", mark_).at(0)["orientation"], {});
  EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);
}

// A path with no nodes still counts as found, so Start returns true, but there is no heading to
// build a pattern from. The object stands at the reference point for every clock, and later steps
// neither turn nor stop it, so arrivalRunning stays 1.
TEST_F(ArrivalTest, PathWithoutNodesStandsAtTheReferencePoint) {
  paths_.Add("EDDL", 'a', 77, kRefLat, kRefLon, {});
  for (uint32_t clock : {0u, 200u, 300u, 450u, 900u}) {
    SCOPED_TRACE(clock);
    ASSERT_TRUE(Start(clock));
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"],
                   {kRefLat, kRefLon, double{kElevation} + 5.0});
    EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);
    EXPECT_TRUE(Calls("HostOffsetPosition", mark_).empty());
    slot_.arrivalRunning = 1;
    const size_t mark = Mark();
    for (uint32_t s : {clock, 180u, 270u, 450u, 10000u}) Step(s);
    EXPECT_TRUE(CallNames(mark).empty());
    EXPECT_EQ(slot_.arrivalRunning, 1);
  }
}

// What the host is sent at each event, in order: a placement is always the
// position, then the orientation, then the speed; a turn the orientation,
// then the speed.
TEST_F(ArrivalTest, EveryEventSendsItsCallsInOrder) {
  paths_.Add("EDDL", 'A', 77, kRefLat, kRefLon, ThreeNodes());
  using Names = std::vector<std::string>;
  const Names placement = {"HostSetPosition", "HostSetOrientation", "HostSetSpeed"};
  ASSERT_TRUE(Start(100));
  EXPECT_EQ(CallNames(mark_), (Names{"HostOffsetPosition", "HostOffsetPosition", "HostSetPosition",
                                     "HostSetOrientation", "HostSetSpeed"}));
  slot_.arrivalRunning = 1;
  // One step enters at most one node. Clock 700 is past the end of both remaining segments, yet it
  // only brings in the last node, and the stop needs the step at 800.
  const struct {
    uint32_t clock;
    Names calls;
  } steps[] = {
      {180, {"HostSetOrientation", "HostSetSpeed"}},                                               // base
      {270, {"HostGetPosition", "HostOrientationBetween", "HostSetOrientation", "HostSetSpeed"}},  // final
      {450, placement},                                                                     // touchdown at R
      {551, {"HostGetPosition", "HostSetPosition", "HostSetOrientation", "HostSetSpeed"}},  // next node
      {700, {"HostGetPosition", "HostSetPosition", "HostSetOrientation", "HostSetSpeed"}},  // last node
      {800, {"HostGetPosition", "HostSetSpeed"}},                                           // the stop
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.clock);
    const size_t mark = Mark();
    Step(step.clock);
    EXPECT_EQ(CallNames(mark), step.calls);
  }
  EXPECT_EQ(slot_.arrivalRunning, 0);

  // Without a path: lifted over where it stands, the same three calls.
  paths_.Clear();
  EXPECT_FALSE(Start(100));
  EXPECT_EQ(CallNames(mark_), placement);
}

// The sum leaves out the half-second margins: 4000 / 40 = 100, plus 600 / 20 = 130, plus 300 / 20
// = 145. An index below 0 gives 0, and one past the last node gives the whole path's time.
TEST(ArrivalSegmentStartTest, SumsPlainTravelTimesBeforeTheNode) {
  PathList list;
  TaxiPath* path = list.Add("EDDL", 'A', 1, 0, 0, ThreeNodes());
  GroundSequence record;
  record.path = path;
  const std::pair<int32_t, double> cases[] = {{-1, 0.0},  {0, 0.0},   {1, 100.0},
                                              {2, 130.0}, {3, 145.0}, {9, 145.0}};
  for (const auto& [index, expected] : cases) {
    record.nodeIndex = index;
    EXPECT_DOUBLE_EQ(ArrivalSegmentStart(record), expected) << index;
  }
}

}  // namespace
}  // namespace ground_test
