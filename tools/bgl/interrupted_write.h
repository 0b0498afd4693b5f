#pragma once

// The first thing each command does with a data set: ends a replacement of
// its pair that a killed run left half done, and removes what killed writes
// left (tools/bgl_writer/pair_recovery.h), saying so on standard error.

#include <string>

namespace bgl_cli {

// False when an interrupted replacement could not be ended (said as well).
bool EndInterruptedWrites(const std::string& rootDir, const char* command);

}  // namespace bgl_cli
