/*
 * Tests a path step by step, ending with a trial opening for reading, and returns at the first
 * obstacle.
 */
#include "tools/bgl/file_reason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace schedule {

std::string UnreadableFileReason(const std::string& path, const char* what) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return "no such file";
  if (fs::is_directory(status)) return std::string("is a directory, not ") + what;
  if (!fs::is_regular_file(status)) return "is not a regular file";
  // Opening comes last: on Linux fopen can succeed on a directory, and a pipe could block it.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string("cannot be opened: ") + std::strerror(errno);
  std::fclose(file);
  return "";
}

}  // namespace schedule
