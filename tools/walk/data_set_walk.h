#pragma once

// The walk over every taxi path of a loaded data set that the plug-in ever
// takes (the first one filed for its airport, flight number and direction),
// each distinct path walked once with the flight numbers filed with it, and
// the worst figures per airport.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "data/record_lookup.h"
#include "data/records.h"
#include "tools/walk/path_walk.h"

namespace walk {

// One path of an airport and code, walked once for every flight number filed with it.
struct WalkedPath {
  const TaxiPath* path = nullptr;       // the first record of it, in file order
  std::vector<uint16_t> flightNumbers;  // in file order
  PathWalk walk;
};

// The worse of the two frame steps, per figure (feet; 0 when not measured).
double StandMissFt(const PathWalk& walk);       // distance from the stand
double WorstJumpFt(const PathWalk& walk);       // largest rebuild jump
double RollOffCentreFt(const PathWalk& walk);   // |distance off the roll node's line|
double LiftOffPastEndFt(const PathWalk& walk);  // along past the roll node's end (below 0 before it)
bool Ended(const PathWalk& walk);               // both walks used the path up

// What a path must meet for the plug-in's walk (metres).
struct WalkLimits {
  double standMissMetres = 1.0;      // from the stand where an arrival stops
  double jumpMetres = 5.0;           // between the walk and a rebuild's placement
  double rollOffCentreMetres = 3.0;  // off the roll node's line where the roll begins
};

// The limits a walked path misses, each at the worse of the two frame steps.
struct LimitsMissed {
  bool unended = false;  // the walk never used the path up (the others are then not judged)
  bool standMiss = false;
  bool rebuildJump = false;
  bool rollOffCentre = false;
  bool Any() const { return unended || standMiss || rebuildJump || rollOffCentre; }
};
LimitsMissed MissedLimits(const PathWalk& walk, const WalkLimits& limits);

// What the walk found at one airport, over its walked paths.
struct AirportFigures {
  std::string icao;
  std::size_t arrivals = 0, departures = 0;  // distinct paths walked
  std::vector<double> standMissFt;           // each arrival's, sorted
  double worstJumpFt = 0.0;
  std::size_t jumpsOver30m = 0;  // paths whose worst rebuild jump exceeds 30 m
  double worstRollOffCentreFt = 0.0;
  std::size_t rolls = 0;  // departures with a take-off roll node
  double worstLiftOffPastEndFt = 0.0;
  const WalkedPath* worstStand = nullptr;  // the paths of the worst figures; null without any
  const WalkedPath* worstJump = nullptr;
  const WalkedPath* worstRoll = nullptr;

  double MedianStandMissFt() const;
};

// Walks the set's paths (a progress callback gets the paths done and the
// total, now and then). The results point into `paths`.
std::vector<WalkedPath> WalkPaths(WalkHost& host, std::span<const TaxiPath> paths, const TaxiPathSet& set,
                                  const std::function<void(std::size_t, std::size_t)>& progress = {});

// The figures per airport, in the order the airports first appear.
std::vector<AirportFigures> FiguresByAirport(const std::vector<WalkedPath>& walked);

// The airport code of a path as text (at most four characters).
std::string PathIcao(const TaxiPath& path);

}  // namespace walk
