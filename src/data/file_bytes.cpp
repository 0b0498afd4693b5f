/*
 * Reads a whole file into memory through OpenedFile, settling every refusal on the reported size
 * before the buffer is allocated.
 */
#include "data/file_bytes.h"

#include <cstdint>
#include <new>

#include "data/file_format.h"
#include "data/opened_file.h"

namespace wt {

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes file;
  const OpenedFile opened(path);
  if (!opened.Opened()) return file;
  file.opened = true;
  if (!opened.Size()) return file;
  file.size = *opened.Size();
  if (*opened.Size() > kMaxDataFileBytes) {
    file.tooLarge = true;
    return file;
  }
  if (*opened.Size() > SIZE_MAX) throw std::bad_alloc();
  file.bytes.resize(static_cast<std::size_t>(*opened.Size()));
  // Trims the buffer to what fread delivered, so a short read leaves no zero-filled tail.
  file.bytes.resize(std::fread(file.bytes.data(), 1, file.bytes.size(), opened.Stream()));
  return file;
}

}  // namespace wt
