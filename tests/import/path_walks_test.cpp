// The importer walks its paths on threads of their own, each over a simulated
// host of its own; the figures must be those of one host walking every path
// in turn. Hosts that met (the plug-in's calls of one walk reaching another
// walk's host) would lose objects and move the figures.

#include "tools/import/path_walks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/import/import_world.h"
#include "tools/walk/data_set_walk.h"
#include "tools/walk/model_path.h"

namespace {

using namespace fgimport;

struct WorstFigures {
  double standMissFt = 0, rollOffCentreFt = 0, liftOffPastEndFt = 0,
         jumpFt = 0;  // worst, from 0 as the importer keeps them
  std::size_t paths = 0;
};

// One host, every path in turn.
std::map<std::string, WorstFigures> WalkedInTurn(const schedule::Schedule& schedule) {
  std::map<std::string, WorstFigures> worst;
  walk::WalkHost host;
  for (const schedule::Path& path : schedule.paths) {
    const walk::PathWalk w = walk::WalkModelPath(host, path);
    WorstFigures& f = worst[path.icao];
    ++f.paths;
    f.jumpFt = std::max(f.jumpFt, walk::WorstJumpFt(w));
    if (path.code == 'A' || path.code == 'a') {
      f.standMissFt = std::max(f.standMissFt, walk::StandMissFt(w));
    } else {
      f.rollOffCentreFt = std::max(f.rollOffCentreFt, walk::RollOffCentreFt(w));
      f.liftOffPastEndFt = std::max(f.liftOffPastEndFt, walk::LiftOffPastEndFt(w));
    }
  }
  return worst;
}

TEST(PathWalks, WalksOnThreadsOfTheirOwnGiveTheFiguresOfOneHostWalkingEveryPath) {
  const std::string root = ScratchDir("path_walks");
  import_fixtures::WriteRunwayHubData(root, import_fixtures::RushHourTraffic(40));
  ImportOptions options;
  options.traffic = {root + "/AI/Traffic"};
  options.aptDat = root + "/Airports/apt.dat";
  const ImportResult imported = ImportWorld(options);
  ASSERT_TRUE(imported.usable) << imported.refused << imported.failure;
  ASSERT_GT(imported.schedule.paths.size(), 40u);

  const std::map<std::string, WorstFigures> reference = WalkedInTurn(imported.schedule);
  IssueLog issues;
  // A thread for every path or two, so that the hosts walk side by side even in a small world.
  const std::vector<AirportWalk> walked = WalkImportedPaths(imported.schedule, {}, &issues, 2);
  ASSERT_EQ(walked.size(), reference.size());
  for (const AirportWalk& a : walked) {
    SCOPED_TRACE(a.icao);
    const WorstFigures& f = reference.at(a.icao);
    EXPECT_EQ(a.arrivals + a.departures, f.paths);
    EXPECT_EQ(a.worstStandMissMetres, walk::Metres(f.standMissFt));
    EXPECT_EQ(a.worstRollOffCentreMetres, walk::Metres(f.rollOffCentreFt));
    EXPECT_EQ(a.worstLiftOffPastEndMetres, walk::Metres(f.liftOffPastEndFt));
    EXPECT_EQ(a.worstJumpMetres, walk::Metres(f.jumpFt));
    // The shaped paths all fit, walked either way.
    EXPECT_EQ(a.misfits, 0u);
  }
}

}  // namespace
