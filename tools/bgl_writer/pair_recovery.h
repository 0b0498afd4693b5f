#pragma once

// What every tool does first with a data set's folder: an interrupted
// replacement of the pair is taken to its end as its journal says
// (pair_journal.h), and files that killed writes left behind (temporary
// names of the writer's own form) are removed. Only with the folder's lock
// held (folder_lock.h), so a write under way is never disturbed.

#include <string>
#include <vector>

#include "tools/bgl_writer/file_operations.h"

namespace bgl {

struct FolderRecovery {
  std::vector<std::string> notes;  // what was done, one line each, naming the folder
  std::string problem;             // set when an interrupted replacement could not be ended
};

// With the lock on folder held.
FolderRecovery RecoverFolder(const std::string& folder, FileOperations& ops = SystemFiles());

// For ROOT/database: takes its lock, waiting only when a replacement is
// under way there (it takes moments), recovers, and lets the lock go. A
// folder that is not there, or that a write is busy with, is left alone.
FolderRecovery RecoverDataSet(const std::string& rootDir, FileOperations& ops = SystemFiles());

// ROOT/database, "./database" for an empty root.
std::string DatabaseFolderOf(const std::string& rootDir);

}  // namespace bgl
