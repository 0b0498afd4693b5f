#pragma once

// Altitude over time of the aircraft that fly an approach during the run.

#include <ostream>

#include "sim/picture/label_layout.h"
#include "sim/picture/run_record.h"

namespace sim {

// Draws the chart into area (the plot box; axis labels go outside it). A run in
// which no aircraft flies an approach gets a note saying so instead of lines.
void DrawAltitudeChart(std::ostream& svg, const RunRecord& run, const Box& area);

// The first and last clock of a run with its length: "12:00:00–12:59:59 (1 h)".
std::string TimeRangeText(const RunRecord& run);

}  // namespace sim
