/*
 * Runs a TrafficManager against a BareHost that stands at an airport, one simulated second per
 * frame and as fast as the machine allows, and times the work. HubSession ties host, services and
 * manager together. RunAtHub steps the clock, calls RefreshCheck and then UpdateSlots, and gathers
 * times and appearances in a HubRun. MeasureHubs reduces such runs to figures, while
 * WriteAppearances writes a day's appearances as CSV. The host's state is shared by the whole
 * process, so sessions must follow one another and not overlap.
 */
#include "bench/hub_bench.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "bench/bare_host.h"
#include "bench/child_process.h"
#include "bench/quiet_output.h"
#include "data/airport_index.h"
#include "data/file_format.h"
#include "host/host_services.h"
#include "plugin/grid_cell.h"
#include "plugin/traffic_manager.h"

using namespace wt;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kHubs[] = {"EHAM", "KDFW", "EGLL"};
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kNoon = 12 * 3600;
constexpr double kFrameMs = 1000.0 / 60.0;  // a frame at 60 frames a second
constexpr double kCellDegreesNorth = 180.0 / kGridRows;
constexpr double kCellDegreesEast = 360.0 / kGridColumns;
constexpr double kNmPerDegree = 60.0;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time this thread has used, in milliseconds: what the plug-in's
// own work costs, without the time other processes of a busy machine took
// the CPU away in between (the wall clock's figures are kept too).
double ThreadCpuMs() {
  timespec now{};
  // Work done on other threads is not counted. 2 s and 500000 ns give 2000.5 ms.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The minutes are added with their own sign: -97 and -3 give -97.05.
double Degrees(int32_t whole, float minutes) { return whole + minutes / 60.0; }

// The host position of the airport, as the simulated host stands a user there.
GeoPosition AirportPosition(const AirportRecord& airport) {
  const double lat = Degrees(airport.latDegrees, airport.latMinutes) * 3600.0;
  double lon = Degrees(airport.lonDegrees, airport.lonMinutes) * 3600.0;
  // Western longitudes are moved up by a full turn, as the host's longitudes are not negative:
  // -97.05 degrees is -349380 arc-seconds before the turn is added. NoteAppearances undoes this.
  if (lon < 0) lon += kArcSecondsPerTurn;
  return GeoPosition{lat, lon, 0.0};
}

// How far a point lies inside the 3 x 3 cells around column and row, from
// their nearest edge; negative outside.
double InsideBlockNm(double latDeg, double lonDeg, uint16_t column, uint16_t row) {
  // Rows count southward from 90 degrees and columns eastward from -180. The block runs from the
  // top of row - 1 to the bottom of row + 1, which is the top of row + 2. The arithmetic is done
  // in int, so row 0 gives -1 and does not wrap.
  const double north = 90.0 - (row - 1) * kCellDegreesNorth;
  const double south = 90.0 - (row + 2) * kCellDegreesNorth;
  const double west = -180.0 + (column - 1) * kCellDegreesEast;
  const double east = -180.0 + (column + 2) * kCellDegreesEast;
  // A degree of longitude shrinks towards the poles: at 60 degrees north it is 30 nautical miles,
  // not 60.
  const double eastNm = kNmPerDegree * std::cos(latDeg * kDegreesToRadians);
  // Outside the block at least one of the four distances is negative, and the minimum picks it.
  return std::min({(north - latDeg) * kNmPerDegree, (latDeg - south) * kNmPerDegree, (lonDeg - west) * eastNm,
                   (east - lonDeg) * eastNm});
}

struct HubSession {
  HubSession(const std::string& root, const std::string& icao) {
    // The services need the host's table before the manager is built, as the manager is
    // constructed with them.
    services.Install(host.Table(), 1);
    {
      const QuietStandardOutput quiet;
      manager = std::make_unique<TrafficManager>(services, root);
    }
    AirportRecord* airport = nullptr;
    // Throwing here skips the destructor's body, but the members already built are still
    // destroyed, the manager first.
    if (FindAirport(icao.c_str(), manager->airportIndex, manager->airportCount, &airport) != kAirportFound ||
        airport == nullptr) {
      throw std::runtime_error(root + " has no airport " + icao);
    }
    // Can only be set now, because the airport is looked up in the index the manager has loaded.
    // The manager's constructor therefore ran with the position reported before.
    host.SetReportedPosition(AirportPosition(*airport));
  }
  ~HubSession() { manager.reset(); }
  HubSession(const HubSession&) = delete;
  HubSession& operator=(const HubSession&) = delete;

  // Declaration order matters: members are destroyed in reverse, so the manager goes while the
  // services and the host it uses still exist.
  BareHost host;
  HostServices services;
  std::unique_ptr<TrafficManager> manager;
};

// The plans the table has placed, and those newly placed noted as appearances.
void NoteAppearances(const TrafficManager& m, int32_t second, std::unordered_set<uint32_t>& placed,
                     std::vector<Appearance>& appearances) {
  std::unordered_set<uint32_t> now;
  for (const TrafficSlot& slot : m.slots) {
    // A slot without a host block is not placed. Where several slots share a plan, only the first
    // placed one counts.
    if (slot.hostBlock == nullptr || !now.insert(slot.planId).second) continue;
    if (placed.count(slot.planId) != 0) continue;
    Appearance a;
    a.planId = slot.planId;
    a.second = second;
    a.latitude = slot.position.latitude / 3600.0;
    a.longitude = slot.position.longitude / 3600.0;
    // Back to the range of -180 to 180 that InsideBlockNm expects: 262.95 becomes -97.05.
    if (a.longitude > 180.0) a.longitude -= 360.0;
    a.insideNm = InsideBlockNm(a.latitude, a.longitude, m.builtCellColumn, m.builtCellRow);
    appearances.push_back(a);
  }
  // Only the plans placed now are remembered, so a plan that leaves and comes back later is noted
  // again.
  placed.swap(now);
}

// Takes the sample at the nearest rank, without interpolating: for 50 samples and a share of 0.99,
// 49.5 rounds up to 50, which is index 49, the largest. The vector is a copy, so sorting leaves
// the caller's order alone.
double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return NAN;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1;
  return samples[std::min(at, samples.size() - 1)];
}

// NAN marks a run without samples, such as one in which no rebuild happened.
double Largest(const std::vector<double>& samples) {
  return samples.empty() ? NAN : *std::max_element(samples.begin(), samples.end());
}

Result Figure(const std::string& name, double value, const std::string& unit, int samples) {
  return Compared("hubs", name, value, unit, "", NAN, NAN, samples);
}

}  // namespace

HubRun RunAtHub(const std::string& root, const std::string& icao, int32_t startSecond, int32_t seconds) {
  HubSession session(root, icao);
  TrafficManager& m = *session.manager;
  // The host's counter runs on from earlier sessions, so only the difference belongs to this run.
  // It is read after the session is built, which leaves out anything created while loading.
  const uint64_t createdBefore = session.host.CreatedObjects();
  HubRun run;
  std::unordered_set<uint32_t> placed;
  for (int32_t k = 0; k < seconds; ++k) {
    // Wraps past midnight: a start at 86000 with k = 500 gives second 100.
    const int32_t second = (startSecond + k) % kSecondsPerDay;
    session.host.SetClock(second);
    // Copied before RefreshCheck, which may change them; the comparison after it is how a rebuild
    // is noticed.
    const int32_t builtTime = m.builtTime;
    const uint16_t builtColumn = m.builtCellColumn;
    const auto frameStart = Clock::now();
    const double cpuStart = ThreadCpuMs();
    m.RefreshCheck();
    const double refreshWallMs = MsSince(frameStart);
    const double cpuRefreshed = ThreadCpuMs();
    // A rebuild counts when the time or the column it was built for has changed.
    const bool rebuilt = m.builtTime != builtTime || m.builtCellColumn != builtColumn;
    m.UpdateSlots();
    const double cpuEnd = ThreadCpuMs();
    // Covers both steps in every frame, with or without a rebuild. The lists below grow only in
    // frames that rebuilt.
    run.frameMs.push_back(cpuEnd - cpuStart);
    if (rebuilt) {
      ++run.rebuilds;
      run.rebuildMs.push_back(cpuRefreshed - cpuStart);
      run.rebuildWallMs.push_back(refreshWallMs);
      run.afterRebuildMs.push_back(cpuEnd - cpuRefreshed);
      // Runs after UpdateSlots, so it sees the slots as the frame leaves them, and after the last
      // clock reading, so its own cost is in no figure.
      NoteAppearances(m, second, placed, run.appearances);
    }
  }
  run.frames = seconds;
  run.created = session.host.CreatedObjects() - createdBefore;
  return run;
}

void MeasureHubs(const std::string& root, int rounds, std::vector<Result>& results) {
  // A missing data set is reported and skipped, not thrown, so that the figures of the other
  // groups are still printed.
  if (!std::filesystem::exists(std::filesystem::path(root) / "database" / "traffic.bgl")) {
    std::fprintf(
        stderr,
        "wendrel-bench: hubs skipped: no data set in %s (scripts/bench.sh imports FlightGear's whole "
        "world there when scripts/import-region.sh has put the data into the cache)\n",
        root.c_str());
    return;
  }
  for (const char* icao : kHubs) {
    std::vector<double> rebuilds, medians, slowest, slowestWall, worstFrames, afterMedian, afterP99,
        afterWorst;
    // The hub's hours take turns with nothing; the first rebuild after the load counts as any other.
    for (int r = 0; r < rounds; ++r) {
      // Every round builds a new session and so loads the data again; no manager is carried over
      // from one round to the next.
      const HubRun hour = RunAtHub(root, icao, kNoon, 3600);
      rebuilds.push_back(hour.rebuilds);
      medians.push_back(Median(hour.rebuildMs));
      slowest.push_back(Largest(hour.rebuildMs));
      slowestWall.push_back(Largest(hour.rebuildWallMs));
      worstFrames.push_back(Largest(hour.frameMs));
      afterMedian.push_back(Median(hour.afterRebuildMs));
      afterP99.push_back(Percentile(hour.afterRebuildMs, 0.99));
      afterWorst.push_back(Largest(hour.afterRebuildMs));
    }
    const std::string hub = icao;
    results.push_back(Figure(hub + ": rebuilds in the hour from 12:00", Median(rebuilds), "", rounds));
    results.push_back(Figure(hub + ": median rebuild", Median(medians), "ms", rounds));
    // The median of each run's maximum: with maxima of 4, 5 and 30 ms the figure is 5, so one
    // disturbed run does not set it.
    results.push_back(
        Figure(hub + ": slowest rebuild (median of the runs' maxima)", Median(slowest), "ms", rounds));
    results.push_back(Figure(hub + ": slowest rebuild on the wall clock", Median(slowestWall), "ms", rounds));
    // A worst frame of 5 ms gives 0.3. The time is the thread's CPU time, not the wall clock's.
    results.push_back(
        Figure(hub + ": worst frame, share of a 16.7 ms frame", Median(worstFrames) / kFrameMs, "", rounds));
    results.push_back(Figure(hub + ": update after a rebuild, median", Median(afterMedian), "ms", rounds));
    results.push_back(Figure(hub + ": update after a rebuild, p99", Median(afterP99), "ms", rounds));
    results.push_back(Figure(hub + ": update after a rebuild, worst", Median(afterWorst), "ms", rounds));
    // Run once for each hub, from midnight and with 86400 frames. Only counts are taken from it,
    // no times.
    const HubRun day = RunAtHub(root, icao, 0, kSecondsPerDay);
    results.push_back(Figure(hub + ": objects created in a day", static_cast<double>(day.created), "", 1));
    results.push_back(Figure(hub + ": rebuilds in a day", day.rebuilds, "", 1));
  }
}

void WriteAppearances(const std::string& root, const std::string& dir) {
  std::filesystem::create_directories(dir);
  for (const char* icao : kHubs) {
    const HubRun day = RunAtHub(root, icao, 0, kSecondsPerDay);
    const std::string path = (std::filesystem::path(dir) / (std::string(icao) + ".csv")).string();
    std::ofstream out(path);
    out << "plan,second,latitude,longitude,inside_nm\n";
    char line[160];
    for (const Appearance& a : day.appearances) {
      std::snprintf(line, sizeof line, "%u,%d,%.5f,%.5f,%.2f\n", a.planId, a.second, a.latitude, a.longitude,
                    a.insideNm);
      out << line;
    }
    // A file that could not be opened leaves the stream failed through all the writes, so this
    // check after the rows finds it.
    if (!out) throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace bench
