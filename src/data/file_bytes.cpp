#include "data/file_bytes.h"

#include <cstdio>
#include <memory>

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes file;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!stream) return file;
  file.opened = true;
  constexpr std::size_t kChunkBytes = 64 * 1024;
  for (;;) {
    const std::size_t used = file.bytes.size();
    file.bytes.resize(used + kChunkBytes);
    const std::size_t got = std::fread(file.bytes.data() + used, 1, kChunkBytes, stream.get());
    file.bytes.resize(used + got);
    if (got < kChunkBytes) break;
  }
  return file;
}
