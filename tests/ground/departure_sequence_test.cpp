/*
 * Drives a departure from the first taxi node to the climb-out and checks what the host is sent.
 * Start resets the record and has StartDeparture place the object for a given clock, on the path
 * or already in the climb; Step then passes single clock values to StepDeparture on the same
 * record and slot. Each node's kind sets its speed and segment kind. When the path is used up the
 * object stands until the next step, which turns it into the climb and ends the run. Tests raise
 * departureRunning themselves once Start has placed the object.
 */
#include "motion/departure_sequence.h"

#include "ground_fixture.h"
#include "motion/taxi_path_match.h"
#include "motion/traffic_slot.h"

using namespace wt;

namespace ground_test {
namespace {

constexpr float kElevation = 200.0f;
// The climb distance is worked out with this double, while the speed sent to the host and the
// takeoff roll use the same number rounded to float.
constexpr double kClimb = 168.805556;

// Taxi times: 15 ft/s over 300 ft (20 s), 40 ft/s over 800 ft (20 s),
// 168.805556 ft/s (as a float) over 2000 ft.
std::vector<NodeValues> DepartureNodes() {
  // Each row is the node's kind, heading in radians, length in feet, and the latitude and
  // longitude where its segment ends. The last node takes 2000 / 168.805556 = 11.85 s, so the
  // whole path takes about 51.85 s.
  return {
      {0, 0.5, 300.0, 180003.0, 36004.0},
      {22, 1.0, 800.0, 180010.0, 36016.0},
      {30, 1.1, 2000.0, 180030.0, 36060.0},
  };
}

class DepartureTest : public SimFixture {
 protected:
  // The result is true when the object is placed on a path, including one without nodes. It is
  // false both when no path fits and when the clock is already in the climb, the two cases with no
  // taxiing left.
  bool Start(uint32_t clock, const GeoPosition& current = {180000.0, 36000.0, 215.0}) {
    if (object_ == nullptr) object_ = NewObject(current);
    record_ = GroundSequence{};
    record_.sequenceKind = SequenceKind::kDeparture;
    record_.flightNumber = 12;
    record_.startElapsed = clock;
    mark_ = Mark();
    return StartDeparture(record_, object_, host_, paths_.Set(), "KSEA", current, kElevation);
  }
  void Step(uint32_t clock) {
    record_.elapsed = clock;
    StepDeparture(record_, slot_, object_, host_, clock);
  }

  PathList paths_;
  GroundSequence record_;
  TrafficSlot slot_;
  ObjectRef object_ = nullptr;
  size_t mark_ = 0;
};

// Only kinds 22 and 30 have speeds of their own; the others tried, up to 65535, fall back to 15
// ft/s and kTaxi.
TEST(NodeSpeedTest, SpeedAndSegmentKindByNodeKind) {
  const struct {
    uint16_t kind;
    float speed;
    SegmentKind segmentKind;
  } cases[] = {{22, 40.0f, SegmentKind::kFastTaxi},
               {30, 168.805556f, SegmentKind::kTakeoffRoll},
               {0, 15.0f, SegmentKind::kTaxi},
               {1, 15.0f, SegmentKind::kTaxi},
               {65535, 15.0f, SegmentKind::kTaxi}};
  for (const auto& c : cases) {
    EXPECT_EQ(NodeSpeed(c.kind).speed, c.speed) << c.kind;
    EXPECT_EQ(NodeSpeed(c.kind).segmentKind, c.segmentKind) << c.kind;
  }
}

TEST_F(DepartureTest, OnTimeStartsAtTheReferencePointAndTaxisAtTheNodeSpeed) {
  for (uint16_t firstKind : {uint16_t{0}, uint16_t{22}, uint16_t{30}}) {
    SCOPED_TRACE(firstKind);
    std::vector<NodeValues> nodes = DepartureNodes();
    nodes[0].kind = firstKind;
    // The first matching path wins, so a path left from the previous round would hide the new one.
    paths_.Clear();
    paths_.Add("KSEA", 'd', 12, kRefLat, kRefLon, nodes);
    ASSERT_TRUE(Start(0));
    slot_.departureRunning = 1;
    const double ground = double{kElevation} + 5.0;
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"], {kRefLat, kRefLon, ground});
    ExpectOrientation(Calls("HostSetOrientation", mark_).at(0)["orientation"], {0.0, 0.5, 0.0});
    // The start places the object at rest. The node's speed goes out only with the first step,
    // which places it on the same spot again.
    EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);
    const size_t mark = Mark();
    Step(0);
    ExpectPosition(Calls("HostSetPosition", mark).at(0)["position"], {kRefLat, kRefLon, ground});
    EXPECT_EQ(Calls("HostSetSpeed", mark).at(0)["speed"].get<double>(), double{NodeSpeed(firstKind).speed});
    EXPECT_EQ(record_.segmentKind, NodeSpeed(firstKind).segmentKind);
    EXPECT_EQ(record_.departureFirst, 0);
  }
}

TEST_F(DepartureTest, LateStartOnThePathUsesTheSameNodeSpeeds) {
  const std::vector<NodeValues> nodes = DepartureNodes();
  paths_.Add("KSEA", 'D', 12, kRefLat, kRefLon, nodes);
  const double ground = double{kElevation} + 10.0;
  // Clock 25 is 5 s into node 1 after the 20 s of node 0, so it lies 40 * 5 = 200 ft from node 0's
  // end. Clock 45 is 5 s into the takeoff roll, about 844 ft from node 1's end.
  const struct {
    uint32_t clock;
    int32_t nodeIndex;
    SegmentKind segmentKind;
    GeoPosition from;
    double feet;
  } cases[] = {
      {10, 0, SegmentKind::kTaxi, {kRefLat, kRefLon, ground}, 15.0 * 10},
      {25, 1, SegmentKind::kFastTaxi, {nodes[0].latitude, nodes[0].longitude, ground}, 40.0 * 5},
      {45,
       2,
       SegmentKind::kTakeoffRoll,
       {nodes[1].latitude, nodes[1].longitude, ground},
       double{168.805556f} * 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    ASSERT_TRUE(Start(c.clock));
    EXPECT_EQ(record_.nodeIndex, c.nodeIndex);
    EXPECT_EQ(record_.segmentKind, c.segmentKind);
    const double heading = nodes[static_cast<size_t>(c.nodeIndex)].heading;
    GeoPosition expected = host_.HostOffsetPosition(c.from, AlongHeading(c.feet, heading));
    expected.altitude = ground;
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"], expected);
  }
}

TEST_F(DepartureTest, StartAtOrAfterTheTaxiTimeIsPlacedInTheClimb) {
  // Taxi time of exactly 40 s: two nodes of 20 s each.
  std::vector<NodeValues> nodes = DepartureNodes();
  nodes.pop_back();
  // Clock 40 equals the taxi time and already counts as climb. Code 'D' climbs 33.33333 ft/s,
  // about 2000 ft in 60 s; 'd' reaches 1500 ft, which is 25 ft/s. Pitch is negative in a climb and
  // matches the arctangent of climb rate over speed, 33.33333 / 168.805556 giving 0.195.
  const struct {
    char code;
    uint32_t clock;
    double altitude;
    double pitch;
  } cases[] = {
      {'D', 40, double{kElevation}, -0.1949577},
      {'d', 40, double{kElevation}, -0.14703065},
      {'D', 100, double{kElevation} + 60 * 33.33333, -0.1949577},
      {'d', 100, double{kElevation} + 1500.0, -0.14703065},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + std::to_string(c.clock));
    paths_.Clear();
    TaxiPath* path = paths_.Add("KSEA", c.code, 12, kRefLat, kRefLon, nodes);
    // The expected positions below count from second 40, so the nodes must add up to exactly that.
    ASSERT_DOUBLE_EQ(TotalTaxiTime(*path), 40.0);
    EXPECT_FALSE(Start(c.clock));
    const double ground = double{kElevation} + (c.code == 'D' ? 10.0 : 5.0);
    const NodeValues& last = nodes.back();
    GeoPosition expected = host_.HostOffsetPosition({last.latitude, last.longitude, ground},
                                                    AlongHeading((c.clock - 40.0) * kClimb, last.heading));
    // The climb altitude counts from the bare elevation. The ride height of 5 or 10 ft goes only
    // into the start point of the displacement.
    expected.altitude = c.altitude;
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"], expected);
    ExpectOrientation(Calls("HostSetOrientation", mark_).at(0)["orientation"], {c.pitch, last.heading, 0.0});
    EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), double{168.805556f});
  }
}

TEST_F(DepartureTest, EndOfPathStandsOneFrameThenClimbs) {
  std::vector<NodeValues> nodes = DepartureNodes();
  nodes.pop_back();
  paths_.Add("KSEA", 'D', 12, kRefLat, kRefLon, nodes);
  ASSERT_TRUE(Start(0));
  slot_.departureRunning = 1;
  Step(0);  // node 0: 20 s + 0.5
  std::vector<uint32_t> entered;
  int frame = 2;
  uint32_t clock = 1;
  size_t mark = 0;
  // climbPending is raised by the step that finds the path used up. The limit of 60 ends the loop
  // if that never happens.
  for (; clock < 60 && record_.climbPending == 0; ++clock) {
    NextFrame(frame++);
    mark = Mark();
    Step(clock);
    if (!Calls("HostSetSpeed", mark).empty()) entered.push_back(clock);
  }
  // Node 1 from 21 (> 20.5), the end of the path from 42 (> 20.5 + 20.5).
  EXPECT_EQ(entered, (std::vector<uint32_t>{21, 42}));
  EXPECT_EQ(Calls("HostSetSpeed", mark).at(0)["speed"].get<double>(), 0.0);
  // The record's speed is 15 at this point, although the host has just been sent 0.
  EXPECT_EQ(record_.speed, 15.0f);
  EXPECT_EQ(slot_.departureRunning, 1);

  NextFrame(frame++);
  mark = Mark();
  // The loop has moved the clock on by one, so this is second 43, the step right after the stop.
  // It sends no position: the climb goes on from where the object stands. Only now does
  // departureRunning drop to 0.
  Step(clock);
  EXPECT_EQ(CallNames(mark), (std::vector<std::string>{"HostSetOrientation", "HostSetSpeed"}));
  ExpectOrientation(Calls("HostSetOrientation", mark).at(0)["orientation"],
                    {-0.1949577, nodes.back().heading, 0.0});
  EXPECT_EQ(Calls("HostSetSpeed", mark).at(0)["speed"].get<double>(), double{168.805556f});
  EXPECT_EQ(slot_.departureRunning, 0);
  EXPECT_EQ(record_.climbPending, 0);
}

TEST_F(DepartureTest, NoPathAndPathWithoutNodes) {
  // Arrival codes are never used for departures.
  paths_.Add("KSEA", 'A', 12, kRefLat, kRefLon, DepartureNodes());
  paths_.Add("KSEA", 'a', 12, kRefLat, kRefLon, DepartureNodes());
  const GeoPosition current{180100.0, 36100.0, 215.0};
  EXPECT_FALSE(Start(0, current));
  ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"],
                 {current.latitude, current.longitude, 50050.0});
  EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);

  // The empty path comes first and is chosen although a later one has nodes. Even at clock 500 it
  // gives no climb: the object stays at the reference point and later steps send nothing.
  paths_.Add("KSEA", 'd', 12, kRefLat, kRefLon, {});
  paths_.Add("KSEA", 'D', 12, 1.0, 1.0, DepartureNodes());  // the earlier one wins
  for (uint32_t clock : {0u, 500u}) {
    SCOPED_TRACE(clock);
    EXPECT_TRUE(Start(clock, current));
    ExpectPosition(Calls("HostSetPosition", mark_).at(0)["position"],
                   {kRefLat, kRefLon, double{kElevation} + 5.0});
    EXPECT_EQ(Calls("HostSetSpeed", mark_).at(0)["speed"].get<double>(), 0.0);
    slot_.departureRunning = 1;
    const size_t mark = Mark();
    for (uint32_t s : {clock, clock + 1, clock + 1000}) Step(s);
    EXPECT_TRUE(CallNames(mark).empty());
  }
}

// What the host is sent at each event, in order: a placement is always the
// position, then the orientation, then the speed.
TEST_F(DepartureTest, EveryEventSendsItsCallsInOrder) {
  paths_.Add("KSEA", 'D', 12, kRefLat, kRefLon, DepartureNodes());
  using Names = std::vector<std::string>;
  const Names placement = {"HostSetPosition", "HostSetOrientation", "HostSetSpeed"};
  const Names nextNode = {"HostGetPosition", "HostSetPosition", "HostSetOrientation", "HostSetSpeed"};
  ASSERT_TRUE(Start(0));
  EXPECT_EQ(CallNames(mark_),
            (Names{"HostOffsetPosition", "HostSetPosition", "HostSetOrientation", "HostSetSpeed"}));
  slot_.departureRunning = 1;
  // Nodes of 20 s, 20 s and 2000 / 168.805556 s, each with its 0.5 s margin.
  const struct {
    uint32_t clock;
    Names calls;
  } steps[] = {
      {0, nextNode},                                 // the first node entered from where the start put it
      {21, nextNode},                                // the second
      {42, nextNode},                                // the third
      {55, {"HostGetPosition", "HostSetSpeed"}},     // the path used up: speed 0
      {56, {"HostSetOrientation", "HostSetSpeed"}},  // the climb-out
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.clock);
    const size_t mark = Mark();
    Step(step.clock);
    EXPECT_EQ(CallNames(mark), step.calls);
  }
  EXPECT_EQ(slot_.departureRunning, 0);

  // Placed on the climb-out at the start, and without a path: the same three calls.
  EXPECT_FALSE(Start(100));
  const Names names = CallNames(mark_);
  // Has to hold before the next line, which would otherwise step back past the start of the list.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(Names(names.end() - 3, names.end()), placement);
  EXPECT_EQ(std::count(names.begin(), names.end(), "HostOffsetPosition"), 4);  // three nodes and the climb
  paths_.Clear();
  EXPECT_FALSE(Start(0));
  EXPECT_EQ(CallNames(mark_), placement);
}

}  // namespace
}  // namespace ground_test
