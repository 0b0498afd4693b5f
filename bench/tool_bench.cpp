/*
 * Times the command-line tools as child processes and turns the medians into rows of the results
 * table. The three measurements share one shape: build a list of cases, run every case once per
 * round, then compare each median with a reference. Each case keeps its own samples, and rows are
 * added only after the last round, so a failed run throws before that measurement has added any.
 */
#include "bench/tool_bench.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "bench/child_process.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

// Sums the regular files at every depth. A folder that can't be opened gives an iterator already
// at its end, so the result is 0 and nothing is thrown.
uint64_t FolderBytes(const fs::path& folder) {
  uint64_t bytes = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) bytes += entry.file_size(error);
  }
  return bytes;
}

}  // namespace

void MeasureCompile(const std::string& wendrelBgl, const std::vector<World>& worlds, int rounds,
                    std::vector<Result>& results) {
  CommandOptions help;
  help.keepOutput = true;
  // The help text decides whether the job count can be passed, so a build without the option is
  // still measured, limited only by the CPUs it is given.
  const bool hasJobs =
      RunCommand({wendrelBgl, "compile", "--help"}, help).output.find("--jobs") != std::string::npos;
  // The process id keeps two benchmarks running at once out of each other's output.
  const fs::path out = fs::temp_directory_path() / ("wendrel-bench-compile-" + std::to_string(::getpid()));
  struct Case {
    const World* world;
    int cpus;
    std::vector<double> seconds, peakMb;
    double outputMb = 0;
  };
  std::vector<Case> cases;
  for (const World& world : worlds) {
    if (world.hubFirst || (world.background != 100000 && world.background != 300000)) continue;
    if (!fs::exists(world.source)) continue;
    for (int cpus : {1, 4}) cases.push_back(Case{&world, cpus, {}, {}});
  }
  // Rounds are the outer loop, so a machine that slows down midway affects all cases alike rather
  // than the last ones.
  for (int r = 0; r < rounds; ++r) {
    for (Case& c : cases) {
      // Files left by the run before would otherwise be counted in this run's output size.
      fs::remove_all(out);
      std::vector<std::string> argv = {wendrelBgl, "compile", c.world->source, "-o", out.string(), "--quiet"};
      if (hasJobs) argv.insert(argv.end(), {"--jobs", std::to_string(c.cpus)});
      CommandOptions options;
      options.cpus = c.cpus;
      const CommandRun run = RunCommand(argv, options);
      if (run.status != 0) throw std::runtime_error("wendrel-bgl compile failed on " + c.world->source);
      c.seconds.push_back(run.seconds);
      c.peakMb.push_back(run.peakResidentMb);
      c.outputMb = static_cast<double>(FolderBytes(out)) / 1e6;
    }
  }
  fs::remove_all(out);
  for (const Case& c : cases) {
    const std::string plans = PlansText(c.world->background) + " bg + hub";
    const std::string how =
        std::to_string(c.cpus) + (c.cpus == 1 ? " CPU" : " CPUs") + (hasJobs ? " (--jobs)" : "");
    // Only the largest world on four CPUs has a time target. The reference is then the target
    // itself, so 4 s gives 4 / 5 = 0.8, within the limit of 1.
    const bool held = c.world->background == 300000 && c.cpus == 4;
    results.push_back(Compared("compile", "compile " + plans + ", " + how, Median(c.seconds), "s",
                               held ? "target, s" : "", held ? 5.0 : NAN, held ? 1.0 : NAN, rounds));
    results.push_back(Compared("compile", "compile " + plans + ", " + how + " peak", Median(c.peakMb), "MB",
                               "output, MB", c.outputMb, c.world->background == 300000 ? 3.0 : NAN, rounds));
  }
}

void MeasureCheck(const std::string& wendrelBgl, const std::vector<World>& worlds, int rounds,
                  std::vector<Result>& results) {
  struct Case {
    const World* world;
    bool json;
    std::vector<double> seconds, peakMb;
  };
  std::vector<Case> cases;
  // The output form is the outer loop because the report below compares each case with the one
  // before it, which must be of the same form.
  for (bool json : {false, true}) {
    for (const World& world : worlds) {
      if (world.hubFirst ||
          (world.background != 10000 && world.background != 100000 && world.background != 300000)) {
        continue;
      }
      cases.push_back(Case{&world, json, {}, {}});
    }
  }
  for (int r = 0; r < rounds; ++r) {
    for (Case& c : cases) {
      std::vector<std::string> argv = {wendrelBgl, "check", c.world->root};
      if (c.json) argv.emplace_back("--json");
      const CommandRun run = RunCommand(argv);
      // Exit status 1: the worlds have findings (no taxi path for most legs).
      if (run.status != 0 && run.status != 1)
        throw std::runtime_error("wendrel-bgl check failed on " + c.world->root);
      c.seconds.push_back(run.seconds);
      c.peakMb.push_back(run.peakResidentMb);
    }
  }
  // The case before of the same form, or null at the start of each form, whose first row therefore
  // has no reference.
  const Case* smaller = nullptr;
  for (const Case& c : cases) {
    if (smaller != nullptr && smaller->json != c.json) smaller = nullptr;
    const std::string name =
        std::string(c.json ? "check --json " : "check ") + PlansText(c.world->background) + " bg + hub";
    const double seconds = Median(c.seconds);
    if (smaller == nullptr) {
      results.push_back(Compared("check", name, seconds, "s", "", NAN, NAN, rounds));
    } else {
      // Time is held to linear growth with a quarter to spare. From 10000 to 100000 the scale is
      // 10, so 0.2 s becomes a reference of 2 s and up to 2.5 s passes. This relies on the worlds
      // being listed from small to large.
      const double scale = static_cast<double>(c.world->background) / smaller->world->background;
      results.push_back(Compared("check", name, seconds, "s",
                                 PlansText(smaller->world->background) + "'s time x " +
                                     std::to_string(c.world->background / smaller->world->background) + ", s",
                                 Median(smaller->seconds) * scale, 1.25, rounds));
    }
    if (c.world->background == 300000) {
      results.push_back(Compared("check", name + " peak", Median(c.peakMb), "MB", "the files, MB",
                                 static_cast<double>(c.world->fileBytes) / 1e6, 3.0, rounds));
    }
    smaller = &c;
  }
}

void MeasureSim(const std::string& build, const std::string& baselineBuild, int rounds,
                std::vector<Result>& results) {
  // Both builds read this build's example data, so only the program differs between them.
  const std::string root = (fs::path(build) / "example").string();
  const fs::path trace =
      fs::temp_directory_path() / ("wendrel-bench-trace-" + std::to_string(::getpid()) + ".jsonl");
  struct Case {
    std::string name;
    std::vector<std::string> extra;
    std::vector<double> mine, baseline;
  };
  std::vector<Case> cases = {
      {"wendrel-sim, the example hour, no trace", {}, {}, {}},
      {"wendrel-sim, the example hour, with a trace", {"--trace", trace.string()}, {}, {}}};
  const auto run = [&](const std::string& from, const Case& c) {
    std::vector<std::string> argv = {(fs::path(from) / "bin" / "wendrel-sim").string(), "--root", root};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    const CommandRun result = RunCommand(argv);
    if (result.status != 0) throw std::runtime_error("wendrel-sim of " + from + " failed");
    return result.seconds;
  };
  for (int r = 0; r < rounds; ++r) {
    for (Case& c : cases) {
      c.mine.push_back(run(build, c));
      if (!baselineBuild.empty()) c.baseline.push_back(run(baselineBuild, c));
    }
  }
  std::error_code ignored;
  fs::remove(trace, ignored);
  for (const Case& c : cases) {
    // The target needs a baseline and applies only without a trace: at most a quarter of the
    // baseline's time, so 100 ms against 400 ms just passes.
    const bool held = c.extra.empty() && !baselineBuild.empty();
    results.push_back(Compared("sim", c.name, Median(c.mine) * 1e3, "ms",
                               baselineBuild.empty() ? "" : "baseline build, ms", Median(c.baseline) * 1e3,
                               held ? 0.25 : NAN, rounds));
  }
}

}  // namespace bench
