#include "tools/bgl_writer/data_set_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bgl {
namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

std::string SystemReason() { return std::strerror(errno); }

// A name beside target that no other write of this process or another uses.
std::string TemporaryName(const std::string& target, const char* tag) {
  static std::atomic<unsigned> counter{0};
  return target + "." + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Open(const std::string& target) {
  target_ = target;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(target, "new");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      const std::string reason = SystemReason();
      temporary_.clear();
      throw std::runtime_error("cannot create a file beside " + target + ": " + reason);
    }
  }
  if (fd_ < 0) throw std::runtime_error("cannot create a file beside " + target);
  buffer_.reserve(kBufferBytes);
}

void OutputFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write " + temporary_ + ": " + SystemReason());
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::Write(const void* bytes, std::size_t count) {
  if (fd_ < 0) throw std::runtime_error("writing " + target_ + " after it was closed");
  const auto* data = static_cast<const uint8_t*>(bytes);
  written_ += count;
  while (count > 0) {
    const std::size_t room = kBufferBytes - buffer_.size();
    const std::size_t take = count < room ? count : room;
    buffer_.insert(buffer_.end(), data, data + take);
    data += take;
    count -= take;
    if (buffer_.size() == kBufferBytes) Flush();
  }
}

void OutputFile::Finish() {
  if (fd_ < 0) return;
  Flush();
  if (::fsync(fd_) != 0 && errno != EINVAL) {
    throw std::runtime_error("cannot write " + temporary_ + ": " + SystemReason());
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw std::runtime_error("cannot write " + temporary_ + ": " + SystemReason());
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!placed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

DataSetWrite::DataSetWrite(const std::string& rootDir) {
  database_ = (fs::path(rootDir.empty() ? "." : rootDir) / "database").string();
  std::error_code error;
  fs::create_directories(database_, error);
  if (!IsDirectory(database_)) {
    throw std::runtime_error(
        "cannot make the folder " + database_ +
        (error ? ": " + error.message() : std::string(": something else has that name")));
  }
  traffic_.Open((fs::path(database_) / "traffic.bgl").string());
  taxi_.Open((fs::path(database_) / "taxipark.bgl").string());
}

DataSetWrite::~DataSetWrite() {
  traffic_.Discard();
  taxi_.Discard();
}

void DataSetWrite::Commit() {
  traffic_.Finish();
  taxi_.Finish();
  for (const OutputFile* file : {&traffic_, &taxi_}) {
    if (IsDirectory(file->Target()))
      throw std::runtime_error(file->Target() + " is a folder, not a data file");
  }
  // The traffic file goes first; a link to the one it replaces lets it be put
  // back should the taxi path file not go in after it.
  const std::string& trafficTarget = traffic_.Target();
  const bool hadTraffic = Exists(trafficTarget);
  std::string backup;
  if (hadTraffic) {
    backup = TemporaryName(trafficTarget, "old");
    if (::link(trafficTarget.c_str(), backup.c_str()) != 0) backup.clear();
  }
  if (::rename(traffic_.TemporaryPath().c_str(), trafficTarget.c_str()) != 0) {
    const std::string reason = SystemReason();
    if (!backup.empty()) ::unlink(backup.c_str());
    throw std::runtime_error("cannot put " + trafficTarget + " in place: " + reason);
  }
  traffic_.placed_ = true;
  if (::rename(taxi_.TemporaryPath().c_str(), taxi_.Target().c_str()) != 0) {
    const std::string reason = SystemReason();
    if (!backup.empty()) {
      ::rename(backup.c_str(), trafficTarget.c_str());
    } else if (!hadTraffic) {
      ::unlink(trafficTarget.c_str());
    }
    throw std::runtime_error("cannot put " + taxi_.Target() + " in place: " + reason +
                             (backup.empty() && hadTraffic
                                  ? " (and the traffic file it came with could not be "
                                    "put back)"
                                  : "; the previous pair is unchanged"));
  }
  taxi_.placed_ = true;
  if (!backup.empty()) ::unlink(backup.c_str());
}

}  // namespace bgl
