#pragma once

// Stands for the aircraft that visit an airport: each visit (from touching
// the stand after landing until leaving it at the next departure, on the
// 24-hour clock) gets a stand that no other visit holds at any moment of it,
// and that fits the aircraft: big enough where the data gives sizes, of its
// kind (no airliner on a general-aviation or military stand), preferring the
// airline's own stands and then the smallest that fits. Stands are set closer
// together than the aircraft on them are wide in some ground networks: two
// visits at once on stands less apart than the radii of their two aircraft
// added conflict as two visits on one stand do. When none is free a remote
// stand is laid out beside the runway and the airport counts as short of
// stands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/import/airport_ground.h"

namespace fgimport {

struct StandNeed {
  double radiusMetres = 0;  // half the wingspan; 0 when unknown
  bool heavy = false;
  std::string engine;      // "jets", "turboprops" or "props": the ramp-start classes
  std::string flightType;  // gate, cargo, ga
  std::string airline;
};

struct Visit {
  int64_t from = 0;   // seconds, any day: taken modulo 24 hours
  int64_t until = 0;  // after `from`, less than 24 hours later
  StandNeed need;
};

struct StandResult {
  std::vector<int> standOfVisit;  // index into the airport's stands
  int generated = 0;              // remote stands laid out
  int peak = 0;                   // most visits on the ground at once
  // Pairs of the airport's real stands closer than the largest aircraft each
  // takes (their radii) added: never in use at the same moment.
  int overlappingPairs = 0;
  // Of two aircraft standing at once on stands within reach of the day's two
  // largest aircraft: the least distance between them (-1 when no two are),
  // and the least between their wingtips (their circles; never below 0 but
  // where the stand in use was the last remote one tried).
  double closestApartMetres = -1;
  std::optional<double> leastWingtipsMetres;
};

bool StandFits(const Stand& stand, const StandNeed& need);

// How little a fitting stand is wanted for a visit (lower first): the
// airline's own stands, then cargo stands for cargo flights, then the
// smallest that fits, generated stands last.
double StandScore(const Stand& stand, const StandNeed& need);

// How wide an aircraft counts on a stand: half its wingspan, or where the
// data gives none the largest aircraft the stand takes. Its own size, not
// the stand's: a stand's radius says what fits on it, and ground networks
// give stands for wide-bodies (54 m) 27 m apart, where two narrow-bodies
// stand clear of each other; by the stands' radii each visit would keep
// every stand within 108 m empty.
double RadiusOn(const Stand& stand, const StandNeed& need);

// Whether two aircraft of these radii stand clear of each other on two stands
// this far apart (their circles may touch but not overlap).
bool StandClear(double apartMetres, double radiusA, double radiusB);

// Pairs of real stands (the first `ground.realStands`) closer than their radii added.
int OverlappingStandPairs(const AirportGround& ground);

// Assigns stands; may add generated stands to `ground`.
StandResult AssignStands(AirportGround* ground, const std::vector<Visit>& visits);

// Whether two visits share a moment on the 24-hour clock.
bool VisitsOverlap(const Visit& a, const Visit& b);

}  // namespace fgimport
