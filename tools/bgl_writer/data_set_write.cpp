/*
 * Streams two files into temporaries beside their targets, then renames both into place under a
 * journal. The constructor takes the folder lock first, recovers leftovers next and opens the
 * temporaries last. Bytes then run from Write through buffer_ to disk, while written_ and hash_
 * keep pace; Commit builds the stamp from both hashes, so all writing must be over by then.
 * placed_ settles what becomes of a temporary: Discard deletes it while the flag is false and
 * leaves it alone once true.
 */
#include "tools/bgl_writer/data_set_write.h"

#include <atomic>
#include <filesystem>
#include <iostream>

#include "tools/bgl_writer/file_system.h"
#include "tools/bgl_writer/pair_recovery.h"

namespace fs = std::filesystem;

namespace bgl {
namespace {

// Flush threshold, 1,048,576 bytes. Write never fills buffer_ beyond it, so the capacity reserved
// in Open is enough.
constexpr std::size_t kBufferBytes = 1 << 20;

// A name beside target that no other write of this process or another uses.
std::string TemporaryName(const std::string& target, const char* tag) {
  // The counter separates names within a process and the process id separates processes:
  // traffic.bgl.new-4711-0 may be followed by taxipark.bgl.new-4711-1. Staying beside target keeps
  // the later rename within one folder.
  static std::atomic<unsigned> counter{0};
  return target + "." + tag + "-" + std::to_string(files::ProcessId()) + "-" + std::to_string(counter++);
}

std::string BaseName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Open(const std::string& target) {
  target_ = target;
  // A name can be taken by a leftover of a killed run that had the same process id; each attempt
  // draws a fresh counter value.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(target, "new");
    bool taken = false;
    std::string reason;
    fd_ = files::CreateNew(temporary_, &taken, &reason);
    // Another name would not cure any other failure, so the first one ends the loop.
    if (fd_ < 0 && !taken) {
      temporary_.clear();
      std::string problem = "cannot create a file beside ";
      problem += target;
      problem += ": ";
      problem += reason;
      throw PairWriteError(problem, true);
    }
  }
  if (fd_ < 0) throw PairWriteError("cannot create a file beside " + target, true);
  buffer_.reserve(kBufferBytes);
}

void OutputFile::Flush() {
  std::string reason;
  if (!files::WriteAll(fd_, buffer_.data(), buffer_.size(), &reason))
    throw PairWriteError("cannot write " + temporary_ + ": " + reason, true);
  buffer_.clear();
}

void OutputFile::Write(const void* bytes, std::size_t count) {
  if (fd_ < 0) throw PairWriteError("writing " + target_ + " after it was closed", true);
  const auto* data = static_cast<const uint8_t*>(bytes);
  // Counted and hashed on entry, so Hash() includes bytes still buffered but not the stamp Finish
  // lays over them.
  written_ += count;
  hash_.Add(data, count);
  while (count > 0) {
    // With 1,048,000 bytes buffered and 1,000 arriving, 576 fill the buffer and are flushed, and
    // the other 424 start the next one.
    const std::size_t room = kBufferBytes - buffer_.size();
    const std::size_t take = count < room ? count : room;
    buffer_.insert(buffer_.end(), data, data + take);
    data += take;
    count -= take;
    if (buffer_.size() == kBufferBytes) Flush();
  }
}

void OutputFile::Finish(const Bytes& stamp) {
  if (fd_ < 0) return;
  Flush();
  // fd_ is given up before the steps below can throw, because each of them closes fd itself and
  // Discard must not close it again. If Flush throws, fd_ is still set and Discard closes it.
  const int fd = fd_;
  fd_ = -1;
  std::string reason;
  const bool stamped = stamp.empty() || written_ < kFileHeaderBytes ||
                       files::WriteAt(fd, 0, stamp.data(), stamp.size(), &reason);
  // A failed stamp skips SyncAndClose through the short circuit, so the descriptor is closed here.
  if (!stamped) files::Close(fd);
  if (!stamped || !files::SyncAndClose(fd, &reason))
    throw PairWriteError("cannot write " + temporary_ + ": " + reason, true);
}

// Closes before removing, since Windows does not delete a file this descriptor holds open. With
// fd_ and temporary_ reset, a second call does nothing, as when ~OutputFile follows ~DataSetWrite.
void OutputFile::Discard() {
  if (fd_ >= 0) {
    files::Close(fd_);
    fd_ = -1;
  }
  if (!placed_ && !temporary_.empty()) files::Remove(temporary_);
  temporary_.clear();
}

DataSetWrite::DataSetWrite(const std::string& rootDir, const DataSetWriteSettings& settings)
    : database_(DatabaseFolderOf(rootDir)),
      ops_(settings.files != nullptr ? *settings.files : SystemFiles()) {
  // The error only feeds the message; what decides is whether a folder is there afterwards.
  std::error_code error;
  fs::create_directories(database_, error);
  if (!files::IsDirectory(database_)) {
    throw PairWriteError("cannot make the folder " + database_ +
                             (error ? ": " + error.message() : std::string(": something else has that name")),
                         true);
  }
  const auto said = [this] {
    std::cerr << "wendrel-bgl: " << database_ << " is being written by another run; waiting for it to end\n";
  };
  switch (lock_.Acquire(database_, settings.waitForOtherWrites, said)) {
    case FolderLock::Outcome::kHeld:
      break;
    case FolderLock::Outcome::kBusy:
      throw PairWriteError(database_ + " is being written by another run; try again once it has ended", true);
    case FolderLock::Outcome::kFailed:
      throw PairWriteError("cannot lock " + database_ + " against other writes: " + lock_.Reason(), true);
  }
  // Needs the lock, and comes before Open so that this write's own temporaries cannot be among the
  // leftovers.
  const FolderRecovery recovery = RecoverFolder(database_, ops_);
  for (const std::string& note : recovery.notes) std::cerr << "wendrel-bgl: " << note << "\n";
  // Reported with false: after an unfinished recovery the folder may not hold the previous pair.
  if (!recovery.problem.empty()) throw PairWriteError(recovery.problem, false);
  traffic_.Open((fs::path(database_) / "traffic.bgl").string());
  taxi_.Open((fs::path(database_) / "taxipark.bgl").string());
}

// Runs before lock_ is destroyed. When the constructor throws, this body is skipped and
// ~OutputFile of each member cleans up instead.
DataSetWrite::~DataSetWrite() {
  traffic_.Discard();
  taxi_.Discard();
}

void DataSetWrite::CheckTargets() const {
  for (const OutputFile* file : {&traffic_, &taxi_}) {
    if (files::IsSymbolicLink(file->Target())) {
      throw PairWriteError(file->Target() +
                               " is a symbolic link; the data files are replaced only as plain files (a "
                               "rename would replace the link, not the file it leads to): remove the link, "
                               "or write to the folder it leads to",
                           true);
    }
    if (files::IsDirectory(file->Target()))
      throw PairWriteError(file->Target() + " is a folder, not a data file", true);
  }
}

// Always throws. The journal is rewritten as kBack before any file moves, so a kill during the
// rollback lets the next run carry on backwards. If either step fails, EndJournal is not reached
// and the journal stays for that run.
void DataSetWrite::PutBack(const std::string& failure, const PairJournal& journal) {
  PairJournal back = journal;
  back.direction = PairJournal::Direction::kBack;
  std::string reason;
  if (WriteJournal(database_, back, ops_, &reason) && RollBack(database_, back, ops_, &reason)) {
    EndJournal(database_, back, ops_);
    throw PairWriteError(failure + "; the previous pair is back in place", true);
  }
  throw PairWriteError(failure + "; and the traffic file it came with could not be put back (" + reason +
                           "): the next run of wendrel-bgl in " + database_ + " ends the replacement",
                       false);
}

void DataSetWrite::Commit() {
  // Both files carry the id of the pair, from the bytes of both.
  const Bytes stamp = PairStampBytes(PairId(traffic_.Hash(), taxi_.Hash()));
  PairJournal journal;
  journal.pairId = PairId(traffic_.Hash(), taxi_.Hash());
  // Both files are synced and closed before the first rename, so a target's name does not come to
  // stand for content still on its way to disk.
  traffic_.Finish(stamp);
  taxi_.Finish(stamp);
  CheckTargets();
  // Bare file names, to be read relative to database_. The third field, kept, stays empty when
  // there was no earlier file to copy.
  journal.traffic = {BaseName(traffic_.Target()), BaseName(traffic_.TemporaryPath()), ""};
  journal.taxi = {BaseName(taxi_.Target()), BaseName(taxi_.TemporaryPath()), ""};
  // Copies of the files replaced, from which a failed or stopped replacement is put back.
  for (const auto& [file, entry] :
       {std::pair{&traffic_, &journal.traffic}, std::pair{&taxi_, &journal.taxi}}) {
    if (!files::Exists(file->Target())) continue;
    const std::string kept = TemporaryName(file->Target(), "old");
    std::string reason;
    if (!ops_.KeepCopy(file->Target(), kept, &reason)) {
      EndJournal(database_, journal, ops_);
      throw PairWriteError("cannot keep a copy of " + file->Target() + " to put back: " + reason, true);
    }
    // Set only once the copy exists, so the journal names no copy that was not made.
    entry->kept = BaseName(kept);
  }
  // The new names have to be durable before a journal that relies on them.
  files::SyncFolder(database_);
  std::string reason;
  // Must succeed before the first rename; from then on a stopped run leaves a journal to follow.
  if (!WriteJournal(database_, journal, ops_, &reason)) {
    EndJournal(database_, journal, ops_);
    throw PairWriteError("cannot write the journal of the replacement in " + database_ + ": " + reason, true);
  }
  // Nothing has moved if this fails, so ending the journal is enough and no rollback is needed.
  if (!ops_.Replace(traffic_.TemporaryPath(), traffic_.Target(), &reason)) {
    EndJournal(database_, journal, ops_);
    throw PairWriteError(
        "cannot put " + traffic_.Target() + " in place: " + reason + "; the previous pair is unchanged",
        true);
  }
  // From here until the second rename the folder holds a new traffic file beside the old taxi
  // file, which is why a failure below goes through PutBack.
  traffic_.placed_ = true;
  if (!ops_.Replace(taxi_.TemporaryPath(), taxi_.Target(), &reason)) {
    // The new taxi path file stays for the journal, whichever way it points now.
    taxi_.placed_ = true;
    PutBack("cannot put " + taxi_.Target() + " in place: " + reason, journal);
  }
  taxi_.placed_ = true;
  // Syncs the renames before the journal ends; otherwise a power cut could lose a rename with no
  // journal left to complete it.
  files::SyncFolder(database_);
  EndJournal(database_, journal, ops_);
}

}  // namespace bgl
