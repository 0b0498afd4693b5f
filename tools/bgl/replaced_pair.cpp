/*
 * Records the size and time of the two data files, then words that record as a message. LookAtPair
 * has to run before the write, since afterwards the disk shows the new files; DescribeReplaced
 * uses the record alone.
 */
#include "tools/bgl/replaced_pair.h"

#include <sys/stat.h>

#include <array>
#include <ctime>
#include <filesystem>

namespace bgl_cli {
namespace {

FileSeen LookAtFile(const std::filesystem::path& path) {
  FileSeen seen;
  struct stat info {};
  // A failed stat and anything but a regular file, such as a directory, both count as absent.
  if (stat(path.string().c_str(), &info) != 0 || (info.st_mode & S_IFMT) != S_IFREG) return seen;
  seen.present = true;
  seen.bytes = static_cast<unsigned long long>(info.st_size);
  const std::time_t when = info.st_mtime;
  const std::tm* local =
      std::localtime(&when);  // NOLINT(concurrency-mt-unsafe): called before any worker starts
  std::array<char, 32> text{};
  // On failure the time stays empty and Describe leaves it out, giving for example "traffic.bgl
  // (2048 bytes)".
  if (local && std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", local) > 0)
    seen.modified = text.data();
  return seen;
}

std::string Describe(const char* name, const FileSeen& file) {
  std::string text = std::string(name) + " (" + std::to_string(file.bytes) + " bytes";
  if (!file.modified.empty()) text += " of " + file.modified;
  return text + ")";
}

}  // namespace

PairSeen LookAtPair(const std::string& root) {
  const std::filesystem::path folder = std::filesystem::path(root) / "database";
  PairSeen seen;
  // make_preferred changes a path in place, so it works on a copy.
  seen.folder = std::filesystem::path(folder).make_preferred().string();
  seen.traffic = LookAtFile(folder / "traffic.bgl");
  seen.taxipark = LookAtFile(folder / "taxipark.bgl");
  return seen;
}

std::string DescribeReplaced(const PairSeen& before) {
  if (!before.Any()) return "";
  std::string text = "replaced the files that were in " + before.folder + ": ";
  if (before.traffic.present) text += Describe("traffic.bgl", before.traffic);
  if (before.traffic.present && before.taxipark.present) text += " and ";
  if (before.taxipark.present) text += Describe("taxipark.bgl", before.taxipark);
  return text;
}

}  // namespace bgl_cli
