#pragma once

// From a checked text schedule to the records of the two data files.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/bgl/schedule_cells.h"
#include "tools/bgl/schedule_text.h"
#include "tools/bgl_writer/bgl_writer.h"

namespace schedule {

struct CompiledData {
  bgl::TrafficFile traffic;
  bgl::TaxiFile taxi;
  std::size_t windowCount = 0;
  int droppedWindows = 0;  // windows of very short legs that no packed start selects
};

// Called now and then with the plans done so far and the total.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// The schedule must have passed ValidateSchedule.
CompiledData BuildDataFiles(const Schedule& schedule, const Progress& progress = {});

// Reads, checks and builds a schedule file. Returns false with the errors
// (file:line: reason) when anything is wrong; nothing is built then.
bool CompileScheduleFile(const std::string& path, CompiledData* data, std::vector<Error>* errors,
                         const Progress& progress = {});

// Taxi path coordinates in the file: arc-seconds, longitudes 0..1296000 as the host reports them.
double PathLatitudeArcSeconds(double degrees);
double PathLongitudeArcSeconds(double degrees);

}  // namespace schedule
