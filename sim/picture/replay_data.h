#pragma once

// The run as the replay page reads it: a JSON object, small enough for a
// day-long run at a hub, from which the page rebuilds every moment.

#include <string>

#include "sim/picture/picture_data.h"
#include "sim/picture/run_record.h"

namespace sim {

// Each aircraft's keyframes go into "k" as 7 whole numbers each:
//   frames since the previous keyframe, latitude and longitude in 1e-5 degrees
//   as differences from the previous keyframe, altitude in feet, heading in
//   tenths of a degree, speed in knots, and phase + 8 x how the point begins a piece
//   (0 it goes on, 1 it appears, 2 re-placed by the plug-in, 3 re-placed at a rebuild).
std::string ReplayRunJson(const RunRecord& run, const PictureData& data);

// The replay page around that JSON. Nothing in it is fetched from elsewhere.
std::string ReplayPage(const std::string& runJson);

}  // namespace sim
