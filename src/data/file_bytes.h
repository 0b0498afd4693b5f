#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole content of a file, read for binary in one read of its size.
// opened is false when the file did not open; a read that stops early keeps
// the bytes read so far, so a reader sees a short file. Raises std::bad_alloc
// when memory runs out.
struct FileBytes {
  bool opened = false;
  std::vector<uint8_t> bytes;
};

FileBytes ReadFileBytes(const std::string& path);
