#include "tools/bgl/dump_slots.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <regex>

#include "diag/dumps.h"
#include "host/host_services.h"
#include "plugin/grid_cell.h"
#include "sim/host/sim_host.h"
#include "tools/bgl/dump_render.h"

namespace fs = std::filesystem;

namespace bgl_cli {
namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 2;
constexpr int kColumns = 384;
constexpr int kRows = 256;

bool ParseTime(const std::string& text, int32_t& seconds) {
  static const std::regex pattern(R"((\d{1,2}):(\d{2})(?::(\d{2}))?)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  const int hours = std::stoi(match[1]);
  const int minutes = std::stoi(match[2]);
  const int secs = match[3].matched ? std::stoi(match[3]) : 0;
  if (hours > 23 || minutes > 59 || secs > 59) return false;
  seconds = hours * 3600 + minutes * 60 + secs;
  return true;
}

// Two numbers separated by a comma, nothing else.
bool ParsePair(const std::string& text, double& first, double& second) {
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
  // The host's form: arc-seconds, longitude counted eastward in 0..1296000.
  const GeoPosition position{latitude * 3600.0, std::fmod(longitude * 3600.0 + 1296000.0, 1296000.0), 0.0};
  CellOfPosition(position, &request.row, &request.column);
  if (request.column >= kColumns) request.column = kColumns - 1;  // 180 degrees east
  if (request.row >= kRows) request.row = kRows - 1;              // the South Pole
  return true;
}

// The centre of a cell in degrees, where the simulated user stands.
sim::UserAircraft UserInCell(uint16_t column, uint16_t row) {
  sim::UserAircraft user;
  user.longitudeDeg = -180.0 + (column + 0.5) * 360.0 / kColumns;
  user.latitudeDeg = 90.0 - (row + 0.5) * 180.0 / kRows;
  return user;
}

void ReportProblem(const FileLoad& load) {
  const std::string problem = DescribeLoadProblem(load);
  if (!problem.empty()) std::cerr << "wendrel-bgl dump: " << problem << "\n";
}

// The tool makes the folder a dump goes into; the dump routines themselves
// write nothing when it is missing.
bool PrepareFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (fs::is_directory(folder, error)) return true;
  std::cerr << "wendrel-bgl dump: " << folder.string() << ": cannot be made into a folder for the dump\n";
  return false;
}

bool WroteFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

bool ParseSlotRequest(const std::string& cell, const std::string& position, const std::string& time,
                      SlotDumpRequest& request, std::string& error) {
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
  if (!PrepareFolder(outDir.empty() ? fs::path(".") : fs::path(outDir))) return kNotWritten;
  sim::SimConfig config;
  config.user = UserInCell(request.column, request.row);
  config.startSecondsOfDay = request.secondsOfDay;
  sim::SimHost simHost(config);  // outlives the manager, which destroys its objects through it

  auto services = std::make_unique<HostServices>();
  HostServices& host = *services;
  DataSetLoad set = LoadDataSet(rootDir, std::move(services));
  ReportProblem(set.traffic);
  ReportProblem(set.taxi);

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
  if (!PrepareFolder(fs::path(path).parent_path())) return kNotWritten;
  DumpSectionIndex(traffic.report.index, outDir);
  if (!WroteFile(path)) {
    std::cerr << "wendrel-bgl dump: " << path << ": cannot be written\n";
    return kNotWritten;
  }
  std::cout << "wrote the section index of " << traffic.path << " to " << path << "\n";
  return kWritten;
}

int WriteTaxiPathDump(const TrafficLists& lists, const std::string& outDir) {
  if (!PrepareFolder(outDir.empty() ? fs::path(".") : fs::path(outDir))) return kNotWritten;
  DumpTaxiPaths(lists.taxiPaths, outDir);
  const std::string path = DataFilePath(outDir, kTaxiPathDumpFile);
  if (!WroteFile(path)) {
    std::cerr << "wendrel-bgl dump: " << path << ": cannot be written\n";
    return kNotWritten;
  }
  int count = 0;
  for (const TaxiPath* p = lists.taxiPaths; p != nullptr; p = p->next) ++count;
  std::cout << "appended " << count << " taxi paths to " << path << "\n";
  return kWritten;
}

}  // namespace bgl_cli
