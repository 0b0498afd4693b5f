#pragma once

// The plug-in at a real hub: the user standing at an airport of a data set
// imported from FlightGear's whole world, the bare host's clock running one
// second a frame, every frame timed. How often the data makes the plug-in
// rebuild, what each rebuild costs, the frames after the rebuilds, and the
// objects a day creates.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/results.h"

namespace bench {

// When an aircraft came into view in the user's block: placed by a rebuild
// while the rebuild before had not placed its plan.
struct Appearance {
  uint32_t planId = 0;
  int32_t second = 0;    // seconds of the day
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  double insideNm = 0;   // from the block's nearest edge, nautical miles, positive inside
};

struct HubRun {
  int frames = 0;
  int rebuilds = 0;
  uint64_t created = 0;
  // Thread CPU time, milliseconds, but for rebuildWallMs.
  std::vector<double> rebuildMs;       // the rebuild's share of each rebuild frame
  std::vector<double> rebuildWallMs;   // the same on the wall clock
  std::vector<double> afterRebuildMs;  // the per-frame update right after each rebuild
  std::vector<double> frameMs;         // every whole frame
  std::vector<Appearance> appearances;
};

// Loads root's data set, stands the user at the airport icao and runs
// seconds frames of one second from startSecond (seconds of the day).
// Throws std::runtime_error when the data set has no such airport.
HubRun RunAtHub(const std::string& root, const std::string& icao, int32_t startSecond, int32_t seconds);

// The figures of the three hubs of root: an hour from 12:00 (rounds runs;
// rebuilds and frames), and a whole day from 00:00 (objects created).
// Nothing when root has no data set, with a line that says so.
void MeasureHubs(const std::string& root, int rounds, std::vector<Result>& results);

// Writes every appearance of a day at each hub to dir/ICAO.csv (plan,
// second, latitude, longitude, nm inside the block).
void WriteAppearances(const std::string& root, const std::string& dir);

}  // namespace bench
