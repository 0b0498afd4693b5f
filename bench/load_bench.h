#pragma once

#include <string>
#include <vector>

#include "bench/results.h"
#include "bench/worlds.h"

namespace bench {

// The plug-in's load of each world (both files, the airport index and the
// lookups) against a plain read of the same bytes into memory, each in a
// fresh process, interleaved, medians of rounds.
void MeasureLoad(const std::vector<World>& worlds, int rounds, std::vector<Result>& results);

// Where the memory probe and the plug-in it loads are, and how to run them.
struct ProbeSetup {
  std::string label;   // "native 64-bit", "32-bit DLL under Wine"
  std::string probe;   // wendrel-memory-probe(.exe)
  std::string plugin;  // libwendrel_traffic.so or wendrel_traffic.dll
  bool underWine = false;
  std::string winePrefix;
};

// Resident memory of a loaded world (steady, after the load, and at its
// peak) against the size of its files, measured by loading the plug-in in a
// process of its own, less what it takes without data files.
void MeasureMemory(const ProbeSetup& setup, const std::vector<World>& worlds, int rounds,
                   std::vector<Result>& results);

}  // namespace bench
