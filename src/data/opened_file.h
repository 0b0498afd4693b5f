#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "data/load_report.h"

namespace wt {

// A data file opened for binary reading, closed when it goes away, and its
// size. Only a regular file is opened (a link to one too): a folder, a pipe
// or a device is taken as a file that does not open, so nothing ever waits
// for a writer at the other end or reads a stream without end.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool Opened() const { return stream_ != nullptr; }
  std::FILE* Stream() const { return stream_; }
  // Bytes in the file; nothing when it did not open or its size cannot be told.
  const std::optional<uint64_t>& Size() const { return size_; }

 private:
  std::FILE* stream_ = nullptr;
  std::optional<uint64_t> size_;
};

// Records a file whose size cannot be told as a read error at its start.
LoadStatus FailUnknownSize(LoadReport& report);
// Checks the size of an opened file: kLoadOk when its 32-bit positions can
// address all of it (kMaxDataFileBytes), else a read error at its start.
LoadStatus CheckFileSize(uint64_t size, LoadReport& report);

}  // namespace wt
