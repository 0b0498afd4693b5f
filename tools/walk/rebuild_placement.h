#pragma once

// Where the plug-in puts an aircraft on a taxi path when its slot table is
// rebuilt part-way through the taxi: the start of the sequence late, at each
// whole second of the ground clock, as the per-frame update starts it after a
// rebuild (a fresh record, the sequence clock at the lateness).

#include <cstdint>
#include <vector>

#include "data/records.h"
#include "host/host_types.h"
#include "motion/ground_sequence.h"
#include "tools/walk/walk_host.h"

namespace walk {

using namespace wt;

// The positions a late start sends for ground-clock seconds 0 to lastSecond:
// on the path, on a stand it reached, or (a departure past its taxi time) on
// the climb-out.
std::vector<GeoPosition> RebuildPlacements(const WalkHost& host, const TaxiPath& path, SequenceKind kind,
                                           uint32_t lastSecond);

}  // namespace walk
