#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wt {

// The whole content of a file, read for binary in one read of its size.
// opened is false when the file did not open; a read that stops early keeps
// the bytes read so far, so a reader sees a short file. Raises std::bad_alloc
// when memory runs out. Only a regular file is opened (OpenedFile), and one
// larger than its 32-bit positions address is not read at all: tooLarge.
struct FileBytes {
  bool opened = false;
  bool tooLarge = false;
  uint64_t size = 0;  // bytes in the file, when it opened
  std::vector<uint8_t> bytes;
};

FileBytes ReadFileBytes(const std::string& path);

}  // namespace wt
