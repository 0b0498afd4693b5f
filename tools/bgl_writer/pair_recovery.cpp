/*
 * Brings a data set's folder back to order after a write that was stopped. RecoverDataSet finds
 * the folder and takes its lock, then RecoverFolder follows a journal if there is one and clears
 * stray temporary files. The order matters: those files may be the very ones the journal still
 * needs, so they are cleared just when no problem was recorded. What happened comes back in one
 * FolderRecovery that the helpers fill in, notes for work done and problem for a journal that
 * could not be ended.
 */
#include "tools/bgl_writer/pair_recovery.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/bgl_writer/file_system.h"
#include "tools/bgl_writer/folder_lock.h"
#include "tools/bgl_writer/pair_journal.h"
#include "tools/bgl_writer/pair_stamp.h"

namespace fs = std::filesystem;

namespace bgl {
namespace {

// A journal is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxJournalBytes = 4096;

std::string JournalPath(const std::string& folder) { return (fs::path(folder) / kJournalName).string(); }

bool ReadJournalText(const std::string& path, std::string* text) {
  std::error_code error;
  // When file_size fails it returns the largest uintmax_t value, which is above the limit, so that
  // error is refused here too.
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kMaxJournalBytes) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  // A file that could not be opened leaves the stream failed and gives false. An empty file passes
  // with empty text, and ParseJournal then refuses it for not having five lines.
  return static_cast<bool>(in);
}

// Ends the replacement the journal in folder describes.
void EndInterruptedReplacement(const std::string& folder, FileOperations& ops, FolderRecovery& recovery) {
  const std::string path = JournalPath(folder);
  std::string text;
  // An unreadable journal and one with the wrong content are treated alike: nothing in the folder
  // is touched, and the user is told to decide.
  const auto journal = ReadJournalText(path, &text) ? ParseJournal(text) : std::nullopt;
  if (!journal) {
    recovery.problem = path +
                       " is not a journal this tool wrote; remove it once the data files there are "
                       "as they should be";
    return;
  }
  const bool forward = journal->direction == PairJournal::Direction::kForward;
  std::string reason;
  // On failure the journal and the files it names stay, so that a later run can try the same roll
  // again.
  if (!(forward ? RollForward(folder, *journal, ops, &reason) : RollBack(folder, *journal, ops, &reason))) {
    recovery.problem =
        "cannot end the interrupted replacement of the data files in " + folder + ": " + reason;
    return;
  }
  EndJournal(folder, *journal, ops);
  recovery.notes.push_back(
      forward ? folder +
                    ": finished the replacement of traffic.bgl and taxipark.bgl that an interrupted "
                    "run had begun (pair " +
                    PairIdText(journal->pairId) + " is in place)"
              : folder +
                    ": rolled back the replacement of traffic.bgl and taxipark.bgl that an interrupted "
                    "run had begun (the previous pair is in place)");
}

// Needs the folder's lock: the files of a write still under way have names of the same form and
// would be deleted.
void RemoveLeftovers(const std::string& folder, FileOperations& ops, FolderRecovery& recovery) {
  std::error_code error;
  std::size_t removed = 0;
  // The error_code forms do not throw for file system errors; a folder that cannot be listed ends
  // the loop, and what was removed until then is still reported.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsWriterTemporaryName(name)) continue;
    ops.Remove(it->path().string());
    // Counted when the name is really gone, so the note does not claim a file that could not be
    // removed.
    if (!files::Exists(it->path().string())) ++removed;
  }
  if (removed > 0) {
    recovery.notes.push_back(folder + ": removed " + std::to_string(removed) +
                             (removed == 1 ? " file" : " files") + " that interrupted writes had left");
  }
}

}  // namespace

std::string DatabaseFolderOf(const std::string& rootDir) {
  return (fs::path(rootDir.empty() ? "." : rootDir) / "database").string();
}

FolderRecovery RecoverFolder(const std::string& folder, FileOperations& ops) {
  FolderRecovery recovery;
  if (files::Exists(JournalPath(folder))) EndInterruptedReplacement(folder, ops, recovery);
  // The files of a journal that cannot be ended stay for the next try.
  if (recovery.problem.empty()) RemoveLeftovers(folder, ops, recovery);
  return recovery;
}

FolderRecovery RecoverDataSet(const std::string& rootDir, FileOperations& ops) {
  const std::string folder = DatabaseFolderOf(rootDir);
  if (!files::IsDirectory(folder)) return {};
  // Looked up before locking because it decides whether to wait. The answer may be out of date
  // once the lock is held, so RecoverFolder looks for the journal again.
  const bool underWay = files::Exists(JournalPath(folder));
  FolderLock lock;
  const FolderLock::Outcome outcome = lock.Acquire(folder, underWay);
  // Comes up when no journal was seen, as Acquire waits otherwise.
  if (outcome == FolderLock::Outcome::kBusy) return {};
  if (outcome == FolderLock::Outcome::kFailed) {
    FolderRecovery recovery;
    // Without a journal a folder that cannot be locked, for instance one this user may not open,
    // is no problem to report: there was nothing that had to be ended.
    if (underWay) {
      recovery.problem =
          "cannot lock " + folder + " to end the interrupted replacement of its data files: " + lock.Reason();
    }
    return recovery;
  }
  // The lock is a local object, so it is held until the recovery has finished and is released on
  // return.
  return RecoverFolder(folder, ops);
}

}  // namespace bgl
