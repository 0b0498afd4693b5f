#include "data/opened_file.h"

#include "data/byte_source.h"
#include "data/load_status.h"

OpenedFile::OpenedFile(const std::string& path) : stream_(std::fopen(path.c_str(), "rb")) {
  if (stream_ != nullptr) size_ = OpenFileSize(stream_);
}

OpenedFile::~OpenedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

int FailUnknownSize(LoadReport& report) {
  report.Fail(DataSection::kFileHeader, -1, -1, 0, "the file's size cannot be told");
  return kLoadReadError;
}
