// wendrel-bgl compile SCHEDULE -o ROOT: the text schedule to
// ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "tools/bgl/commands.h"
#include "tools/bgl/compile_build.h"

namespace {

struct CompileOptions {
  std::string schedule;
  std::string root;
  bool quiet = false;
};

// A one-line bar on stderr, only when stderr is a terminal and the schedule is large.
class ProgressBar {
 public:
  void Update(std::size_t done, std::size_t total) {
    if (total < 5000 || !isatty(STDERR_FILENO)) return;
    const int width = 40;
    int filled = static_cast<int>(done * width / total);
    std::fprintf(stderr, "\rcompiling [%.*s%*s] %zu/%zu plans", filled,
                 "########################################", width - filled, "", done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  }
};

int RunCompile(const CompileOptions& options) {
  auto started = std::chrono::steady_clock::now();
  schedule::CompiledData data;
  std::vector<schedule::Error> errors;
  ProgressBar bar;
  auto progress = [&bar](std::size_t done, std::size_t total) { bar.Update(done, total); };
  if (!schedule::CompileScheduleFile(options.schedule, &data, &errors, progress)) {
    const std::size_t shown = std::min<std::size_t>(errors.size(), 50);
    for (std::size_t i = 0; i < shown; ++i) std::cerr << schedule::FormatError(errors[i]) << "\n";
    if (errors.size() > shown) std::cerr << "... and " << errors.size() - shown << " more errors\n";
    std::cerr << "nothing written\n";
    return 1;
  }
  try {
    bgl::SaveDataSet(options.root, data.traffic, data.taxi);
  } catch (const std::exception& e) {
    std::cerr << "cannot write the data files under " << options.root << ": " << e.what() << "\n";
    return 1;
  }
  if (!options.quiet) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%zu airports, %zu aircraft, %zu plans, %zu cell schedules with %zu windows, %zu taxi paths"
        " -> %s/database (%.2f s)\n",
        data.traffic.airports.size(), data.traffic.aircraft.size(), data.traffic.flightPlans.size(),
        data.traffic.cellSchedules.size(), data.windowCount, data.taxi.paths.size(), options.root.c_str(),
        seconds);
  }
  if (data.droppedWindows > 0) {
    std::fprintf(stderr, "warning: %d cell windows of very short legs left out\n", data.droppedWindows);
  }
  return 0;
}

}  // namespace

void bgl_cli::AddCompileCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<CompileOptions>();
  CLI::App* command = app.add_subcommand(
      "compile", "Compile a text schedule into ROOT/database/traffic.bgl and taxipark.bgl");
  command->add_option("schedule", options->schedule, "The text schedule")->required();
  command->add_option("-o,--output", options->root, "Root folder; the files go to ROOT/database/")
      ->required();
  command->add_flag("-q,--quiet", options->quiet, "Print nothing on success");
  command->callback([options, &exitCode] { exitCode = RunCompile(*options); });
}
