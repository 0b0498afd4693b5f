#pragma once

// The journal of a pair replacement. No platform renames two files at once,
// so the writer records its intent before the first rename: the file
// DATABASE/pair-replace.journal names, for each of the two data files, the
// complete new file waiting under a temporary name and the copy of the file
// it replaces (or that there was none), and the direction: forward (the new
// pair goes in) or back (the old pair is put back). Whoever finds a journal
// with the folder's lock held (folder_lock.h) follows it to its end, so the
// folder holds the old pair or the new pair and never one of each:
//
//   forward: every new file still under its temporary name is renamed into place
//   back:    every kept copy is renamed back; a file that had none is removed
//
// Both are safe to repeat after being stopped part way. Then the journal goes,
// and with it the copies and temporary files. The journal is written under a
// temporary name and renamed, so it is whole or not there. The names in it are
// checked against the writer's own (traffic.bgl.new-PID-N and the like): a
// journal can name nothing outside the folder and no other file in it.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/bgl_writer/file_operations.h"

namespace bgl {

inline constexpr const char* kJournalName = "pair-replace.journal";

struct PairJournal {
  enum class Direction { kForward, kBack };
  struct File {
    std::string target;     // "traffic.bgl" or "taxipark.bgl"
    std::string temporary;  // the new file, e.g. "traffic.bgl.new-812-0"
    std::string kept;       // the copy of the file replaced; empty: there was none
  };
  Direction direction = Direction::kForward;
  uint64_t pairId = 0;
  File traffic;
  File taxi;
};

// A temporary name the writer gives beside target: TARGET.new-PID-N or
// TARGET.old-PID-N, target one of the two data files or the journal.
bool IsWriterTemporaryName(const std::string& name);

std::string JournalText(const PairJournal& journal);
// The journal in text; nothing when it is not one the writer wrote.
std::optional<PairJournal> ParseJournal(const std::string& text);

// Writes folder's journal under a temporary name and renames it into place.
bool WriteJournal(const std::string& folder, const PairJournal& journal, FileOperations& ops,
                  std::string* reason);

// Each true when every step succeeded, otherwise false with *reason; the
// journal stays for the next run.
bool RollForward(const std::string& folder, const PairJournal& journal, FileOperations& ops,
                 std::string* reason);
bool RollBack(const std::string& folder, const PairJournal& journal, FileOperations& ops,
              std::string* reason);
// Removes the journal, then the kept copies and temporary files it names.
void EndJournal(const std::string& folder, const PairJournal& journal, FileOperations& ops);

}  // namespace bgl
