#pragma once

// The imported taxi paths walked as the plug-in walks them: its own ground
// sequences over the simulated host, at 60 frames a second and at 1 s steps,
// and its placement after a rebuild at every second of each taxi. The figures
// per airport go into the report; a path the walk does not bring onto its
// stand (arrivals, 1 m) or onto the centre line at the start of its take-off
// roll (3 m) is reported as `walk-misfit` with its airport and stand.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/bgl/schedule_model.h"
#include "tools/import/import_issues.h"

namespace fgimport {

// What the walk found at one airport (metres).
struct AirportWalk {
  std::string icao;
  std::size_t arrivals = 0, departures = 0;  // paths walked
  double medianStandMissMetres = 0, worstStandMissMetres = 0;
  double worstRollOffCentreMetres = 0;
  double worstLiftOffPastEndMetres = 0;  // past the end of the roll as written (below 0: before it)
  double worstJumpMetres = 0;            // a rebuild's placement against the walk
  std::size_t jumpsOver30m = 0;          // paths whose worst rebuild jump exceeds 30 m
  std::size_t misfits = 0;
};

// A thread of its own is worth starting for this many paths (about a quarter
// of a second of walking); fewer are walked on the calling thread. Starting
// 15 threads for the few paths of a small import made the importer's fuzz
// target 9 times slower (76 runs in 20 s against 687).
inline constexpr std::size_t kPathsPerWalkThread = 64;

// Walks every path of the schedule (one walk per path, whatever its flight
// numbers), on the CPUs the process may use; `stands` names the stand of each
// path (same order), for the report. Misfits are added to `issues`. The
// figures are the same however many threads walk.
std::vector<AirportWalk> WalkImportedPaths(const schedule::Schedule& schedule,
                                           const std::vector<std::string>& stands, IssueLog* issues,
                                           std::size_t pathsPerThread = kPathsPerWalkThread);

}  // namespace fgimport
