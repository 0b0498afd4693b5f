/*
 * Runs work in separate processes and brings back numbers or output through a pipe. Both runners
 * fork, close the pipe end they do not use, read until the child's side closes, and only then wait
 * for the exit status. That order matters: a child with more output than the pipe holds would
 * block forever if the parent waited first.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

// If /dev/null cannot be opened, fd stays as it was.
void ToNowhere(int fd) {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, fd);
    close(null);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

std::vector<double> InChild(const std::function<std::vector<double>()>& measure) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no pipe");
  // Unwritten text would otherwise be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    close(fds[0]);
    ToNowhere(STDOUT_FILENO);
    const std::vector<double> values = measure();
    const ssize_t bytes = static_cast<ssize_t>(values.size() * sizeof(double));
    // The doubles cross as raw bytes, which works because both sides are the same program: three
    // values make 24 bytes.
    const bool written = write(fds[1], values.data(), static_cast<std::size_t>(bytes)) == bytes;
    // Leaves without running the exit handlers and static destructors copied from the parent.
    _exit(written ? 0 : 1);
  }
  // While the parent held this end open, ReadAll would never see the end of the data.
  close(fds[1]);
  const std::string bytes = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("a measuring child failed");
  std::vector<double> values(bytes.size() / sizeof(double));
  std::copy(bytes.data(), bytes.data() + values.size() * sizeof(double),
            reinterpret_cast<char*>(values.data()));
  return values;
}

CommandRun RunCommand(const std::vector<std::string>& argv, const CommandOptions& options) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no pipe");
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    close(fds[0]);
    if (options.keepOutput) {
      dup2(fds[1], STDOUT_FILENO);
    } else {
      ToNowhere(STDOUT_FILENO);
    }
    close(fds[1]);
    ToNowhere(STDERR_FILENO);
    if (options.cpus > 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      // With cpus at 2, the program may use CPUs 0 and 1.
      for (int cpu = 0; cpu < options.cpus; ++cpu) CPU_SET(static_cast<std::size_t>(cpu), &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is also the shell's status for a command not found.
    _exit(127);
  }
  close(fds[1]);
  CommandRun run;
  run.output = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  // Reports the usage of this child, not a maximum over all children so far.
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakResidentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Taken by value because it sorts: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace bench
