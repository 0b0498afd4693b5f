#pragma once

// A path of the compiler's schedule model (one the importer has not written
// yet) as the plug-in will hold it: the record the compiler writes for it,
// read back by the plug-in's own taxi path reader.

#include <memory>
#include <string>

#include "data/records.h"
#include "data/traffic_lists.h"
#include "tools/bgl/schedule_model.h"
#include "tools/walk/path_walk.h"

namespace walk {

class ModelPath {
 public:
  // The record of `path` under the airport code `icao` (as the compiler files
  // it: the airport's own spelling) and its first flight number (0 when it
  // has none), written and loaded. Throws std::runtime_error when the reader
  // refuses the record.
  ModelPath(const schedule::Path& path, const std::string& icao);
  // Under the code the path names.
  explicit ModelPath(const schedule::Path& path) : ModelPath(path, path.icao) {}

  const TaxiPath& Path() const { return lists_->taxiPaths.front(); }

 private:
  std::unique_ptr<TrafficLists> lists_;
};

// Walks a path of the schedule model (WalkPath on its ModelPath).
PathWalk WalkModelPath(WalkHost& host, const schedule::Path& path);

}  // namespace walk
