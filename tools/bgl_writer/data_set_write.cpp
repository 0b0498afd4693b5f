/*
 * Writes the two data files under temporary names beside their targets and renames both into place
 * at the end. Bytes go from Write into a buffer and from there to the descriptor, which Finish
 * syncs and closes. DataSetWrite opens both files at construction; the caller fills them and then
 * calls Commit. Without a Commit, the destructors remove the temporary files.
 */
#include "tools/bgl_writer/data_set_write.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "tools/bgl_writer/file_system.h"

namespace fs = std::filesystem;

namespace bgl {
namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

// A name beside target that no other write of this process or another uses.
std::string TemporaryName(const std::string& target, const char* tag) {
  // The process id keeps processes apart and the counter keeps calls within one apart, as in
  // traffic.bgl.new-4711-0 and then traffic.bgl.new-4711-1.
  static std::atomic<unsigned> counter{0};
  return target + "." + tag + "-" + std::to_string(files::ProcessId()) + "-" + std::to_string(counter++);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Open(const std::string& target) {
  target_ = target;
  // Only a name already taken, perhaps left by an earlier process with the same id, is worth
  // another try; the counter gives a fresh one each time.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(target, "new");
    bool taken = false;
    std::string reason;
    fd_ = files::CreateNew(temporary_, &taken, &reason);
    if (fd_ < 0 && !taken) {
      temporary_.clear();
      std::string problem = "cannot create a file beside ";
      problem += target;
      problem += ": ";
      problem += reason;
      throw std::runtime_error(problem);
    }
  }
  if (fd_ < 0) throw std::runtime_error("cannot create a file beside " + target);
  buffer_.reserve(kBufferBytes);
}

void OutputFile::Flush() {
  std::string reason;
  if (!files::WriteAll(fd_, buffer_.data(), buffer_.size(), &reason))
    throw std::runtime_error("cannot write " + temporary_ + ": " + reason);
  buffer_.clear();
}

void OutputFile::Write(const void* bytes, std::size_t count) {
  if (fd_ < 0) throw std::runtime_error("writing " + target_ + " after it was closed");
  const auto* data = static_cast<const uint8_t*>(bytes);
  written_ += count;
  while (count > 0) {
    // With 10 bytes of room, a write of 30 fills them, flushes and buffers the other 20; flushing
    // as soon as the buffer is full leaves room for the next pass.
    const std::size_t room = kBufferBytes - buffer_.size();
    const std::size_t take = count < room ? count : room;
    buffer_.insert(buffer_.end(), data, data + take);
    data += take;
    count -= take;
    if (buffer_.size() == kBufferBytes) Flush();
  }
}

void OutputFile::Finish() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  // SyncAndClose closes the descriptor even when the sync fails, so it is given up first; Discard
  // would otherwise close it a second time.
  fd_ = -1;
  std::string reason;
  if (!files::SyncAndClose(fd, &reason))
    throw std::runtime_error("cannot write " + temporary_ + ": " + reason);
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    files::Close(fd_);
    fd_ = -1;
  }
  if (!placed_ && !temporary_.empty()) files::Remove(temporary_);
  temporary_.clear();
}

DataSetWrite::DataSetWrite(const std::string& rootDir) {
  database_ = (fs::path(rootDir.empty() ? "." : rootDir) / "database").string();
  std::error_code error;
  fs::create_directories(database_, error);
  if (!files::IsDirectory(database_)) {
    throw std::runtime_error(
        "cannot make the folder " + database_ +
        (error ? ": " + error.message() : std::string(": something else has that name")));
  }
  traffic_.Open((fs::path(database_) / "traffic.bgl").string());
  taxi_.Open((fs::path(database_) / "taxipark.bgl").string());
}

DataSetWrite::~DataSetWrite() {
  traffic_.Discard();
  taxi_.Discard();
}

void DataSetWrite::Commit() {
  // Both files are complete before either target is touched, so a write error leaves the old pair
  // alone.
  traffic_.Finish();
  taxi_.Finish();
  for (const OutputFile* file : {&traffic_, &taxi_}) {
    // Tested before any rename: a folder in the taxi file's place would otherwise show only after
    // the traffic file had moved.
    if (files::IsDirectory(file->Target()))
      throw std::runtime_error(file->Target() + " is a folder, not a data file");
  }
  // The traffic file goes first; a link to the one it replaces lets it be put
  // back should the taxi path file not go in after it.
  const std::string& trafficTarget = traffic_.Target();
  const bool hadTraffic = files::Exists(trafficTarget);
  std::string backup;
  if (hadTraffic) {
    backup = TemporaryName(trafficTarget, "old");
    if (!files::Link(trafficTarget, backup)) backup.clear();
  }
  std::string reason;
  if (!files::Replace(traffic_.TemporaryPath(), trafficTarget, &reason)) {
    if (!backup.empty()) files::Remove(backup);
    throw std::runtime_error("cannot put " + trafficTarget + " in place: " + reason);
  }
  traffic_.placed_ = true;
  // The new traffic file is already in place here. With a backup, the old one is renamed back over
  // it; if there was none before, the new one is removed; if the link could not be made, the new
  // one stays and the message says so.
  if (!files::Replace(taxi_.TemporaryPath(), taxi_.Target(), &reason)) {
    std::string ignored;
    if (!backup.empty()) {
      files::Replace(backup, trafficTarget, &ignored);
    } else if (!hadTraffic) {
      files::Remove(trafficTarget);
    }
    throw std::runtime_error("cannot put " + taxi_.Target() + " in place: " + reason +
                             (backup.empty() && hadTraffic
                                  ? " (and the traffic file it came with could not be "
                                    "put back)"
                                  : "; the previous pair is unchanged"));
  }
  taxi_.placed_ = true;
  if (!backup.empty()) files::Remove(backup);
}

}  // namespace bgl
