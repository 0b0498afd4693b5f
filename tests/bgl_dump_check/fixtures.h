#pragma once

// Small data sets for the dump and check tests, built with the writer.

#include <string>

#include "tools/bgl_writer/bgl_writer.h"

namespace fixtures {

// Two airports, one aircraft, one round trip of two legs, one cell entry
// inside its first leg, and an arrival and a departure taxi path for every
// airport and flight number the legs use: nothing to find.
bgl::TrafficFile CleanTraffic();
bgl::TaxiFile CleanTaxi();

// The clean set plus one record for each kind of finding.
bgl::TrafficFile TrafficWithFindings();
bgl::TaxiFile TaxiWithFindings();

// Cell of the clean set's entry and the time of day inside its first leg.
inline constexpr int kCleanColumn = 191;
inline constexpr int kCleanRow = 54;

// Writes the data sets the command-line tests use under dir:
// clean/, findings/, truncated/ (traffic.bgl cut short inside its cell
// schedules), missing/ (an empty database folder) and directory/ (folders
// named traffic.bgl and taxipark.bgl).
void WriteCommandLineFixtures(const std::string& dir);

}  // namespace fixtures
