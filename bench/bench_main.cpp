// wendrel-bench: the figures of the plug-in and its tools that grow with the
// data, each against what it is measured by, in one run, interleaved, medians
// of rounds. Prints a table and writes the same as JSON. scripts/bench.sh
// builds everything, writes the worlds and runs it.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "bench/child_process.h"
#include "bench/hub_bench.h"
#include "bench/load_bench.h"
#include "bench/results.h"
#include "bench/tool_bench.h"
#include "bench/traffic_bench.h"
#include "bench/worlds.h"
#include "tools/cli_help/plain_help.h"

namespace fs = std::filesystem;

namespace {

// Resolves the running program's own link, so the folder does not depend on the working directory.
// If the link cannot be read, the current folder stands in.
std::string ExecutableFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// Empty names are dropped and repeated ones merge: "load,,sim,load" gives load and sim. Spaces are
// kept, and a name that main does not ask for selects nothing.
std::set<std::string> Groups(const std::string& list) {
  std::set<std::string> groups;
  std::stringstream in(list);
  std::string group;
  while (std::getline(in, group, ',')) {
    if (!group.empty()) groups.insert(group);
  }
  return groups;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string here = ExecutableFolder();
  // The default paths follow from where the program lies: from /w/build/bin the build folder is
  // /w/build, and the worlds are looked for in /w/bench/worlds.
  const std::string build = fs::path(here).parent_path().string();
  std::string worldsDir = (fs::path(build).parent_path() / "bench" / "worlds").string();
  std::string json = (fs::path(build).parent_path() / "bench" / "results.json").string();
  std::string only = "load,memory,rebuild,frame,compile,check,sim,hubs";
  std::string realWorld = (fs::path(build).parent_path() / "bench" / "real-world").string();
  std::string appearances;
  std::string baseline;
  std::string windows;
  std::string winePrefix = (fs::path(build).parent_path() / "wineprefix").string();
  int rounds = 5;
  int compileRounds = 3;
  int frames = 600;

  CLI::App app{
      "wendrel-bench: load, memory, rebuild, frame, compile, check, wendrel-sim and real-hub figures, each "
      "against\n"
      "its reference, interleaved, medians; a table on standard output and the same as JSON."};
  cli_help::UsePlainHelp(app);
  // The help texts are put together before parsing, so they show the computed defaults and not
  // what the user passes.
  app.add_option("--worlds", worldsDir,
                 "Folder of the worlds scripts/bench.sh writes (default: " + worldsDir + ")")
      ->type_name("DIR");
  app.add_option("--json", json, "Where the results go as JSON (default: " + json + ")")->type_name("FILE");
  app.add_option("--only", only, "Groups to measure, comma-separated (default: all: " + only + ")")
      ->type_name("GROUPS");
  // A value outside the range is refused while parsing, so the measurements get at least one
  // round.
  app.add_option("--rounds", rounds, "Rounds of every measurement, 1 to 1000 (default 5)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000));
  app.add_option("--compile-rounds", compileRounds, "Rounds of each compile and check, 1 to 100 (default 3)")
      ->type_name("N")
      ->check(CLI::Range(1, 100));
  app.add_option("--frames", frames, "Frames of the per-frame update measured, 1 to 86400 (default 600)")
      ->type_name("N")
      ->check(CLI::Range(1, 86400));
  app.add_option("--real-world", realWorld,
                 "Data set of FlightGear's whole world the hubs group measures (default: " + realWorld + ")");
  app.add_option("--appearances", appearances,
                 "Only write, for a day at each hub of --real-world, when each aircraft came into view, to "
                 "FOLDER/ICAO.csv");
  app.add_option("--baseline", baseline,
                 "Another build folder whose wendrel-sim the sim figures are compared with")
      ->type_name("DIR");
  app.add_option("--windows", windows, "A Windows build folder: its DLL is measured under Wine")
      ->type_name("DIR");
  app.add_option("--wine-prefix", winePrefix,
                 "WINEPREFIX for the Windows measurements (default: " + winePrefix + ")")
      ->type_name("DIR");
  // Returns from main on a parse error or a request for help, so nothing below runs then.
  CLI11_PARSE(app, argc, argv);

  const std::set<std::string> groups = Groups(only);
  // Writing appearances replaces the whole measurement. It comes before the search for worlds
  // because it needs only the real-world data set.
  if (!appearances.empty()) {
    try {
      bench::WriteAppearances(realWorld, appearances);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "wendrel-bench: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  const std::vector<bench::World> worlds = bench::FindWorlds(worldsDir);
  // The hubs group reads its own data set, so it alone may run without worlds. "hubs,sim" still
  // stops here when none are found.
  const bool hubsOnly = groups.size() == 1 && groups.count("hubs") == 1;
  if (worlds.empty() && !hubsOnly) {
    std::fprintf(stderr, "wendrel-bench: no worlds in %s (scripts/bench.sh writes them)\n",
                 worldsDir.c_str());
    return 1;
  }
  // Read before the first group starts, so that the bench's own work does not count in the figure.
  const std::string loadBefore = bench::LoadAverage();
  std::vector<bench::Result> results;
  // Each group appends to results, so the calls' order is the order of the table and the JSON. An
  // exception from any group ends the run before either is written, and the figures already taken
  // are lost.
  try {
    // Children are forked first, while this process is still small.
    if (groups.count("load")) bench::MeasureLoad(worlds, rounds, results);
    if (groups.count("memory")) {
      // The probe program and the library it is given both come from this program's own folder.
      bench::ProbeSetup native{"native 64-bit", here + "/wendrel-memory-probe",
                               here + "/libwendrel_traffic.so", false, ""};
      bench::MeasureMemory(native, worlds, rounds, results);
      if (!windows.empty()) {
        bench::ProbeSetup wine{"32-bit DLL under Wine", windows + "/bin/wendrel-memory-probe.exe",
                               windows + "/bin/wendrel_traffic.dll", true, winePrefix};
        // At most three rounds are made under Wine: --rounds 5 gives 3, --rounds 2 gives 2.
        bench::MeasureMemory(wine, worlds, std::min(rounds, 3), results);
      }
    }
    // Compile and check have a round count of their own, apart from --rounds.
    if (groups.count("compile")) bench::MeasureCompile(here + "/wendrel-bgl", worlds, compileRounds, results);
    if (groups.count("check")) bench::MeasureCheck(here + "/wendrel-bgl", worlds, compileRounds, results);
    // The baseline is an empty string when the option is not given.
    if (groups.count("sim")) bench::MeasureSim(build, baseline, rounds, results);
    if (groups.count("rebuild")) bench::MeasureRebuild(worlds, rounds, results);
    // Only the first world is used. It exists, because with the frame group chosen an empty list
    // has already ended the program.
    if (groups.count("frame")) bench::MeasureFrame(worlds.front(), frames, rounds, results);
    if (groups.count("hubs")) bench::MeasureHubs(realWorld, rounds, results);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wendrel-bench: %s\n", e.what());
    return 1;
  }
  // Set beside the first reading, this shows whether the machine's load changed during the run.
  const std::string loadAfter = bench::LoadAverage();

  std::printf("wendrel-bench on %u CPUs; load average before: %s; after: %s\n\n",
              std::thread::hardware_concurrency(), loadBefore.c_str(), loadAfter.c_str());
  bench::PrintTable(results);
  // "rounds" is the value of --rounds; the compile rounds and the lower limit under Wine are not
  // recorded here.
  nlohmann::json out = {{"cpus", std::thread::hardware_concurrency()},
                        {"loadAverageBefore", loadBefore},
                        {"loadAverageAfter", loadAfter},
                        {"rounds", rounds},
                        {"results", bench::ToJson(results)}};
  // Opening an output file does not create its folder, so the folder is made first. Results of an
  // earlier run at the same path are overwritten.
  fs::create_directories(fs::path(json).parent_path());
  std::ofstream(json) << out.dump(2) << "\n";
  std::printf("\nJSON: %s\n", json.c_str());
  return 0;
}
