#pragma once

// The file operations that replacing a data set's pair goes through, as an
// interface: the writer and the recovery of an interrupted replacement take
// one, so a test can make a rename fail or stop the process between two
// renames. SystemFiles() does them on the file system (file_system.h).

#include <string>

namespace bgl {

class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // Renames from to to, replacing a file that to names; false with *reason.
  virtual bool Replace(const std::string& from, const std::string& to, std::string* reason);
  // A second name for the file existing: a hard link, or where the file
  // system has none, a copy. False with *reason.
  virtual bool KeepCopy(const std::string& existing, const std::string& name, std::string* reason);
  virtual void Remove(const std::string& path);
};

FileOperations& SystemFiles();

}  // namespace bgl
