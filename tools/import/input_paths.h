#pragma once

// The inputs of an import checked before anything is read: each problem as
// one line that names the path and what to give instead. Paths are shown with
// the platform's separator, as the user types them.

#include <string>
#include <vector>

namespace fgimport {

// FlightGear's data folder (--fgdata): a folder, with AI/Traffic unless the
// traffic is given, and with Airports/apt.dat.gz or apt.dat unless --apt is.
std::string FgDataProblem(const std::string& fgData, bool trafficGiven, bool aptGiven);

// The traffic files or folders and the airport file, each there and of its kind.
std::string InputFileProblem(const std::vector<std::string>& traffic, const std::string& aptDat);

}  // namespace fgimport
