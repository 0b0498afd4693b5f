#pragma once

// `wendrel-bgl check --walk`: the plug-in's own walk over every taxi path of
// the data set it ever takes (tools/walk), with a finding for each path whose
// walk misses its stand, whose rebuild placement jumps, or whose take-off
// roll begins off the centre line, and the worst figures per airport.

#include <string>
#include <vector>

#include "tools/bgl/check_findings.h"
#include "tools/bgl/dump_loading.h"
#include "tools/walk/data_set_walk.h"

namespace bgl_cli {

using walk::WalkLimits;

// The walk of a data set: every path it walked, and the figures per airport
// (which point into `walked`).
struct DataSetWalk {
  std::vector<walk::WalkedPath> walked;
  std::vector<walk::AirportFigures> airports;
};

// Walks the loaded set's taxi paths (a progress line on standard error when
// `progress`) and hands each finding to sink, in file order of the paths.
DataSetWalk CheckWalk(const DataSetLoad& set, const WalkLimits& limits, bool progress,
                      const FindingSink& sink);

// "walk EHAM: 120 arrival paths, stop from the stand median 7.9 m, worst ..."
std::string AirportFiguresLine(const walk::AirportFigures& airport);

}  // namespace bgl_cli
