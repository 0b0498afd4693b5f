#pragma once

// The pair of data files a write is about to replace, as the commands that
// write one (compile, import) tell the user once it is replaced.

#include <string>

namespace bgl_cli {

struct FileSeen {
  bool present = false;
  unsigned long long bytes = 0;
  std::string modified;  // local time, YYYY-MM-DD HH:MM
};

struct PairSeen {
  std::string folder;  // ROOT/database, with the platform's separator
  FileSeen traffic, taxipark;
  bool Any() const { return traffic.present || taxipark.present; }
};

// What ROOT/database holds now.
PairSeen LookAtPair(const std::string& root);

// "replaced the files that were in FOLDER: traffic.bgl (N bytes of DATE), ..."; empty when there were none.
std::string DescribeReplaced(const PairSeen& before);

}  // namespace bgl_cli
