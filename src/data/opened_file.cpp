#include "data/opened_file.h"

#include <filesystem>
#include <system_error>

#include "data/byte_source.h"
#include "data/file_format.h"
#include "data/load_status.h"

namespace wt {

OpenedFile::OpenedFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) return;
  // The size from the file system, in 64 bits on both builds: the C runtime's
  // ftell is a 32-bit long on Windows and cannot tell a size past 2 GiB.
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (!error) size_ = static_cast<uint64_t>(bytes);
}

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
