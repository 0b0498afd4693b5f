#include "tools/bgl_writer/folder_lock.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include "tools/platform/windows_api.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace bgl {

FolderLock::~FolderLock() { Release(); }

#if defined(_WIN32)

namespace {
// How long a waiting write sleeps between tries of the exclusive open.
constexpr DWORD kRetryMilliseconds = 100;
}  // namespace

FolderLock::Outcome FolderLock::Acquire(const std::string& folder, bool wait,
                                        const std::function<void()>& onWait) {
  Release();
  const std::string path = folder + "\\.wendrel-lock";
  bool told = false;
  for (;;) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = handle;
      held_ = true;
      return Outcome::kHeld;
    }
    const DWORD error = GetLastError();
    // Another holder, or its file between its close and its removal; access
    // denied with no such file is a folder this user may not write to.
    const bool held =
        error == ERROR_SHARING_VIOLATION ||
        (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!held) {
      reason_ = "error " + std::to_string(error);
      return Outcome::kFailed;
    }
    if (!wait) return Outcome::kBusy;
    if (!told && onWait) onWait();
    told = true;
    Sleep(kRetryMilliseconds);
  }
}

void FolderLock::Release() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  held_ = false;
}

#else

FolderLock::Outcome FolderLock::Acquire(const std::string& folder, bool wait,
                                        const std::function<void()>& onWait) {
  Release();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = std::strerror(errno);
    return Outcome::kFailed;
  }
  int result = ::flock(fd, LOCK_EX | LOCK_NB);
  if (result != 0 && errno == EWOULDBLOCK) {
    if (!wait) {
      ::close(fd);
      return Outcome::kBusy;
    }
    if (onWait) onWait();
    do {
      result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
  }
  if (result != 0) {
    reason_ = std::strerror(errno);
    ::close(fd);
    return Outcome::kFailed;
  }
  fd_ = fd;
  held_ = true;
  return Outcome::kHeld;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
  held_ = false;
}

#endif

}  // namespace bgl
