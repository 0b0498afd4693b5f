#pragma once

// The lock that lets one write at a time into a data set's folder. It is
// the system's own lock on an open handle, so a process that is killed
// cannot leave it held: on POSIX flock on the folder itself, on Windows an
// exclusive open of DATABASE/.wendrel-lock, a file removed when the handle
// closes. Nothing is left in the folder either way.

#include <functional>
#include <string>

namespace bgl {

class FolderLock {
 public:
  enum class Outcome { kHeld, kBusy, kFailed };

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Takes the lock on folder. When another process holds it: with wait,
  // onWait is called once and the lock is waited for; without, kBusy.
  // kFailed with Reason() when the folder cannot be locked at all.
  Outcome Acquire(const std::string& folder, bool wait, const std::function<void()>& onWait = {});
  void Release();
  bool Held() const { return held_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool held_ = false;
  std::string reason_;
#if defined(_WIN32)
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace bgl
