/*
 * Swaps the descriptor under stdout for that of a temporary file and replays the file to stderr.
 * The constructor makes the swap, Pass() copies what lies between copied_ and the end, and
 * Finish() copies the rest and swaps back. A null capture_ means no route is active and turns
 * Pass() and Finish() into no-ops.
 */
#include "sim/cli/plugin_output.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The C runtime's descriptors, as each platform names its calls.
#ifdef _WIN32
int Descriptor(std::FILE* file) { return _fileno(file); }
bool IsTerminal(std::FILE* file) { return _isatty(_fileno(file)) != 0; }
int Duplicate(int fd) { return _dup(fd); }
int DuplicateOnto(int fd, int onto) { return _dup2(fd, onto); }
void CloseDescriptor(int fd) { _close(fd); }
#else
int Descriptor(std::FILE* file) { return fileno(file); }
bool IsTerminal(std::FILE* file) { return isatty(fileno(file)) != 0; }
int Duplicate(int fd) { return dup(fd); }
int DuplicateOnto(int fd, int onto) { return dup2(fd, onto); }
void CloseDescriptor(int fd) { close(fd); }
#endif

}  // namespace

namespace sim {

PluginOutputRoute::PluginOutputRoute() {
  if (IsTerminal(stdout)) return;
  // Text buffered before the swap must leave now, or it would end up in the capture.
  std::fflush(stdout);
  capture_ = std::tmpfile();
  if (capture_ == nullptr) return;
  savedStdout_ = Duplicate(Descriptor(stdout));
  // Both calls must succeed; otherwise the copy and the file are released and no route is active.
  if (savedStdout_ < 0 || DuplicateOnto(Descriptor(capture_), Descriptor(stdout)) < 0) {
    if (savedStdout_ >= 0) CloseDescriptor(savedStdout_);
    savedStdout_ = -1;
    std::fclose(capture_);
    capture_ = nullptr;
  }
}

PluginOutputRoute::~PluginOutputRoute() { Finish(); }

void PluginOutputRoute::Pass() {
  if (capture_ == nullptr) return;
  // Text still in stdout's buffer has not reached the capture yet.
  std::fflush(stdout);
  // Standard output and the capture share one file position: reading moves
  // it, and reading to the end leaves it where the next write appends.
  if (std::fseek(capture_, copied_, SEEK_SET) != 0) return;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, capture_)) > 0) {
    std::fwrite(buffer, 1, n, stderr);
    // Only the last byte of the last chunk counts: a text ending in "\r" leaves the line open.
    lineOpen_ = buffer[n - 1] != '\n';
  }
  std::fflush(stderr);
  copied_ = std::ftell(capture_);
}

void PluginOutputRoute::EndLine() {
  if (lineOpen_) std::fputc('\n', stderr);
  lineOpen_ = false;
}

void PluginOutputRoute::Finish() {
  if (capture_ == nullptr) return;
  Pass();
  EndLine();
  std::fflush(stdout);
  // The saved descriptor can be closed only after it is back under stdout.
  DuplicateOnto(savedStdout_, Descriptor(stdout));
  CloseDescriptor(savedStdout_);
  std::fclose(capture_);
  capture_ = nullptr;
}

}  // namespace sim
