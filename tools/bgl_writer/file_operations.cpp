/*
 * Forwards the replaceable operations to the file system helpers, falling back to a byte copy
 * where no hard link can be made.
 */
#include "tools/bgl_writer/file_operations.h"

#include <filesystem>

#include "tools/bgl_writer/file_system.h"

namespace bgl {

bool FileOperations::Replace(const std::string& from, const std::string& to, std::string* reason) {
  return files::Replace(from, to, reason);
}

bool FileOperations::KeepCopy(const std::string& existing, const std::string& name, std::string* reason) {
  // A link suffices: the later rename takes over the target's name, not the old content.
  if (files::Link(existing, name)) return true;
  std::error_code error;
  if (std::filesystem::copy_file(existing, name, error)) return true;
  files::Remove(name);
  *reason = error ? error.message() : "it cannot be copied";
  return false;
}

void FileOperations::Remove(const std::string& path) { files::Remove(path); }

FileOperations& SystemFiles() {
  static FileOperations system;
  return system;
}

}  // namespace bgl
