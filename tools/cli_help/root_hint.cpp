/*
 * Looks for a database/ directory one level above a folder, then one level below it, and words
 * what it finds as the tail of an error message.
 */
#include "tools/cli_help/root_hint.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace cli_help {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kListed = 3;

bool HoldsDataSet(const fs::path& folder) {
  std::error_code failure;
  return fs::is_directory(folder / "database", failure);
}

}  // namespace

std::string RootHint(const std::string& root) {
  const fs::path given = fs::path(root).lexically_normal();
  // A trailing slash leaves an empty file name: "data/x/" becomes "data/x" here, so that
  // parent_path() below gives "data" and not the same folder again.
  const fs::path folder = given.has_filename() ? given : given.parent_path();
  if (folder.has_parent_path() && folder.parent_path() != folder && HoldsDataSet(folder.parent_path())) {
    return "; did you mean " + folder.parent_path().string() + " (it holds database/)?";
  }
  std::vector<std::string> inside;
  std::error_code failure;
  // The error_code forms let an absent or unreadable folder end the loop without a filesystem
  // exception.
  for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
    std::error_code kind;
    if (it->is_directory(kind) && HoldsDataSet(it->path())) inside.push_back(it->path().string());
  }
  if (inside.empty()) return "";
  // Directory order is unspecified; sorting keeps the message the same from run to run.
  std::sort(inside.begin(), inside.end());
  std::string hint = "; data sets in it: ";
  for (std::size_t i = 0; i < inside.size() && i < kListed; ++i) hint += (i ? ", " : "") + inside[i];
  if (inside.size() > kListed) hint += " and " + std::to_string(inside.size() - kListed) + " more";
  return hint;
}

std::string MissingDatabaseNote(const std::string& root) {
  if (HoldsDataSet(root)) return "";
  return root + " has no database/ folder" + RootHint(root);
}

}  // namespace cli_help
