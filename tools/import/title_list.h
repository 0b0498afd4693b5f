#pragma once

// The titles an import may write (`import --titles FILE`): the simulator's
// model list, read by the reader wendrel-sim and check use, less what the
// plug-in could not show as written. A title longer than the plug-in keeps,
// one with a double quote (a model map cannot hold it) and one that differs
// from an earlier title only in letter case are left out, each with a line
// naming file and line.

#include <string>
#include <vector>

#include "sim/host/model_list.h"
#include "tools/import/import_issues.h"

namespace fgimport {

struct UsableTitles {
  std::string file;
  std::vector<sim::ListedTitle> titles;  // in file order
  std::size_t read = 0;                  // titles in the file
  bool byteOrderMark = false, crLf = false;
};

// False, with `failure` naming the file, when it cannot be read or leaves no title to use.
bool ReadUsableTitles(const std::string& path, std::size_t limit, UsableTitles* out, IssueLog* issues,
                      std::string* failure);

}  // namespace fgimport
