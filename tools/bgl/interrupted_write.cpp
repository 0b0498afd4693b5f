/*
 * Runs the data set's recovery and prints its notes, then its problem, to standard error under the
 * command's name; only a nonempty problem gives false.
 */
#include "tools/bgl/interrupted_write.h"

#include <iostream>

#include "tools/bgl_writer/pair_recovery.h"

namespace bgl_cli {

bool EndInterruptedWrites(const std::string& rootDir, const char* command) {
  const bgl::FolderRecovery recovery = bgl::RecoverDataSet(rootDir);
  for (const std::string& note : recovery.notes)
    std::cerr << "wendrel-bgl " << command << ": " << note << "\n";
  if (recovery.problem.empty()) return true;
  std::cerr << "wendrel-bgl " << command << ": " << recovery.problem << "\n";
  return false;
}

}  // namespace bgl_cli
