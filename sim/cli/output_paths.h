#pragma once

// Output files checked before a run, so that a long run is not made for a
// file that cannot be written.

#include <string>
#include <vector>

namespace sim {

struct OutputPath {
  std::string what;  // "the trace file", "the map", ...
  std::string path;  // absolute; empty: not asked for
};

// The first problem with the paths: one that names a folder, one whose folder does
// not exist or cannot be written, or two outputs given the same file. Empty when all
// can be written. An existing file is left as it is until the run writes it.
std::string CheckOutputPaths(const std::vector<OutputPath>& outputs);

}  // namespace sim
