// Taxi routes shaped for the plug-in's walk, walked by the plug-in's own
// ground sequences over the simulated host at 60 frames a second and at 1 s
// steps: an arrival stops on its stand, a take-off roll starts on the centre
// line and lifts off before the end of the roll as drawn; the same routes as
// drawn (points to pass) miss.

#include "tools/import/walk_shaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import/fg_data_options.h"
#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/import/import_world.h"
#include "tools/walk/data_set_walk.h"
#include "tools/walk/model_path.h"

namespace {

using namespace fgimport;

constexpr double kLat = 50.0, kLon = 8.0;  // the frame's origin
constexpr double kMetreFt = 3.28084;

schedule::Path PathOf(const TaxiRoute& route, char code) {
  const LocalFrame frame(kLat, kLon);
  schedule::Path path;
  path.icao = "WSHP";
  path.code = code;
  path.flightNumbers = {1};
  frame.ToDegrees(route.reference, &path.latitudeDeg, &path.longitudeDeg);
  for (const RouteNode& node : route.nodes) {
    schedule::Node n;
    n.kind = node.kind;
    frame.ToDegrees(node.position, &n.latitudeDeg, &n.longitudeDeg);
    if (node.fixedHeading) n.headingDeg = node.headingRad * 180 / kPi;
    n.lengthFt = node.lengthFeet;
    path.nodes.push_back(n);
  }
  return path;
}

RouteNode Point(double x, double y, uint32_t kind = 0) {
  RouteNode n;
  n.position = {x, y};
  n.kind = kind;
  return n;
}

RouteNode Headed(double x, double y, uint32_t kind, double headingDeg) {
  RouteNode n = Point(x, y, kind);
  n.fixedHeading = true;
  n.headingRad = headingDeg * kPi / 180;
  return n;
}

// Where the walk stops against the stand, the worse of the two frame steps (feet).
double StandMiss(const TaxiRoute& route) {
  walk::WalkHost host;
  return walk::StandMissFt(walk::WalkModelPath(host, PathOf(route, 'A')));
}

struct DrawnArrival {
  const char* name;
  std::vector<RouteNode> taxi;  // between the turn-off and the stand
  double standX, standY, standHeadingDeg;
};

// A runway heading east from the touchdown point at the origin; turn-off 5,000 ft on.
TaxiRoute ArrivalOf(const DrawnArrival& d) {
  TaxiRoute route;
  route.reference = {0, 0};
  route.nodes.push_back(Headed(5000, 0, 0, 90));
  for (const RouteNode& n : d.taxi) route.nodes.push_back(n);
  route.nodes.push_back(Headed(d.standX, d.standY, 1, d.standHeadingDeg));
  return route;
}

TEST(WalkShaping, ArrivalsStopOnTheirStandAtEitherFrameStep) {
  const std::vector<DrawnArrival> cases = {
      {"a stand straight off the turn-off", {}, 5000, 603, 0},
      {"a stand at the end of a long straight", {Point(5000, 300), Point(12000, 300)}, 12000, 517, 0},
      {"a stand behind a 90-degree turn",
       {Point(5000, 300), Point(6000, 300), Point(6000, 1300)},
       5837,
       1300,
       270},
      {"short segments and tight turns",
       {Point(5040, 30), Point(5050, 80), Point(5100, 95), Point(5110, 160), Point(5180, 170),
        Point(5190, 260)},
       5260,
       275,
       90},
      {"a stand behind the touchdown point", {Point(5000, 300), Point(-2000, 300)}, -2000, 611.7, 0},
  };
  for (const DrawnArrival& d : cases) {
    const TaxiRoute drawn = ArrivalOf(d);
    const TaxiRoute shaped = ShapeArrivalForWalk(drawn);
    EXPECT_LT(StandMiss(shaped), kMetreFt) << d.name;
    // The last node is the stand, with its heading, so a rebuild after the walk places it there too.
    EXPECT_LT(Distance(shaped.nodes.back().position, {d.standX, d.standY}), 0.01) << d.name;
    EXPECT_EQ(shaped.nodes.back().kind, 1u) << d.name;
    EXPECT_NEAR(shaped.nodes.back().headingRad, d.standHeadingDeg * kPi / 180, 1e-12) << d.name;
    // The landing roll keeps the runway's heading (the approach is laid out from it).
    EXPECT_NEAR(shaped.nodes.front().headingRad, kPi / 2, 1e-12) << d.name;
    // The walk's own clock: the seconds the importer times the stay on the stand by.
    EXPECT_EQ(static_cast<int>(shaped.seconds), WalkSecondsBefore(shaped, shaped.nodes.size(), true))
        << d.name;
  }
  // As drawn, the walk drifts at every turn.
  EXPECT_GT(StandMiss(ArrivalOf(cases[2])), 2 * kMetreFt);
  EXPECT_GT(StandMiss(ArrivalOf(cases[3])), 2 * kMetreFt);
}

TEST(WalkShaping, TakeOffRollsStartOnTheCentreLineAndLiftOffWithinTheRoll) {
  // A stand north of an east-west runway; line-up 150 ft down the runway, a 5,500 ft roll.
  struct DrawnDeparture {
    const char* name;
    std::vector<RouteNode> taxi;
  };
  const std::vector<DrawnDeparture> cases = {
      {"straight to the line-up", {}},
      {"along a parallel taxiway", {Point(3000, 600), Point(0, 600, 22), Point(-100, 300, 22)}},
      {"tight turns off the stand",
       {Point(3010, 1380), Point(2990, 1300), Point(2900, 1290), Point(2890, 600, 22)}},
  };
  for (const DrawnDeparture& d : cases) {
    TaxiRoute drawn;
    drawn.reference = {3000, 1400};
    drawn.nodes = d.taxi;
    drawn.nodes.push_back(Point(150, 0, 22));
    drawn.nodes.push_back(Headed(5650, 0, 30, 90));
    const TaxiRoute shaped = ShapeDepartureForWalk(drawn);
    walk::WalkHost host;
    const walk::PathWalk w = walk::WalkModelPath(host, PathOf(shaped, 'D'));
    ASSERT_TRUE(walk::Ended(w)) << d.name;
    EXPECT_LT(walk::RollOffCentreFt(w), kMetreFt) << d.name;
    EXPECT_LT(walk::LiftOffPastEndFt(w), kMetreFt) << d.name;
    // Never beyond the end of the roll as drawn (the runway left ahead).
    EXPECT_LE(shaped.nodes.back().position.x, 5650 + 0.01) << d.name;
    EXPECT_GT(shaped.nodes.back().position.x, 5650 - 169) << d.name;
    EXPECT_EQ(shaped.nodes.back().kind, 30u);
    EXPECT_EQ(static_cast<int>(shaped.seconds), WalkSecondsBefore(shaped, shaped.nodes.size(), false))
        << d.name;
  }
}

TEST(WalkShaping, EveryPathOfAnImportedWorldFitsTheWalk) {
  const std::string data = ScratchDir("walk_shaping_fg");
  import_fixtures::WriteFgData(data);
  const ImportResult imported = ImportWorld(import_fixtures::FgDataOptions(data));
  ASSERT_TRUE(imported.usable);
  ASSERT_FALSE(imported.schedule.paths.empty());
  walk::WalkHost host;
  for (const schedule::Path& path : imported.schedule.paths) {
    const walk::PathWalk w = walk::WalkModelPath(host, path);
    const std::string what = path.icao + " " + path.code + " " + std::to_string(path.flightNumbers.front());
    ASSERT_TRUE(walk::Ended(w)) << what;
    if (path.code == 'A' || path.code == 'a') {
      EXPECT_LT(walk::StandMissFt(w), kMetreFt) << what;
    } else {
      EXPECT_LT(walk::RollOffCentreFt(w), kMetreFt) << what;
      EXPECT_LT(walk::LiftOffPastEndFt(w), kMetreFt) << what;
    }
  }
}

}  // namespace
