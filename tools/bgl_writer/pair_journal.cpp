/*
 * Turns a pair journal into five lines of text and back, puts it on disk, and carries out what it
 * says. WriteJournal has to succeed before the first data file is renamed; then RollForward or
 * RollBack moves the files, and EndJournal cleans up once that has returned true. Progress is not
 * recorded anywhere: a roll reads it from which files still exist, so a repeat picks up where the
 * last one stopped. Nothing here takes the folder's lock, so the caller must hold it.
 */
#include "tools/bgl_writer/pair_journal.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/bgl_writer/file_system.h"
#include "tools/bgl_writer/pair_stamp.h"

namespace fs = std::filesystem;

namespace bgl {
namespace {

constexpr const char* kJournalTitle = "wendrel-bgl pair replacement";

std::string In(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

// Empty text is refused, so a name with a missing number, such as "traffic.bgl.new--0", does not
// pass. The cast is needed because isdigit is undefined for negative char values.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// TARGET.KIND-PID-N
bool IsTemporaryOf(const std::string& name, const std::string& target, const std::string& kind) {
  // For "traffic.bgl.new-812-0" the head is "traffic.bgl.new-" and the rest "812-0", split at its
  // first dash into "812" and "0". With "812-0-1" the second part would be "0-1", which is not all
  // digits. Since just digits may follow the head, no path separator gets through.
  const std::string head = target + "." + kind + "-";
  if (name.compare(0, head.size(), head) != 0) return false;
  const std::string rest = name.substr(head.size());
  const std::size_t dash = rest.find('-');
  return dash != std::string::npos && AllDigits(rest.substr(0, dash)) && AllDigits(rest.substr(dash + 1));
}

std::optional<PairJournal::File> ParseFile(std::istringstream& line, const std::string& target) {
  PairJournal::File file;
  std::string kept;
  if (!(line >> file.target >> file.temporary >> kept) || file.target != target ||
      !IsTemporaryOf(file.temporary, target, "new")) {
    return std::nullopt;
  }
  // A lone dash leaves kept empty, which RollBack takes as the order to remove the target.
  if (kept != "-") {
    if (!IsTemporaryOf(kept, target, "old")) return std::nullopt;
    file.kept = kept;
  }
  return file;
}

// The dash holds the place of an empty name: ParseFile reads words split at white space and would
// find the third one missing.
std::string FileLine(const PairJournal::File& file) {
  return file.target + " " + file.temporary + " " + (file.kept.empty() ? "-" : file.kept) + "\n";
}

}  // namespace

bool IsWriterTemporaryName(const std::string& name) {
  for (const char* target : {"traffic.bgl", "taxipark.bgl", kJournalName}) {
    if (IsTemporaryOf(name, target, "new") || IsTemporaryOf(name, target, "old")) return true;
  }
  return false;
}

// ParseJournal checks this layout line by line, so the two must change together.
std::string JournalText(const PairJournal& journal) {
  return std::string(kJournalTitle) + "\n" + "direction " +
         (journal.direction == PairJournal::Direction::kForward ? "forward" : "back") + "\n" + "pair " +
         PairIdText(journal.pairId) + "\n" + FileLine(journal.traffic) + FileLine(journal.taxi);
}

std::optional<PairJournal> ParseJournal(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // getline drops the newline that ends the last line, so the text JournalText makes gives exactly
  // five lines here. A journal cut short fails this count.
  if (lines.size() != 5 || lines[0] != kJournalTitle) return std::nullopt;
  PairJournal journal;
  if (lines[1] == "direction forward") {
    journal.direction = PairJournal::Direction::kForward;
  } else if (lines[1] == "direction back") {
    journal.direction = PairJournal::Direction::kBack;
  } else {
    return std::nullopt;
  }
  // 21 is the 5 characters of "pair " and the 16 digits that PairIdText writes.
  if (lines[2].size() != 21 || lines[2].compare(0, 5, "pair ") != 0) return std::nullopt;
  try {
    std::size_t used = 0;
    // stoull stops quietly at the first character that is not a hexadecimal digit: for "12g4..."
    // used is 2, and the line is refused. With no digit at all it throws, which the catch turns
    // into the same answer.
    journal.pairId = std::stoull(lines[2].substr(5), &used, 16);
    if (used != 16) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::istringstream trafficLine(lines[3]);
  std::istringstream taxiLine(lines[4]);
  auto traffic = ParseFile(trafficLine, "traffic.bgl");
  auto taxi = ParseFile(taxiLine, "taxipark.bgl");
  if (!traffic || !taxi) return std::nullopt;
  journal.traffic = *traffic;
  journal.taxi = *taxi;
  return journal;
}

bool WriteJournal(const std::string& folder, const PairJournal& journal, FileOperations& ops,
                  std::string* reason) {
  const std::string path = In(folder, kJournalName);
  const std::string temporary = path + ".new-" + std::to_string(files::ProcessId()) + "-0";
  // CreateNew refuses a name in use, and this one repeats within a process and whenever the system
  // gives out the same process id again, so a leftover has to go first.
  ops.Remove(temporary);
  bool taken = false;
  const int fd = files::CreateNew(temporary, &taken, reason);
  if (fd < 0) return false;
  const std::string text = JournalText(journal);
  // After a failed write the descriptor is still open and is closed here; SyncAndClose below
  // closes it itself.
  if (!files::WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), reason)) {
    files::Close(fd);
    ops.Remove(temporary);
    return false;
  }
  // The content is made durable before the rename. The other way round, a crash could leave the
  // journal's name on a file whose text had not reached the disk.
  if (!files::SyncAndClose(fd, reason) || !ops.Replace(temporary, path, reason)) {
    ops.Remove(temporary);
    return false;
  }
  // The rename itself must be durable before the caller touches a data file.
  files::SyncFolder(folder);
  return true;
}

bool RollForward(const std::string& folder, const PairJournal& journal, FileOperations& ops,
                 std::string* reason) {
  for (const PairJournal::File* file : {&journal.traffic, &journal.taxi}) {
    const std::string temporary = In(folder, file->temporary);
    // If a run stopped after traffic.bgl was renamed, the next one finds its temporary name gone,
    // skips it and goes on with taxipark.bgl.
    if (!files::Exists(temporary)) continue;  // already in place
    if (!ops.Replace(temporary, In(folder, file->target), reason)) {
      *reason = "cannot put " + In(folder, file->target) + " in place: " + *reason;
      return false;
    }
  }
  // Both renames are made durable before success is reported, because the caller then removes the
  // journal that could repeat them.
  files::SyncFolder(folder);
  return true;
}

bool RollBack(const std::string& folder, const PairJournal& journal, FileOperations& ops,
              std::string* reason) {
  for (const PairJournal::File* file : {&journal.traffic, &journal.taxi}) {
    const std::string target = In(folder, file->target);
    if (file->kept.empty()) {
      ops.Remove(target);  // there was none before
      // Whether the removal worked is judged by looking for the name again. A file that was
      // already gone counts as success, which keeps the step repeatable.
      if (files::Exists(target)) {
        *reason = "cannot remove " + target;
        return false;
      }
      continue;
    }
    const std::string kept = In(folder, file->kept);
    if (!files::Exists(kept)) continue;  // already put back
    if (!ops.Replace(kept, target, reason)) {
      *reason = "cannot put the previous " + target + " back: " + *reason;
      return false;
    }
  }
  files::SyncFolder(folder);
  return true;
}

// The journal goes first, durably. A stop after that leaves stray temporary names, which the next
// recovery clears; the other order could leave a journal naming files that are gone, which the
// rolls would read as steps already done.
void EndJournal(const std::string& folder, const PairJournal& journal, FileOperations& ops) {
  ops.Remove(In(folder, kJournalName));
  files::SyncFolder(folder);
  for (const PairJournal::File* file : {&journal.traffic, &journal.taxi}) {
    // After a roll forward the new files have been renamed and the kept copies remain; after a
    // roll back it is the reverse. The test for empty matters because an empty name joined to the
    // folder gives the folder itself.
    if (!file->temporary.empty()) ops.Remove(In(folder, file->temporary));
    if (!file->kept.empty()) ops.Remove(In(folder, file->kept));
  }
}

}  // namespace bgl
