// wendrel-soak: days of frames of the plug-in's traffic over the simulated
// host in one process, with the user standing at a busy hub, flying across
// many cells, over both poles and the 180-degree meridian, and resetting the
// clock (back, forward, across midnight), in steps from 0.05 s to 30 s, with
// a share of object creations failing. After every frame the host's faults
// and its live objects are checked against the plug-in's slots; any fault
// ends the run with status 1. Each simulated day prints one line: frames,
// rebuilds, objects created, destroyed and alive, the most slots a rebuild
// filled and the slowest rebuild (wall clock, for a feel of the cost only),
// and memory: resident at the day's end and the day's peak.
//
//   wendrel-soak --root DIR [--days N] [--fail-create R] [--seed S]

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/cli/run_values.h"
#include "sim/host/sim_host.h"
#include "tools/cli_help/plain_help.h"

using namespace wt;

namespace {

constexpr double kDaySeconds = 86400.0;

// One stretch of a simulated day: the user moves from one place to another
// (degrees; the same place for standing), frames `step` seconds apart.
struct Stretch {
  double seconds = 0.0;
  double step = 1.0;
  double fromLat = 0.0, fromLon = 0.0, toLat = 0.0, toLon = 0.0;
  double altitudeFt = 0.0;
  double speedKnots = 0.0;
  // Clock reset at the start of the stretch, seconds of the day; negative: none.
  double clockAt = -1.0;
};

struct Hub {
  double lat = 0.0, lon = 0.0, elevationFt = 0.0;
};

// The longitude eastward of `from` by `east` degrees, in -180..180.
double East(double from, double east) {
  double lon = std::fmod(from + east + 180.0, 360.0);
  if (lon < 0.0) lon += 360.0;
  return lon - 180.0;
}

// A day: mostly standing at the hub in every step size, a clock reset each
// way, and a flight that leaves the hub, crosses 180 degrees, both poles and
// well over twenty cells, and comes back. Day numbers shift the clock resets.
std::vector<Stretch> DayPlan(const Hub& hub, int day) {
  const double h = 3600.0;
  auto stand = [&](double seconds, double step, double clockAt = -1.0) {
    return Stretch{seconds, step, hub.lat, hub.lon, hub.lat, hub.lon, hub.elevationFt, 0.0, clockAt};
  };
  auto fly = [&](double seconds, double step, double fromLat, double fromLon, double toLat, double toLon) {
    return Stretch{seconds, step, fromLat, fromLon, toLat, toLon, 35000.0, 480.0, -1.0};
  };
  const double across = East(hub.lon, 180.0);  // the far side of the globe
  std::vector<Stretch> plan = {
      stand(3 * h, 30.0),
      stand(0.25 * h, 0.05),
      stand(1 * h, 1.0),
      stand(2 * h, 5.0),
      // The clock set back two hours, then on five.
      stand(1 * h, 2.0, 4 * h + day * 600.0),
      stand(1 * h, 30.0, 13 * h + day * 300.0),
      // A flight: north over the pole, down the far side, across 180 degrees,
      // over the south pole, and back up to the hub.
      fly(1 * h, 30.0, hub.lat, hub.lon, 90.0, hub.lon),
      fly(1 * h, 10.0, 90.0, across, 0.0, across),
      fly(0.5 * h, 15.0, 0.0, 179.0, 0.0, 181.0),
      fly(0.5 * h, 15.0, 0.0, -180.0, 0.0, 180.0),
      fly(1 * h, 30.0, 0.0, across, -90.0, across),
      fly(1 * h, 30.0, -90.0, hub.lon, hub.lat, hub.lon),
      // Around midnight: the clock set to just before it, then to just after.
      stand(0.5 * h, 1.0, 23 * h + 50 * 60),
      stand(0.5 * h, 3.0, 30.0),
      stand(1 * h, 0.5),
  };
  double used = 0.0;
  for (const Stretch& s : plan) used += s.seconds;
  plan.push_back(stand(kDaySeconds - used, 20.0));
  return plan;
}

// Memory of this process, KiB: resident now and the peak since the last reset.
struct Memory {
  long residentKiB = 0;
  long peakKiB = 0;
};

Memory ReadMemory() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) memory.residentKiB = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) memory.peakKiB = std::atol(line.c_str() + 6);
  }
  return memory;
}

// The plug-in writes its loading progress to standard output; here it would
// only break up the table, so it goes nowhere while the files load.
template <typename Load>
auto WithoutStandardOutput(Load load) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
  auto result = load();
  std::fflush(stdout);
  if (saved >= 0 && nowhere >= 0) dup2(saved, STDOUT_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (saved >= 0) close(saved);
  return result;
}

// Starts the peak over (Linux: writing 5 to clear_refs resets VmHWM).
void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

int SlotsWithObject(const TrafficManager& manager) {
  int count = 0;
  for (const TrafficSlot& slot : manager.slots) count += slot.hostBlock != nullptr ? 1 : 0;
  return count;
}

struct DayFigures {
  long frames = 0;
  long rebuilds = 0;
  int maxAlive = 0;
  int maxSlots = 0;  // the most slots a rebuild filled
  double slowestRebuildMs = 0.0;
};

bool ReportFaults(const sim::SimHost& host) {
  if (host.Faults().empty()) return false;
  for (const sim::Fault& fault : host.Faults()) {
    std::fprintf(stderr, "wendrel-soak: frame %d at %s: %s: %s\n", fault.frame,
                 sim::FormatClock(fault.clock).c_str(), fault.what.c_str(), fault.detail.c_str());
  }
  return true;
}

struct Options {
  std::string root;
  int days = 7;
  double failCreate = 0.05;
  uint64_t seed = 1;
};

int Run(const Options& o) {
  const auto hubPlace = sim::FindHub(o.root);
  if (!hubPlace) {
    std::fprintf(stderr, "wendrel-soak: no airport could be read under %s\n", o.root.c_str());
    return 2;
  }
  const Hub hub{hubPlace->latitudeDeg, hubPlace->longitudeDeg, hubPlace->elevationFt};

  sim::SimConfig config;
  config.user = sim::UserAircraft{hub.lat, hub.lon, hub.elevationFt, 0.0, 0.0};
  config.startSecondsOfDay = 0;
  config.failCreateRate = o.failCreate;
  config.seed = o.seed;
  config.printFaults = false;
  sim::SimHost host(config);
  HostServices services;
  services.Install(host.Table(), host.ReferenceNumber());
  host.BeginFrame(0);
  auto manager = WithoutStandardOutput([&] { return std::make_unique<TrafficManager>(services, o.root); });
  std::printf(
      "wendrel-soak: %s, hub %s, %zu plans, %zu cell schedules, %d day(s), %.0f%% creations failing\n",
      o.root.c_str(), hubPlace->icao.c_str(), manager->flightPlans.size(), manager->cellSchedules.size(),
      o.days, 100.0 * o.failCreate);
  std::printf("%4s %8s %8s %9s %9s %6s %9s %9s %10s %9s %9s\n", "day", "frames", "rebuilds", "created",
              "destroyed", "alive", "max-alive", "max-slots", "rebuild-ms", "rss-KiB", "peak-KiB");

  int frame = 0;
  int createdBefore = 0, destroyedBefore = 0;
  for (int day = 1; day <= o.days; ++day) {
    ResetPeakMemory();
    DayFigures figures;
    for (const Stretch& stretch : DayPlan(hub, day)) {
      if (stretch.clockAt >= 0.0) host.SetClock(stretch.clockAt);
      const long frames = std::max(1L, std::lround(stretch.seconds / stretch.step));
      for (long k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(frames);
        double lon = stretch.fromLon + (stretch.toLon - stretch.fromLon) * t;
        const double lat = stretch.fromLat + (stretch.toLat - stretch.fromLat) * t;
        if (lon > 180.0) lon -= 360.0;
        const double heading = stretch.toLat >= stretch.fromLat ? 0.0 : 180.0;
        host.PlaceUser(sim::UserAircraft{lat, lon, stretch.altitudeFt, heading, stretch.speedKnots});
        if (frame > 0) host.Advance(stretch.step);
        host.BeginFrame(++frame);
        const int32_t builtTime = manager->builtTime;
        const uint16_t builtColumn = manager->builtCellColumn, builtRow = manager->builtCellRow;
        // The frame tick in its two halves, so that a rebuild is seen: the
        // refresh check sets the built time and cell when it rebuilds (the
        // per-frame update may then lower the time to ask for the next one).
        const auto before = std::chrono::steady_clock::now();
        manager->RefreshCheck();
        if (manager->builtTime != builtTime || manager->builtCellColumn != builtColumn ||
            manager->builtCellRow != builtRow) {
          ++figures.rebuilds;
          const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
          figures.slowestRebuildMs = std::max(figures.slowestRebuildMs, took.count());
          figures.maxSlots = std::max(figures.maxSlots, manager->SlotCount());
        }
        manager->UpdateSlots();
        ++figures.frames;
        figures.maxAlive = std::max(figures.maxAlive, host.LiveCount());
        if (ReportFaults(host)) return 1;
        if (host.LiveCount() != SlotsWithObject(*manager)) {
          std::fprintf(stderr, "wendrel-soak: frame %d: %d objects alive, %d slots holding one\n", frame,
                       host.LiveCount(), SlotsWithObject(*manager));
          return 1;
        }
      }
    }
    const Memory memory = ReadMemory();
    std::printf("%4d %8ld %8ld %9d %9d %6d %9d %9d %10.1f %9ld %9ld\n", day, figures.frames, figures.rebuilds,
                host.CreatedCount() - createdBefore, host.DestroyedCount() - destroyedBefore,
                host.LiveCount(), figures.maxAlive, figures.maxSlots, figures.slowestRebuildMs,
                memory.residentKiB, memory.peakKiB);
    std::fflush(stdout);
    createdBefore = host.CreatedCount();
    destroyedBefore = host.DestroyedCount();
  }
  manager.reset();
  host.CheckUnload();
  if (ReportFaults(host)) return 1;
  std::printf("wendrel-soak: %d frames, %d objects created, no fault\n", frame, host.CreatedCount());
  return 0;
}

int Main(int argc, char** argv) {
  CLI::App app{
      "wendrel-soak: simulated days of the plug-in's traffic over the simulated host, checked frame by "
      "frame; exits 1 on any fault."};
  app.name("wendrel-soak");
  cli_help::UsePlainHelp(app);
  Options o;
  app.add_option("--root", o.root, "Folder holding database/traffic.bgl and taxipark.bgl")
      ->type_name("DIR")
      ->required();
  app.add_option("--days", o.days, "Simulated days to run, 1 to 365 (default 7)")
      ->type_name("N")
      ->check(CLI::Range(1, 365));
  app.add_option("--fail-create", o.failCreate, "Share (0..1) of object creations that fail (default 0.05)")
      ->type_name("SHARE")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--seed", o.seed, "Seed of the creation failures (default 1)")->type_name("N");
  app.footer(
      "Each day: 3 h standing at the hub in 30 s steps, 15 min in 0.05 s steps, then 1 s and 5 s; the "
      "clock set back, then on; a flight over the North Pole, down the far side, across 180 degrees both "
      "ways, over the South Pole and back; the clock set to 23:50 and on past midnight; the rest in 0.5 s "
      "and 20 s steps.\nExit status: 0 no fault, 1 a fault (printed), 2 a data set without airports.");
  CLI11_PARSE(app, argc, argv);
  return Run(o);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wendrel-soak: error: %s\n", e.what());
    return 1;
  }
}
