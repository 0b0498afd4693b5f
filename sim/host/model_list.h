#pragma once

// The list of model titles a simulator has installed: a text file, one title
// a line. `wendrel-sim --models`, `wendrel-bgl check --models` and
// `wendrel-bgl import --titles` all read it with this reader, so the three
// agree on what a title is: blanks and a CR at either end of a line are not
// part of it, blank lines are skipped, and a UTF-8 byte-order mark at the
// start of the file is not part of the first title.

#include <string>
#include <vector>

namespace sim {

struct ListedTitle {
  std::string text;
  long line = 0;  // counted from 1
};

struct ModelList {
  std::vector<ListedTitle> titles;  // in file order, as written (duplicates kept)
  bool byteOrderMark = false;       // the file began with one
  bool crLf = false;                // some line ended in CR LF
};

// False when the file is not a regular file, cannot be opened or read, or has
// a line longer than platform::kMaxTextLineBytes.
bool ReadModelList(const std::string& path, ModelList* list);

}  // namespace sim
