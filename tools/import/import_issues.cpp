/*
 * Counts input problems under a code in an ordered map and formats the place where each was met.
 */
#include "tools/import/import_issues.h"

namespace fgimport {

std::string FormatSource(const SourceRef& at) {
  if (at.line <= 0) return at.file;
  return at.file + ":" + std::to_string(at.line);
}

void IssueLog::Add(const std::string& code, const SourceRef& at, const std::string& text) {
  Group& group = groups_[code];
  ++group.count;
  // Past the limit only the count grows: by default a code met 1,000 times still holds five
  // examples.
  if (group.examples.size() < examplesPerCode_) group.examples.push_back(Issue{at, text});
}

std::size_t IssueLog::Count(const std::string& code) const {
  auto it = groups_.find(code);
  return it == groups_.end() ? 0 : it->second.count;
}

std::size_t IssueLog::Total() const {
  std::size_t total = 0;
  for (const auto& [code, group] : groups_) total += group.count;
  return total;
}

}  // namespace fgimport
