#include "sim/host/model_list.h"

#include <fstream>

namespace sim {

bool ReadModelList(const std::string& path, ModelList* list) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      line.erase(0, 3);
      list->byteOrderMark = true;
    }
    if (!line.empty() && line.back() == '\r') list->crLf = true;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(" \t\r");
    list->titles.push_back(ListedTitle{line.substr(first, last - first + 1), number});
  }
  return !in.bad();
}

}  // namespace sim
