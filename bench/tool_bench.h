#pragma once

// The programs around the plug-in, run to their end.

#include <string>
#include <vector>

#include "bench/results.h"
#include "bench/worlds.h"

namespace bench {

// wendrel-bgl compile of the 100k and 300k worlds' schedules on 1 and 4 CPUs
// (the affinity of the process; --jobs too when the compiler has it), its
// time and its peak resident memory against the size of what it writes.
void MeasureCompile(const std::string& wendrelBgl, const std::vector<World>& worlds, int rounds,
                    std::vector<Result>& results);

// wendrel-bgl check (text and --json) of the 10k, 100k and 300k worlds: each
// one's time against the next smaller one's scaled by their plans, and the
// 300k check's peak resident memory against the size of its files.
void MeasureCheck(const std::string& wendrelBgl, const std::vector<World>& worlds, int rounds,
                  std::vector<Result>& results);

// wendrel-sim on the example for its simulated hour, without a trace and
// with one, against the same run of another build's wendrel-sim (its own
// plug-in) when baselineBuild is given.
void MeasureSim(const std::string& build, const std::string& baselineBuild, int rounds,
                std::vector<Result>& results);

}  // namespace bench
