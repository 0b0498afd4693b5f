#pragma once

// The lint of a data set: what the plug-in will do with the data that a
// traffic designer would not expect, one finding per record concerned.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/bgl/dump_loading.h"

namespace bgl_cli {

struct Finding {
  std::string code;    // short name of the kind of finding, e.g. "unknown-aircraft"
  std::string file;    // "traffic.bgl" or "taxipark.bgl"
  std::string record;  // the record concerned, e.g. "flight plan 12 \"D-ABCD\" leg 1"
  std::string problem;
  std::string effect;  // what the user sees in the simulator
};

// "traffic.bgl: <record>: <problem>; in the simulator: <effect> [<code>]"
std::string FindingLine(const Finding& finding);

struct CheckOptions {
  bool progress = false;  // a progress line on standard error (for a terminal)
  // The model titles the simulator has (`check --models`, the list wendrel-sim
  // --models reads): aircraft with any other title are findings.
  std::optional<std::set<std::string>> knownTitles;
};

// Every finding over the loaded data set, in the order: file problems,
// record sizes, airports, aircraft, flight plans with their legs, cell
// schedules, overlapping windows. Record sizes are taken from the files
// themselves, read again from the set's paths. The time grows with the size
// of the data set, not with its square: every lookup the plug-in makes by
// walking a list starts at the first match, found through an index.
std::vector<Finding> CheckDataSet(const DataSetLoad& set, const CheckOptions& options = {});

// The same, each finding handed to sink as it is found, in the same order.
using FindingSink = std::function<void(Finding&&)>;
void CheckDataSet(const DataSetLoad& set, const CheckOptions& options, const FindingSink& sink);

}  // namespace bgl_cli
