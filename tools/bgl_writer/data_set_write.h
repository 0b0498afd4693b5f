#pragma once

// Writing a data set's two files together: both are written under temporary
// names beside their targets and renamed into place only when both are
// complete, so the plug-in never finds a traffic file and a taxi path file
// from two different compiles. A write that fails anywhere leaves the
// previous pair as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"

namespace bgl {

// One temporary file, written through a buffer.
class OutputFile : public ByteSink {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override;

  // Creates a new temporary file beside target. Throws std::runtime_error.
  void Open(const std::string& target);
  // Throws std::runtime_error when the bytes cannot be written.
  void Write(const void* bytes, std::size_t count) override;
  using ByteSink::Write;
  // Writes what is buffered, makes it durable and closes the file.
  void Finish();
  // Removes the temporary file unless it has been moved into place.
  void Discard();

  const std::string& Target() const { return target_; }
  const std::string& TemporaryPath() const { return temporary_; }
  uint64_t BytesWritten() const { return written_; }

 private:
  void Flush();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
  bool placed_ = false;
  friend class DataSetWrite;
};

class DataSetWrite {
 public:
  // Makes ROOT/database when it is missing and opens the two temporary
  // files there. Throws std::runtime_error naming what cannot be made.
  explicit DataSetWrite(const std::string& rootDir);
  DataSetWrite(const DataSetWrite&) = delete;
  DataSetWrite& operator=(const DataSetWrite&) = delete;
  // Removes the temporary files of a write that was never committed.
  ~DataSetWrite();

  OutputFile& Traffic() { return traffic_; }
  OutputFile& Taxi() { return taxi_; }

  // Finishes both files, then puts both in place. When anything fails the
  // targets are as they were before (a traffic file already moved is put
  // back) and std::runtime_error names the failure.
  void Commit();

  std::string DatabaseFolder() const { return database_; }

 private:
  std::string database_;
  OutputFile traffic_;
  OutputFile taxi_;
};

}  // namespace bgl
