#pragma once

// What the importer met in its inputs and what it did about it: every record
// it could not use is counted under a reason, with a few examples that name
// the file and line, so nothing is left out without a word.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fgimport {

// The largest XML file read (a traffic file, a ground network): FlightGear's
// are well under 10 MiB; a larger one is reported and left out.
inline constexpr std::size_t kMaxXmlFileBytes = std::size_t{256} << 20;

// Where a record was read: a file and a line (0 when the file as a whole is meant).
struct SourceRef {
  std::string file;
  long line = 0;
};

// "file:line" or "file".
std::string FormatSource(const SourceRef& at);

struct Issue {
  SourceRef at;
  std::string text;
};

// Issues grouped by a short code ("unknown-airport", "bad-time", ...): all are
// counted, the first few of each code are kept as examples.
class IssueLog {
 public:
  explicit IssueLog(std::size_t examplesPerCode = 5) : examplesPerCode_(examplesPerCode) {}

  void Add(const std::string& code, const SourceRef& at, const std::string& text);

  struct Group {
    std::size_t count = 0;
    std::vector<Issue> examples;
  };
  const std::map<std::string, Group>& Groups() const { return groups_; }
  std::size_t Count(const std::string& code) const;
  std::size_t Total() const;
  bool Empty() const { return groups_.empty(); }

 private:
  std::size_t examplesPerCode_;
  std::map<std::string, Group> groups_;
};

}  // namespace fgimport
