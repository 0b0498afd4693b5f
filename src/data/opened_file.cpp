#include "data/opened_file.h"

#include <system_error>
#if !defined(_WIN32)
#include <filesystem>
#endif

#include "data/byte_source.h"
#include "data/file_format.h"
#include "data/load_status.h"

namespace wt {

#if defined(_WIN32)
// The Windows build keeps to the C runtime: the C++ file-system library
// would link the whole locale machinery into the DLL (a quarter of a
// megabyte becomes more than one) and convert the path through the C
// locale, where fopen takes it in the system's code page as the host gave
// it. A pipe or a device cannot stand at a data file's path there. The
// runtime's ftell is a 32-bit long, so a file past 2 GiB has a size that
// cannot be told and is not read.
OpenedFile::OpenedFile(const std::string& path) {
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) return;
  if (std::fseek(stream_, 0, SEEK_END) != 0) return;
  const long end = std::ftell(stream_);
  if (end < 0 || std::fseek(stream_, 0, SEEK_SET) != 0) return;
  size_ = static_cast<uint64_t>(end);
}
#else
// Only a regular file is opened: a pipe would block the open until
// something wrote to it, and a device never ends.
OpenedFile::OpenedFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) return;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (!error) size_ = static_cast<uint64_t>(bytes);
}
#endif

OpenedFile::~OpenedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

LoadStatus FailUnknownSize(LoadReport& report) {
  report.Fail(DataSection::kFileHeader, -1, -1, 0, "the file's size cannot be told");
  return kLoadReadError;
}

LoadStatus CheckFileSize(uint64_t size, LoadReport& report) {
  if (size <= kMaxDataFileBytes) return kLoadOk;
  report.Fail(DataSection::kFileHeader, -1, -1, 0,
              "the file has " + std::to_string(size) + " bytes, more than the " +
                  std::to_string(kMaxDataFileBytes) + " its 32-bit positions can address");
  return kLoadReadError;
}

}  // namespace wt
