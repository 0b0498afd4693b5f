#pragma once

// Writing a data set's two files together, so the plug-in never finds a
// traffic file and a taxi path file from two different writes:
//  - one write at a time into a folder: its lock (folder_lock.h) is taken
//    first, and a second write waits for it (or, asked not to, is refused);
//  - then what an interrupted write left is ended or removed (pair_recovery.h);
//  - both files are written under temporary names beside their targets and
//    stamped with one pair id (pair_stamp.h);
//  - copies of the files they replace are kept, the journal of the
//    replacement is written (pair_journal.h), and the two are renamed into
//    place; a kill at any moment leaves a journal the next run follows.
// A write that fails anywhere leaves the previous pair as it was, or says
// plainly that it could not, and that the next run ends the replacement.
// A data file that is a symbolic link is refused: renaming over it would
// replace the link and leave the file it leads to as it was. ROOT/database
// itself may be a link to a folder.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"
#include "tools/bgl_writer/file_operations.h"
#include "tools/bgl_writer/folder_lock.h"
#include "tools/bgl_writer/pair_journal.h"
#include "tools/bgl_writer/pair_stamp.h"

namespace bgl {

// A write that failed; what() says whether the previous pair is in place.
class PairWriteError : public std::runtime_error {
 public:
  PairWriteError(const std::string& what, bool previousPairKept)
      : std::runtime_error(what), previousPairKept_(previousPairKept) {}
  bool PreviousPairKept() const { return previousPairKept_; }

 private:
  bool previousPairKept_;
};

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
  // Writes what is buffered, then stamp over the file's first bytes (when
  // the file is long enough), makes it durable and closes the file.
  void Finish(const Bytes& stamp = {});
  // The hash of every byte written so far.
  uint64_t Hash() const { return hash_.Value(); }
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
  ContentHash hash_;
  bool placed_ = false;
  friend class DataSetWrite;
};

struct DataSetWriteSettings {
  // Wait for another write into the folder to end; otherwise refuse.
  bool waitForOtherWrites = true;
  FileOperations* files = nullptr;  // default: SystemFiles()
};

class DataSetWrite {
 public:
  // Makes ROOT/database when it is missing, takes its lock, ends what an
  // interrupted write left there (saying so on standard error) and opens
  // the two temporary files. Throws PairWriteError naming what cannot be done.
  explicit DataSetWrite(const std::string& rootDir, const DataSetWriteSettings& settings = {});
  DataSetWrite(const DataSetWrite&) = delete;
  DataSetWrite& operator=(const DataSetWrite&) = delete;
  // Removes the temporary files of a write that was never committed.
  ~DataSetWrite();

  OutputFile& Traffic() { return traffic_; }
  OutputFile& Taxi() { return taxi_; }

  // Finishes both files, then puts both in place. When anything fails the
  // targets are as they were before (a traffic file already moved is put
  // back) and PairWriteError names the failure; should even that fail, the
  // error says so, and the journal left makes the next run end it.
  void Commit();

  std::string DatabaseFolder() const { return database_; }

 private:
  void CheckTargets() const;
  [[noreturn]] void PutBack(const std::string& failure, const PairJournal& journal);

  std::string database_;
  FileOperations& ops_;
  FolderLock lock_;
  OutputFile traffic_;
  OutputFile taxi_;
};

}  // namespace bgl
