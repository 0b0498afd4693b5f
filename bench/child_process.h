#pragma once

// Measurements made in processes of their own: a forked copy of this one, so
// that a load starts from a fresh heap, or another program run to its end.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Runs measure in a forked child and returns the numbers it returned; the
// child's standard output goes nowhere. Throws std::runtime_error when the
// child fails.
std::vector<double> InChild(const std::function<std::vector<double>()>& measure);

struct CommandRun {
  double seconds = 0.0;         // wall-clock time from start to exit
  double peakResidentMb = 0.0;  // largest resident set of the program
  int status = -1;              // exit status, or -1 when it did not exit normally
  std::string output;           // what it wrote to standard output
};

struct CommandOptions {
  int cpus = 0;  // run on CPUs 0..cpus-1 only (0: wherever the system likes)
  std::map<std::string, std::string> environment;  // set in the program's environment
  bool keepOutput = false;                         // collect standard output into CommandRun::output
};

// Runs argv[0] (looked up on PATH) with its arguments and waits for it;
// standard error goes nowhere.
CommandRun RunCommand(const std::vector<std::string>& argv, const CommandOptions& options = {});

// The median of samples (the mean of the middle two for an even count).
double Median(std::vector<double> samples);

// The first line of /proc/loadavg: the machine's load as the run began and ended.
std::string LoadAverage();

}  // namespace bench
