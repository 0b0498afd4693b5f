#pragma once

// Pictures of a wendrel-sim run: an SVG map and a self-contained HTML replay,
// both drawn from the run's record and the data set's airports and taxi paths.

#include <string>

#include "sim/picture/picture_data.h"
#include "sim/picture/run_record.h"

namespace sim {

// The documents themselves.
std::string TrafficMapSvg(const RunRecord& run, const PictureData& data);
std::string ReplayHtml(const RunRecord& run, const PictureData& data);

// Each returns false and fills *error when the file cannot be written.
bool WriteTrafficMapSvg(const RunRecord& run, const PictureData& data, const std::string& path,
                        std::string* error);
bool WriteReplayHtml(const RunRecord& run, const PictureData& data, const std::string& path,
                     std::string* error);

}  // namespace sim
