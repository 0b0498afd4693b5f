/*
 * Takes the outputs in list order and stops at the first problem, returning its text. Each path is
 * compared with those before it and only then opened as a trial, so a shared file is reported as
 * such. Outputs with an empty path take no part in either step.
 */
#include "sim/cli/output_paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {
namespace {

std::string CheckOne(const OutputPath& out) {
  std::error_code failure;
  const fs::path path(out.path);
  if (fs::is_directory(path, failure))
    return "cannot write " + out.what + " " + out.path + ": it is a folder";
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, failure)) {
    return "cannot write " + out.what + " " + out.path + ": the folder " + folder.string() +
           " does not exist";
  }
  // Opening for appending creates a missing file and leaves an existing one whole.
  const bool existed = fs::exists(path, failure);
  std::FILE* probe = std::fopen(out.path.c_str(), "ab");
  if (probe == nullptr) return "cannot write " + out.what + " " + out.path;
  std::fclose(probe);
  // Only a file the probe itself made is taken away again.
  if (!existed) fs::remove(path, failure);
  return std::string();
}

}  // namespace

std::string CheckOutputPaths(const std::vector<OutputPath>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].path.empty()) continue;
    for (std::size_t j = 0; j < i; ++j) {
      std::error_code failure;
      // The normal forms match /a/./x with /a/x even when no file is there yet; equivalent finds
      // links to one file, but only once it exists, and an error there counts as no match.
      const fs::path a = fs::path(outputs[j].path).lexically_normal(),
                     b = fs::path(outputs[i].path).lexically_normal();
      if (!outputs[j].path.empty() && (a == b || fs::equivalent(a, b, failure))) {
        return outputs[j].what + " and " + outputs[i].what + " are the same file " + outputs[i].path;
      }
    }
    std::string problem = CheckOne(outputs[i]);
    if (!problem.empty()) return problem;
  }
  return std::string();
}

}  // namespace sim
