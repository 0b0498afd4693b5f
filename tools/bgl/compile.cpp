// wendrel-bgl compile SCHEDULE -o ROOT: the text schedule to
// ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "tools/bgl/commands.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/interrupted_write.h"
#include "tools/bgl/replaced_pair.h"
#include "tools/bgl/schedule_text.h"
#include "tools/bgl/terminal.h"
#include "tools/bgl/window_grid_option.h"
#include "tools/bgl_writer/data_set_write.h"

namespace bgl_cli {
namespace {

// These cap the lines printed, not what is collected: 60 errors print 50 lines and then "... and
// 10 more errors".
constexpr std::size_t kErrorsShown = 50;
constexpr std::size_t kWarningsShown = 20;

struct CompileOptions {
  std::string schedule;
  std::string root;
  // Zero stands for "not given": the -j option accepts 1 to 256, so it cannot come from the
  // command line.
  unsigned jobs = 0;
  uint32_t windowGrid = schedule::kDefaultWindowGridSeconds;
  bool quiet = false;
};

// A one-line bar on stderr, only when stderr is a terminal and the schedule is large.
class ProgressBar {
 public:
  // A redirected stderr gets no bar, which keeps carriage returns out of log files.
  explicit ProgressBar(std::size_t plans) : shown_(plans >= 5000 && StderrIsTerminal()) {}
  void Update(std::size_t done, std::size_t total) {
    if (!shown_ || total == 0) return;
    const int width = 40;
    const int filled = static_cast<int>(done * width / total);
    // Redraws when the bar gains a cell or the work is done. With 10000 units a cell is 250 units,
    // so calls in between cost no output.
    if (filled == last_ && done != total) return;
    last_ = filled;
    // The first precision cuts the string of # signs to the filled cells and the second width pads
    // the rest with blanks, so the bracket stays put: a quarter done gives 10 signs, 30 blanks and
    // 25%.
    std::fprintf(stderr, "\rcompiling [%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", static_cast<int>(done * 100 / total));
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  bool shown_;
  int last_ = -1;
};

// Ends by saying that nothing was written, so it fits just those failures that come before the new
// pair is put in place.
void PrintErrors(const std::vector<schedule::Error>& errors) {
  const std::size_t shown = std::min(errors.size(), kErrorsShown);
  for (std::size_t i = 0; i < shown; ++i) std::cerr << schedule::FormatError(errors[i]) << "\n";
  if (errors.size() > shown) std::cerr << "... and " << errors.size() - shown << " more errors\n";
  std::cerr << "nothing written\n";
}

void PrintWarnings(const schedule::Schedule& schedule, const schedule::CompileReport& report) {
  const std::size_t shown = std::min(report.timing.size(), kWarningsShown);
  // The notes hold indexes into the schedule, so this must be the same, unchanged schedule that
  // was compiled.
  for (std::size_t i = 0; i < shown; ++i)
    std::cerr << schedule::FormatTimingWarning(schedule, report.timing[i]) << "\n";
  if (report.timing.size() > shown) {
    std::cerr << "... and " << report.timing.size() - shown << " more legs whose cruise ends more than "
              << static_cast<int>(schedule::kArrivalToleranceSeconds) << " s from their scheduled arrival\n";
  }
  if (report.mergedWindows > 0) {
    std::cerr << "warning: " << report.mergedWindows
              << " pieces of very short legs are too short for the packed times of their period; the window "
                 "before each holds it\n";
  }
}

int RunCompile(const CompileOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  // Comes before anything else is read or looked at under the root; when it fails, the command
  // stops with the failure status.
  if (!EndInterruptedWrites(options.root, "compile")) return kExitFailure;
  schedule::Schedule schedule;
  std::vector<schedule::Error> errors;
  schedule::ReadScheduleFile(options.schedule, &schedule, &errors);
  // Reading reports its trouble through the list alone, so the list has to be tested before the
  // schedule is used.
  if (!errors.empty()) {
    PrintErrors(errors);
    return kExitFailure;
  }
  ProgressBar bar(schedule.plans.size());
  schedule::CompileOptions compile;
  compile.jobs = options.jobs;
  compile.windowGridSeconds = options.windowGrid;
  // Captures the bar by reference, which holds because the bar outlives the compile call below.
  compile.progress = [&bar](std::size_t done, std::size_t total) { bar.Update(done, total); };
  schedule::CompileReport report;
  // Has to be taken before compiling: once the new pair is in place, the old one can no longer be
  // described.
  const PairSeen before = LookAtPair(options.root);
  try {
    if (!schedule::CompileDataSet(schedule, options.root, compile, &report)) {
      PrintErrors(report.errors);
      return kExitFailure;
    }
  } catch (const bgl::PairWriteError& e) {
    // Whether the old pair is still there depends on how far the write came, so the message says
    // "unchanged" just when the exception confirms it.
    std::cerr << "wendrel-bgl compile: " << e.what()
              << (e.PreviousPairKept() ? "\nthe data files under " + options.root + " are unchanged\n"
                                       : "\n");
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << "wendrel-bgl compile: " << e.what() << "\nthe data files under " << options.root
              << " are unchanged\n";
    return kExitFailure;
  }
  // Warnings go to stderr even with --quiet and do not change the exit status; the summary goes to
  // stdout.
  PrintWarnings(schedule, report);
  if (!options.quiet) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%zu airports, %zu aircraft, %zu plans, %zu cell schedules with %zu windows, %zu taxi paths"
        " -> %s (%.2f s, %u %s)\n",
        report.airports, report.aircraft, report.plans, report.cellSchedules, report.windows,
        report.taxiPaths, (std::filesystem::path(options.root) / "database").string().c_str(), seconds,
        report.workers, report.workers == 1 ? "thread" : "threads");
    // Tells what was replaced from the look taken before the compile, and is left out when that
    // look found no earlier file.
    if (before.Any()) std::printf("%s\n", DescribeReplaced(before).c_str());
  }
  return kExitDone;
}

}  // namespace

void AddCompileCommand(CLI::App& app, int& exitCode) {
  // CLI11 fills these fields and runs the callback while parsing, after this function has
  // returned. The callback's copy of the shared pointer keeps them alive until then.
  auto options = std::make_shared<CompileOptions>();
  CLI::App* command = app.add_subcommand(
      "compile", "Compile a text schedule into ROOT/database/traffic.bgl and taxipark.bgl");
  command->add_option("SCHEDULE", options->schedule, "The text schedule (docs/schedule-format.md)")
      ->required();
  command->add_option("-o,--output", options->root, "Root folder; the files go to ROOT/database/")
      ->type_name("ROOT")
      ->required();
  command
      ->add_option("-j,--jobs", options->jobs,
                   "Worker threads, 1 to 256 (default: one for each CPU this process may run on)")
      ->type_name("N")
      ->check(CLI::Range(1u, 256u));
  AddWindowGridOption(command, &options->windowGrid);
  command->add_flag("-q,--quiet", options->quiet, "Print nothing on success but warnings");
  command->footer(
      "Errors are reported as FILE:LINE: REASON and then nothing is written. Both files are written\n"
      "under temporary names and put in place together once both are complete; a compile that fails\n"
      "leaves the previous pair as it was. Legs whose cruise (from 900 s after departure at the\n"
      "aircraft's cruise speed) ends more than 120 s before or after their scheduled arrival are\n"
      "reported as warnings; the files are written all the same.\n"
      "Exit status: 0 written, 1 errors in the schedule or the files cannot be written, 2 a wrong\n"
      "command line.");
  // exitCode is held by reference, so the caller's variable must live until parsing is over.
  command->callback([options, &exitCode] { exitCode = RunCompile(*options); });
}

}  // namespace bgl_cli
