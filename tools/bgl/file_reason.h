#pragma once

#include <string>

namespace schedule {

// Why a path cannot be read as a file: "no such file", "is a directory, not
// <what>", "is not a regular file" or "cannot be opened: <the system's
// reason>". Empty when it names a regular file that opens for reading.
std::string UnreadableFileReason(const std::string& path, const char* what = "a schedule");

}  // namespace schedule
