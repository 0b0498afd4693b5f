#pragma once

// The importer's options for a FlightGear folder that import_fixtures::WriteFgData
// wrote: its traffic, airport file and ground networks.

#include <string>

#include "tools/import/import_world.h"

namespace import_fixtures {

inline fgimport::ImportOptions FgDataOptions(const std::string& root) {
  fgimport::ImportOptions options;
  options.traffic = {root + "/AI/Traffic"};
  options.aptDat = root + "/Airports/apt.dat";
  options.groundNets = root + "/AI/Airports";
  return options;
}

}  // namespace import_fixtures
