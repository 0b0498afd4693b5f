/*
 * Looks at the paths of an import on disk and words the first problem found as a message, or
 * returns an empty string when there is none. The two public functions ask only whether a path
 * exists and whether it is a folder, so what a file holds is not checked here.
 */
#include "tools/import/input_paths.h"

#include <filesystem>

namespace fgimport {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path) { return fs::path(path).make_preferred().string(); }

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as no folder instead of
  // throwing.
  return fs::is_directory(path, ec);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Built while static objects are initialised, so no static initialiser in another file may call
// the functions below.
const std::string kDataFolder = "FlightGear's data folder, the one holding " +
                                Shown(fs::path("AI") / "Traffic") + " and " +
                                Shown(fs::path("Airports") / "apt.dat.gz");

}  // namespace

std::string FgDataProblem(const std::string& fgData, bool trafficGiven, bool aptGiven) {
  const fs::path base(fgData);
  if (!IsFolder(base)) {
    return "--fgdata " + Shown(base) + ": " + (Exists(base) ? "not a folder" : "no such folder") + "; give " +
           kDataFolder;
  }
  if (!trafficGiven && !IsFolder(base / "AI" / "Traffic")) {
    return "--fgdata " + Shown(base) + " has no " + Shown(fs::path("AI") / "Traffic") + " folder; give " +
           kDataFolder + ", or the traffic files themselves";
  }
  const fs::path airports = base / "Airports";
  // Either name will do, packed or unpacked.
  if (!aptGiven && !Exists(airports / "apt.dat.gz") && !Exists(airports / "apt.dat")) {
    return "--fgdata " + Shown(base) + " has no " + Shown(fs::path("Airports") / "apt.dat.gz") + " nor " +
           Shown(fs::path("Airports") / "apt.dat") + "; give the airport file with --apt FILE";
  }
  return "";
}

std::string InputFileProblem(const std::vector<std::string>& traffic, const std::string& aptDat) {
  for (const std::string& item : traffic) {
    if (!Exists(item)) {
      return "no traffic file or folder " + Shown(item) + "; give FlightGear's " +
             Shown(fs::path("AI") / "Traffic") + " folder or files in it";
    }
  }
  if (!Exists(aptDat)) {
    return "no airport file " + Shown(aptDat) +
           "; give apt.dat or apt.dat.gz (FlightGear's data folder holds it in " +
           Shown(fs::path("Airports")) + ")";
  }
  // A folder passes the check above, as it may for traffic, but the airport data must be a file.
  if (IsFolder(aptDat))
    return "the airport file " + Shown(aptDat) + " is a folder; give apt.dat or apt.dat.gz in it";
  return "";
}

}  // namespace fgimport
