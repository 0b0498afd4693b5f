#pragma once

// Runs the wendrel-bgl under test (WT_BGL_PATH, set by the test target) with
// the arguments given and keeps its exit status and everything it printed.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandRun {
  int status = -1;
  std::string output;  // standard output and error
};

inline CommandRun Bgl(const std::string& args) {
  const std::string command = std::string(WT_BGL_PATH) + " " + args + " 2>&1";
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}
