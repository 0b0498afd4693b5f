#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole content of a data file, read for binary. opened is false when the
// file did not open; a read that stops early keeps the bytes read so far, so
// the readers see a short file. Raises std::bad_alloc when memory runs out.
struct FileBytes {
  bool opened = false;
  std::vector<uint8_t> bytes;
};

FileBytes ReadFileBytes(const std::string& path);
