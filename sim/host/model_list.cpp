/*
 * Reads a text file of model titles, one to a line, and notes its byte order mark and line
 * endings.
 */
#include "sim/host/model_list.h"

#include <fstream>

#include "tools/platform/bounded_read.h"

namespace sim {

// Titles are appended as they are read, so a false return can leave some in the list.
bool ReadModelList(const std::string& path, ModelList* list) {
  // Only a regular file, and no line longer than the longest a text input holds.
  if (!platform::NotRegularFileReason(path).empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  long number = 0;
  for (;;) {
    const platform::LineRead read = platform::ReadBoundedLine(in, line);
    if (read == platform::LineRead::kTooLong) return false;
    if (read == platform::LineRead::kEnd) break;
    ++number;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      line.erase(0, 3);
      list->byteOrderMark = true;
    }
    // One such line is enough to set the flag for the file.
    if (!line.empty() && line.back() == '\r') list->crLf = true;
    const std::size_t first = line.find_first_not_of(" \t\r");
    // Blank lines give no title but are counted, so a title after two of them has number 3.
    if (first == std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(" \t\r");
    list->titles.push_back(ListedTitle{line.substr(first, last - first + 1), number});
  }
  return !in.bad();
}

}  // namespace sim
