#pragma once

// Progress lines of the tools: shown only on a terminal, on POSIX and on
// Windows alike.

#include <cstdio>

namespace bgl_cli {

bool StderrIsTerminal();

// Blanks a progress line of `width` characters on stderr and returns to its
// start, without the escape codes an older Windows console prints as text.
void EraseProgressLine(int width);

}  // namespace bgl_cli
