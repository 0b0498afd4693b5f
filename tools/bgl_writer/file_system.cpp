/*
 * Offers one set of file primitives over two systems, C runtime and Win32 calls on Windows and
 * POSIX calls elsewhere. A new file goes through CreateNew, WriteAll, possibly WriteAt, then
 * SyncAndClose, and is finally moved by name with Replace. Functions that take a reason fill it on
 * failure from errno or the last Win32 error, read before a later call can change it; the others
 * report no cause.
 */
#include "tools/bgl_writer/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include "tools/platform/windows_api.h"
#else
#include <unistd.h>
#endif

namespace bgl::files {
namespace {

std::string ErrnoReason() { return std::strerror(errno); }

#if defined(_WIN32)
// The system's text for the last Win32 error, without its line break.
std::string LastErrorReason() {
  // Read first, because the calls below may overwrite it.
  const DWORD code = GetLastError();
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through &text, hence
  // the cast and the LocalFree. IGNORE_INSERTS leaves placeholders alone, as no arguments are
  // passed.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length > 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", which fits inside a longer message.
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' || reason.back() == ' '))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(code) : reason;
}
#endif

}  // namespace

#if defined(_WIN32)

// _O_EXCL makes an existing name fail instead of being overwritten, and *taken tells the caller
// that another name may work.
int CreateNew(const std::string& path, bool* taken, std::string* reason) {
  // Binary: the data files are bytes, never text with its line ends translated.
  const int fd =
      ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  *taken = fd < 0 && errno == EEXIST;
  if (fd < 0) *reason = ErrnoReason();
  return fd;
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t count, std::string* reason) {
  while (count > 0) {
    // _write returns an int, so a piece is at most 1,073,741,824 bytes: 2.5 GiB goes out as 1, 1
    // and 0.5 GiB.
    const unsigned piece = count < (1u << 30) ? static_cast<unsigned>(count) : (1u << 30);
    const int n = ::_write(fd, bytes, piece);
    if (n <= 0) {
      *reason = n < 0 ? ErrnoReason() : "nothing could be written";
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAt(int fd, uint64_t offset, const uint8_t* bytes, std::size_t count, std::string* reason) {
  // Moves the descriptor's position, unlike pwrite in the POSIX version; a later WriteAll would
  // continue right after these bytes.
  if (::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
    *reason = ErrnoReason();
    return false;
  }
  return WriteAll(fd, bytes, count, reason);
}

// Takes over fd whatever the result; the caller must not use or close it again.
bool SyncAndClose(int fd, std::string* reason) {
  if (::_commit(fd) != 0) {
    *reason = ErrnoReason();
    ::_close(fd);
    return false;
  }
  if (::_close(fd) != 0) {
    *reason = ErrnoReason();
    return false;
  }
  return true;
}

void Close(int fd) { ::_close(fd); }

bool Replace(const std::string& from, const std::string& to, std::string* reason) {
  // The C library's rename refuses an existing target on Windows.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  *reason = LastErrorReason();
  return false;
}

bool Link(const std::string& existing, const std::string& name) {
  // The Win32 call takes the new name first, the reverse of this function's order.
  return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr) != 0;
}

void Remove(const std::string& path) { DeleteFileA(path.c_str()); }

bool MakePrivateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsSymbolicLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Any reparse point counts, junctions included.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Does nothing here; Replace already asks for a written-through move.
void SyncFolder(const std::string&) {}

unsigned ProcessId() { return static_cast<unsigned>(GetCurrentProcessId()); }

#else

int CreateNew(const std::string& path, bool* taken, std::string* reason) {
  // O_EXCL also refuses a symbolic link at path, even one leading nowhere. The umask narrows 0666.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  *taken = fd < 0 && errno == EEXIST;
  if (fd < 0) *reason = ErrnoReason();
  return fd;
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t count, std::string* reason) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    // A signal arrived before any byte was written, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure, or the loop could spin without progress.
    if (n <= 0) {
      *reason = n < 0 ? ErrnoReason() : "nothing could be written";
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAt(int fd, uint64_t offset, const uint8_t* bytes, std::size_t count, std::string* reason) {
  while (count > 0) {
    const ssize_t n = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *reason = n < 0 ? ErrnoReason() : "nothing could be written";
      return false;
    }
    bytes += n;
    // After a short write the offset must advance with the pointer, or the rest would land on the
    // bytes just written.
    offset += static_cast<uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncAndClose(int fd, std::string* reason) {
  // Some file systems cannot sync a file (EINVAL): what was written stands.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    *reason = ErrnoReason();
    ::close(fd);
    return false;
  }
  // Some file systems report a delayed write error only on close.
  if (::close(fd) != 0) {
    *reason = ErrnoReason();
    return false;
  }
  return true;
}

void Close(int fd) { ::close(fd); }

bool Replace(const std::string& from, const std::string& to, std::string* reason) {
  // Within one file system the switch is atomic: a reader opening to gets the old file or the new
  // one. Across file systems rename fails.
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *reason = ErrnoReason();
  return false;
}

bool Link(const std::string& existing, const std::string& name) {
  return ::link(existing.c_str(), name.c_str()) == 0;
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

// True only if this call made the folder; one that already exists gives false.
bool MakePrivateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as one.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself, so a link leading nowhere still exists.
  return ::lstat(path.c_str(), &info) == 0;
}

// Syncing a file does not cover its name; the folder needs its own fsync for new names and renames
// to last. Failures are ignored.
void SyncFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

unsigned ProcessId() { return static_cast<unsigned>(::getpid()); }

#endif

}  // namespace bgl::files
