// The walk over a compiled data set's paths: each distinct path walked once
// with every flight number filed with it, only the paths the plug-in takes,
// and the worst figures per airport.
#include "tools/walk/data_set_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/taxi_file.h"
#include "data/traffic_lists.h"
#include "tools/bgl/compile_build.h"
#include "tools/walk/model_path.h"
#include "walk/walk_paths.h"

using namespace walk_test;

namespace {

// The paths compiled and loaded by the plug-in's reader.
class CompiledPaths {
 public:
  explicit CompiledPaths(std::vector<schedule::Path> paths) {
    schedule::Schedule s;
    s.airports.push_back(schedule::Airport{{}, "EHAM", kRefLatDeg, kRefLonDeg, -3});
    s.airports.push_back(schedule::Airport{{}, "EGLL", 51.47, -0.4543, 25});
    s.aircraft.push_back(schedule::Aircraft{{}, 1, 450, "Wendrel Jet"});
    schedule::Plan plan;
    plan.planId = 1;
    plan.aircraftId = 1;
    plan.tailNumber = "PH-WLK";
    plan.legs.push_back(schedule::Leg{{}, 6 * 3600, 7 * 3600, "EGLL", 300, 100, false, false});
    plan.legs.push_back(schedule::Leg{{}, 8 * 3600, 9 * 3600, "EHAM", 300, 101, false, false});
    s.plans.push_back(plan);
    s.paths = std::move(paths);
    bgl::BytesSink traffic;
    bgl::BytesSink taxi;
    schedule::CompileReport report;
    EXPECT_TRUE(schedule::CompileToSinks(s, traffic, taxi, {}, &report))
        << (report.errors.empty() ? "" : schedule::FormatError(report.errors.front()));
    EXPECT_EQ(ReadTaxiData(ByteCursor(taxi.Data().data(), taxi.Data().size()), lists_, nullptr, nullptr),
              kLoadOk);
  }
  std::span<const TaxiPath> Paths() const { return lists_.taxiPaths; }
  TaxiPathSet Set() const { return TaxiPathSet{lists_.taxiPaths}; }

 private:
  TrafficLists lists_;
};

schedule::Path At(schedule::Path path, const char* icao, std::vector<uint32_t> flights) {
  path.icao = icao;
  path.flightNumbers = std::move(flights);
  return path;
}

TEST(DataSetWalk, WalksEachPathThePluginTakesOnceWithItsFlightNumbers) {
  const schedule::Path shortArrival = PathOf('A', {{0, 0, 400}});               // 40 ft past its stand
  const schedule::Path longArrival = PathOf('A', {{0, 0, 400}, {0, 0, 3000}});  // 60 ft past
  const schedule::Path departure = PathOf('D', {{0, 0, 150}, {30, 3000, 0}});   // rolls 15 ft off the line
  const CompiledPaths compiled({At(shortArrival, "EHAM", {100, 101, 102}), At(longArrival, "EHAM", {103}),
                                // Filed again for 101: the plug-in takes the first, never this one.
                                At(longArrival, "EHAM", {101}), At(departure, "EHAM", {100}),
                                At(shortArrival, "EGLL", {7})});
  walk::WalkHost host;
  const std::vector<walk::WalkedPath> walked = walk::WalkPaths(host, compiled.Paths(), compiled.Set());
  ASSERT_EQ(walked.size(), 4u);
  EXPECT_EQ(walked[0].flightNumbers, (std::vector<uint16_t>{100, 101, 102}));
  EXPECT_EQ(walked[1].flightNumbers, (std::vector<uint16_t>{103}));
  EXPECT_EQ(walked[2].path->pathCode, 'D');
  EXPECT_EQ(walk::PathIcao(*walked[3].path), "EGLL");

  const std::vector<walk::AirportFigures> airports = walk::FiguresByAirport(walked);
  ASSERT_EQ(airports.size(), 2u);
  const walk::AirportFigures& eham = airports[0];
  EXPECT_EQ(eham.icao, "EHAM");
  EXPECT_EQ(eham.arrivals, 2u);
  EXPECT_EQ(eham.departures, 1u);
  // The worse of the two frame steps, each within a frame of the hand figure.
  EXPECT_NEAR(eham.MedianStandMissFt(), 50.0, 1.0);
  EXPECT_EQ(eham.worstStand, &walked[1]);
  EXPECT_NEAR(eham.standMissFt.back(), 60.0, 1.0);
  EXPECT_NEAR(eham.worstRollOffCentreFt, 15.0, 3.0);
  EXPECT_EQ(eham.worstRoll, &walked[2]);
  // The departure's rebuild in the roll is a second of roll ahead: over 30 m.
  EXPECT_EQ(eham.jumpsOver30m, 1u);
  EXPECT_EQ(eham.worstJump, &walked[2]);
  EXPECT_EQ(airports[1].arrivals, 1u);
  EXPECT_EQ(airports[1].rolls, 0u);
}

TEST(DataSetWalk, AModelPathWalksAsItsCompiledRecord) {
  const schedule::Path path = PathOf('A', {{0, 0, 3000}, {0, 100, 0}});
  const CompiledPaths compiled({path});
  walk::WalkHost host;
  const walk::PathWalk fromFile = walk::WalkPath(host, compiled.Paths().front());
  const walk::PathWalk fromModel = walk::WalkModelPath(host, path);
  EXPECT_EQ(fromFile.sixtyFrames.jumpFt, fromModel.sixtyFrames.jumpFt);
  EXPECT_EQ(fromFile.wholeSeconds.stand->alongFt, fromModel.wholeSeconds.stand->alongFt);
  EXPECT_EQ(fromFile.wholeSeconds.stand->acrossFt, fromModel.wholeSeconds.stand->acrossFt);
}

TEST(DataSetWalk, LimitsMissedAreTheOnesTheFiguresPass) {
  schedule::Path madeForTheWalk = PathOf('A', {{0, 0, 400}});
  madeForTheWalk.nodes[0].lengthFt = 370.0;  // ends on the 10th second, 400 ft on
  struct Case {
    std::string name;
    schedule::Path path;
    double jumpMetres;
    bool standMiss, rebuildJump, rollOffCentre;
  };
  const std::vector<Case> cases = {
      // 12.2 m past the stand; a rebuild at 11 s puts it there.
      {"arrival past its stand", PathOf('A', {{0, 0, 400}}), 5.0, true, true, false},
      {"arrival within a looser jump limit", PathOf('A', {{0, 0, 400}}), 13.0, true, false, false},
      {"arrival made for the walk", madeForTheWalk, 5.0, false, false, false},
      // 4.6 m off the centre line; a second of roll (51.5 m) between walk and rebuild.
      {"departure turning late onto the roll", PathOf('D', {{0, 150, 0}, {30, 0, 3000}}), 5.0, false, true,
       true},
      {"departure on the centre line", PathOf('D', {{0, 0, 150}, {30, 0, 3000}}), 60.0, false, false, false},
  };
  walk::WalkHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walk::WalkLimits limits;
    limits.jumpMetres = c.jumpMetres;
    const walk::LimitsMissed missed = walk::MissedLimits(walk::WalkModelPath(host, c.path), limits);
    EXPECT_FALSE(missed.unended);
    EXPECT_EQ(missed.standMiss, c.standMiss);
    EXPECT_EQ(missed.rebuildJump, c.rebuildJump);
    EXPECT_EQ(missed.rollOffCentre, c.rollOffCentre);
    EXPECT_EQ(missed.Any(), c.standMiss || c.rebuildJump || c.rollOffCentre);
  }
}

}  // namespace
