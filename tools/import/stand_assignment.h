#pragma once

// Stands for the aircraft that visit an airport: each visit (from touching
// the stand after landing until leaving it at the next departure, on the
// 24-hour clock) gets a stand that no other visit holds at any moment of it,
// and that fits the aircraft: big enough where the data gives sizes, of its
// kind (no airliner on a general-aviation or military stand), preferring the
// airline's own stands and then the smallest that fits. When none is free a
// remote stand is laid out beside the runway and the airport counts as short
// of stands.

#include <cstdint>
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
};

bool StandFits(const Stand& stand, const StandNeed& need);

// Assigns stands; may add generated stands to `ground`.
StandResult AssignStands(AirportGround* ground, const std::vector<Visit>& visits);

// Whether two visits share a moment on the 24-hour clock.
bool VisitsOverlap(const Visit& a, const Visit& b);

}  // namespace fgimport
