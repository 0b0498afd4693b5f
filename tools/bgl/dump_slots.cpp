/*
 * Turns command-line text into a slot request and writes the slot, section index and taxi path
 * dumps. ParseSlotRequest fills the request that RunSlotDump uses twice: to stand the simulated
 * user in the cell and to expand the neighbourhood around it. The three writers share one order:
 * the target folder is tested before the dump routine is called, and afterwards the exit status
 * depends on whether a regular file is found at the expected path.
 */
#include "tools/bgl/dump_slots.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <regex>

#include "data/file_format.h"
#include "diag/clock_text.h"
#include "diag/dumps.h"
#include "host/host_services.h"
#include "motion/angles.h"
#include "plugin/grid_cell.h"
#include "sim/host/sim_host.h"
#include "tools/bgl/commands.h"
#include "tools/bgl/dump_render.h"

using namespace wt;

namespace fs = std::filesystem;

namespace bgl_cli {
namespace {

constexpr int kWritten = kExitDone;
constexpr int kNotWritten = kExitFailure;
constexpr int kColumns = kGridColumns;
constexpr int kRows = kGridRows;

bool ParseTime(const std::string& text, int32_t& seconds) {
  const auto parsed = ParseClockText(text, 23);  // a time of day
  if (!parsed) return false;
  seconds = static_cast<int32_t>(*parsed);
  return true;
}

// Two numbers separated by a comma, nothing else.
bool ParsePair(const std::string& text, double& first, double& second) {
  // Digits must follow a decimal point, so ".5" matches and "5." does not, and exponents are
  // refused. Being static, the pattern is compiled on the first call only.
  static const std::regex pattern(R"(\s*([-+]?[0-9]*\.?[0-9]+)\s*,\s*([-+]?[0-9]*\.?[0-9]+)\s*)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  first = std::stod(match[1]);
  second = std::stod(match[2]);
  return true;
}

bool ParseCell(const std::string& text, SlotDumpRequest& request) {
  double column = 0;
  double row = 0;
  if (!ParsePair(text, column, row)) return false;
  // "12.0,7" passes as a whole cell and "12.5,7" does not. The range is tested on the doubles,
  // before the casts, because converting an out-of-range double to uint16_t is undefined.
  if (column != std::floor(column) || row != std::floor(row)) return false;
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return false;
  request.column = static_cast<uint16_t>(column);
  request.row = static_cast<uint16_t>(row);
  return true;
}

bool ParsePosition(const std::string& text, SlotDumpRequest& request) {
  double latitude = 0;
  double longitude = 0;
  if (!ParsePair(text, latitude, longitude)) return false;
  if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) return false;
  const GridCell cell =
      CellOfLatLon(LatLon{latitude * angles::kDegreesToRadians, longitude * angles::kDegreesToRadians});
  request.column = cell.column;
  request.row = cell.row;
  return true;
}

// The centre of a cell in degrees, where the simulated user stands.
sim::UserAircraft UserInCell(uint16_t column, uint16_t row) {
  sim::UserAircraft user;
  // Columns count eastward from 180 west and rows southward from the north pole; the half steps to
  // the middle of the cell. With 384 columns and 256 rows, cell 192,128 gives longitude 0.46875
  // and latitude -0.3515625.
  user.longitudeDeg = -180.0 + (column + 0.5) * 360.0 / kColumns;
  user.latitudeDeg = 90.0 - (row + 0.5) * 180.0 / kRows;
  return user;
}

void ReportProblem(const FileLoad& load) {
  const std::string problem = DescribeLoadProblem(load);
  if (!problem.empty()) std::cerr << "wendrel-bgl dump: " << problem << "\n";
}

// A dump goes into a folder that is there; none is ever made.
bool FolderExists(const fs::path& folder) {
  // The error_code overloads turn a failed lookup into false instead of throwing.
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  std::cerr << "wendrel-bgl dump: " << folder.string() << ": "
            << (fs::exists(folder, error) ? "is not a folder" : "no such folder") << "\n";
  return false;
}

bool WroteFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

bool ParseSlotRequest(const std::string& cell, const std::string& position, const std::string& time,
                      SlotDumpRequest& request, std::string& error) {
  // Equal emptiness means both were given or neither, so past this test exactly one of the two
  // parsers runs. A later failure can leave the request partly filled.
  if (cell.empty() == position.empty()) {
    error = "give the neighbourhood with either --cell COL,ROW or --position LAT,LON";
    return false;
  }
  if (!cell.empty() && !ParseCell(cell, request)) {
    error = "--cell \"" + cell + "\" is not COL,ROW with COL 0..383 and ROW 0..255";
    return false;
  }
  if (!position.empty() && !ParsePosition(position, request)) {
    error = "--position \"" + position + "\" is not LAT,LON in degrees (-90..90, -180..180)";
    return false;
  }
  if (time.empty() || !ParseTime(time, request.secondsOfDay)) {
    error = "--time \"" + time + "\" is not a time of day HH:MM or HH:MM:SS";
    return false;
  }
  return true;
}

int RunSlotDump(const std::string& rootDir, const std::string& outDir, const SlotDumpRequest& request) {
  // An empty outDir stands for the current folder, spelled "." because an empty path is not a
  // directory. Testing it first avoids loading the data set for nothing.
  if (!FolderExists(outDir.empty() ? fs::path(".") : fs::path(outDir))) return kNotWritten;
  sim::SimConfig config;
  config.user = UserInCell(request.column, request.row);
  config.startSecondsOfDay = request.secondsOfDay;
  sim::SimHost simHost(config);  // outlives the manager, which destroys its objects through it

  auto services = std::make_unique<HostServices>();
  // The reference is taken while services still owns the object: the pointer is empty after the
  // move below, yet Install has to reach the object.
  HostServices& host = *services;
  DataSetLoad set = LoadDataSet(rootDir, std::move(services));
  ReportProblem(set.traffic);
  ReportProblem(set.taxi);
  // Problems in either file are reported, but only a traffic file that was not opened ends the run
  // here.
  if (set.traffic.report.status == kLoadNotOpened) {
    std::cerr << "wendrel-bgl dump: no data set under " << (rootDir.empty() ? "." : rootDir)
              << ": nothing written\n";
    return kNotWritten;
  }

  // The host table goes in and the frame begins before the manager expands and places. The dump
  // comes last, so it and the count below see the slots as PlaceSlots left them.
  host.Install(simHost.Table(), simHost.ReferenceNumber());
  simHost.BeginFrame(1);
  TrafficManager& manager = *set.manager;
  manager.ExpandNeighbourhood(request.column, request.row);
  manager.PlaceSlots();
  DumpSlotTable(manager.slots, request.column, request.row, outDir);

  const std::string path = DataFilePath(outDir, kSlotDumpFile);
  if (!WroteFile(path)) {
    std::cerr << "wendrel-bgl dump: " << path << ": cannot be written\n";
    return kNotWritten;
  }
  int placed = 0;
  for (const TrafficSlot& slot : manager.slots) placed += slot.hostBlock != nullptr ? 1 : 0;
  std::cout << "appended " << manager.slots.size() << " slots (" << placed
            << " with an aircraft) of the cell " << request.column << "," << request.row
            << " neighbourhood at " << ClockText(static_cast<uint32_t>(request.secondsOfDay)) << " to "
            << path << "\n";
  return kWritten;
}

int WriteSectionIndexDump(const FileLoad& traffic, const std::string& outDir) {
  if (!traffic.report.indexRead) {
    std::cerr << "wendrel-bgl dump: " << traffic.path << ": no section index could be read\n";
    return kNotWritten;
  }
  const std::string path = DataFilePath(outDir, kSectionIndexDumpFile);
  // The folder is taken from the file's own path, so the subfolder the index goes into has to
  // exist, not just outDir.
  if (!FolderExists(fs::path(path).parent_path())) return kNotWritten;
  DumpSectionIndex(traffic.report.index, outDir);
  if (!WroteFile(path)) {
    std::cerr << "wendrel-bgl dump: " << path << ": cannot be written\n";
    return kNotWritten;
  }
  std::cout << "wrote the section index of " << traffic.path << " to " << path << "\n";
  return kWritten;
}

int WriteTaxiPathDump(const TrafficLists& lists, const std::string& outDir) {
  if (!FolderExists(outDir.empty() ? fs::path(".") : fs::path(outDir))) return kNotWritten;
  DumpTaxiPaths(lists.taxiPaths, outDir);
  const std::string path = DataFilePath(outDir, kTaxiPathDumpFile);
  if (!WroteFile(path)) {
    std::cerr << "wendrel-bgl dump: " << path << ": cannot be written\n";
    return kNotWritten;
  }
  std::cout << "appended " << lists.taxiPaths.size() << " taxi paths to " << path << "\n";
  return kWritten;
}

}  // namespace bgl_cli
