#pragma once

// The data sets the benchmark measures, written by scripts/bench.sh with
// gen_schedule.py: a background of N plans and the dense hub, its plans
// after (hub last) or before (hub first) the background's.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct World {
  std::string name;    // "bg100000-hub-last"
  std::string root;    // holds database/traffic.bgl and taxipark.bgl
  std::string source;  // the text schedule it was compiled from
  int background = 0;  // background plans
  bool hubFirst = false;
  uint64_t fileBytes = 0;  // both files together
};

// The worlds under dir, by background size and then hub last before hub first.
std::vector<World> FindWorlds(const std::string& dir);

// "1k", "10k", "300k".
std::string PlansText(int plans);

}  // namespace bench
