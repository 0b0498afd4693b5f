#pragma once

// The taxi path record the compiler writes for a path of the schedule: the
// reference point and node end points in the file's arc-seconds, and each
// node's heading and length as given or worked out from its two points
// (path_segment.h). One record is written per flight number the path serves.

#include <string>

#include "tools/bgl/schedule_model.h"
#include "tools/bgl_writer/bgl_writer.h"

namespace schedule {

// The record of `path` filed under the airport code `icao` (the airport's own
// spelling); its flight number is left 0 for the caller to set.
bgl::TaxiPath BuildTaxiPathRecord(const Path& path, const std::string& icao);

}  // namespace schedule
