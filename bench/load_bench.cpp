/*
 * Measures what loading a world costs, in time and in memory, each against a plain reference. For
 * time, every round forks one child that reads the files and one that builds the database. For
 * memory, every round runs the probe program twice, in an empty folder and in the world, and keeps
 * the difference. Medians of the rounds go into the caller's results.
 */
#include "bench/load_bench.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench/child_process.h"
#include "data/traffic_database.h"
#include "host/host_services.h"

using namespace wt;

namespace fs = std::filesystem;

namespace bench {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the file into a buffer of its size, as plainly as it can be done.
std::size_t PlainRead(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return 0;
  std::fseek(file.get(), 0, SEEK_END);
  const long size = std::ftell(file.get());
  std::fseek(file.get(), 0, SEEK_SET);
  // Left uninitialised, since clearing the buffer first would add to the time of the read.
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(size));
  const std::size_t got = std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file.get());
  // Using a byte of the buffer makes the result depend on the data read, so the sum is not an
  // exact byte count.
  return got + buffer[got / 2];
}

std::vector<double> TimeRead(const World& world) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t bytes = PlainRead(DataFilePath(world.root, kTrafficFilePath));
  bytes += PlainRead(DataFilePath(world.root, kTaxiFilePath));
  return {SecondsSince(start), static_cast<double>(bytes)};
}

std::vector<double> TimeLoad(const World& world) {
  // Built before the clock starts, so only the database is timed. The result is also computed
  // before the database is destroyed, which keeps its teardown out.
  HostServices host;
  const auto start = std::chrono::steady_clock::now();
  const TrafficDatabase database(host, world.root);
  return {SecondsSince(start), static_cast<double>(database.flightPlans.size())};
}

}  // namespace

void MeasureLoad(const std::vector<World>& worlds, int rounds, std::vector<Result>& results) {
  for (const World& world : worlds) {
    if (world.hubFirst) continue;  // the same bytes in another order
    std::vector<double> read, load;
    for (int r = 0; r < rounds; ++r) {
      // Read and load alternate within a round, so a change in the machine's load touches both.
      // Element 0 is the time in seconds.
      read.push_back(InChild([&] { return TimeRead(world); }).at(0));
      load.push_back(InChild([&] { return TimeLoad(world); }).at(0));
    }
    const double mb = static_cast<double>(world.fileBytes) / 1e6;
    char name[96];
    std::snprintf(name, sizeof name, "load %s background + hub (%.0f MB)",
                  PlansText(world.background).c_str(), mb);
    results.push_back(
        Compared("load", name, Median(load) * 1e3, "ms", "plain read, ms", Median(read) * 1e3, 2.0, rounds));
  }
}

namespace {

// Floating point, so that a difference between two probes may be negative.
struct Memory {
  double resident = 0, peakResident = 0, addressSpace = 0;  // bytes
};

Memory Field(const nlohmann::json& j) {
  return Memory{j.at("resident").get<double>(), j.at("peakResident").get<double>(),
                j.at("addressSpace").get<double>()};
}

// "Z:\work\..." for Wine, the path itself natively.
std::string PathFor(const ProbeSetup& setup, const std::string& path) {
  if (!setup.underWine) return path;
  // A relative path is made absolute first, as the drive letter must be followed by a path from
  // the root.
  std::string windows = "Z:" + fs::absolute(path).string();
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// The memory of the probe's process once the plug-in has loaded in root.
Memory Probe(const ProbeSetup& setup, const std::string& root) {
  std::vector<std::string> argv;
  CommandOptions options;
  options.keepOutput = true;
  if (setup.underWine) {
    argv.push_back("wine");
    options.environment = {{"WINEPREFIX", setup.winePrefix}, {"WINEDEBUG", "-all"}};
  }
  // Only the probe's arguments are converted; the probe's own path goes to wine as it is.
  argv.insert(argv.end(), {setup.probe, PathFor(setup, setup.plugin), PathFor(setup, root)});
  const CommandRun run = RunCommand(argv, options);
  // The plug-in may print text before the result. The probe starts its JSON on a new line, so the
  // last line that opens with a brace is the one wanted.
  const std::size_t line = run.output.rfind("\n{");
  if (run.status != 0 || line == std::string::npos) {
    throw std::runtime_error("the memory probe failed in " + root + " (status " + std::to_string(run.status) +
                             ")");
  }
  const nlohmann::json j = nlohmann::json::parse(run.output.substr(line + 1));
  // The state after loading and before unloading; the probe's other two measurements are not used.
  return Field(j.at("loaded"));
}

}  // namespace

void MeasureMemory(const ProbeSetup& setup, const std::vector<World>& worlds, int rounds,
                   std::vector<Result>& results) {
  // The process id keeps the folders of two simultaneous runs apart.
  const fs::path empty = fs::temp_directory_path() / ("wendrel-bench-empty-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  for (const World& world : worlds) {
    if (world.hubFirst) continue;
    std::vector<double> steady, peak, space;
    for (int r = 0; r < rounds; ++r) {
      // The cost of the process and the plug-in without data, taken anew each round.
      const Memory without = Probe(setup, empty.string());
      const Memory with = Probe(setup, world.root);
      steady.push_back(with.resident - without.resident);
      // Subtracting peaks can give less than the steady figure, because the empty run has a peak
      // of its own. With peaks of 100 and 60 but resident sizes of 90 and 40, the differences are
      // 40 and 50, and 50 is kept.
      peak.push_back(std::max(with.peakResident - without.peakResident, with.resident - without.resident));
      space.push_back(with.addressSpace - without.addressSpace);
    }
    const double mb = static_cast<double>(world.fileBytes) / 1e6;
    const std::string what = setup.label + ", " + PlansText(world.background) + " world";
    const bool wine = setup.underWine;
    results.push_back(Compared("memory", what + " steady", Median(steady) / 1e6, "MB", "file size, MB", mb,
                               wine ? 1.5 : NAN, rounds));
    results.push_back(Compared("memory", what + " peak", Median(peak) / 1e6, "MB", "file size, MB", mb,
                               wine ? 2.0 : NAN, rounds));
    // Address space is gathered in every run but reported for the 32-bit DLL alone.
    if (wine) {
      results.push_back(Compared("memory", what + " address space", Median(space) / 1e6, "MB",
                                 "file size, MB", mb, NAN, rounds));
    }
  }
  // A folder that cannot be removed does not spoil finished measurements.
  std::error_code ignored;
  fs::remove_all(empty, ignored);
}

}  // namespace bench
