/*
 * Tells whether stderr is a terminal, and clears a progress line by overwriting it with spaces
 * between two carriage returns.
 */
#include "tools/bgl/terminal.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace bgl_cli {

bool StderrIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

void EraseProgressLine(int width) {
  std::fprintf(stderr, "\r%*s\r", width, "");
  std::fflush(stderr);
}

}  // namespace bgl_cli
