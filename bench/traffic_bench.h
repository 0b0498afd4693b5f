#pragma once

// The rebuild and the per-frame update, in this process, with the bare host.

#include <vector>

#include "bench/results.h"
#include "bench/worlds.h"

namespace bench {

// A rebuild at the dense hub at 12:00: the plug-in's own, the linear walks
// (the reference) and the floor with everything found in advance, rounds of
// each interleaved; and how the plug-in's rebuild varies over the worlds.
void MeasureRebuild(const std::vector<World>& worlds, int rounds, std::vector<Result>& results);

// frames seconds of the per-frame update at the hub after a rebuild at 12:00,
// against a loop replaying the host calls those frames made.
void MeasureFrame(const World& world, int frames, int rounds, std::vector<Result>& results);

}  // namespace bench
