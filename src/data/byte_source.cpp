/*
 * Hands out pieces of a file as cursors into one window, which is either the caller's memory or a
 * buffer filled from the stream. Take serves what the window already holds; otherwise
 * TakeOutsideWindow checks the size and has Refill move the window to the position. A refill
 * overwrites or replaces the buffer, which ends the life of earlier cursors.
 */
#include "data/byte_source.h"

#include <algorithm>
#include <climits>

namespace wt {

ByteSource::ByteSource(const uint8_t* data, std::size_t size)
    : window_(data), windowBytes_(data != nullptr ? size : 0), size_(windowBytes_) {}

namespace {

// At least one byte, even for an empty file; a 1000-byte file gets 1000 bytes, not the full 64
// KiB.
std::size_t WindowFor(uint64_t fileSize, std::size_t windowBytes) {
  return static_cast<std::size_t>(std::clamp<uint64_t>(fileSize, 1, std::max<std::size_t>(windowBytes, 1)));
}

}  // namespace

ByteSource::ByteSource(std::FILE* file, uint64_t fileSize, std::size_t windowBytes)
    : file_(file),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(WindowFor(fileSize, windowBytes))),
      bufferBytes_(WindowFor(fileSize, windowBytes)),
      window_(buffer_.get()),
      size_(file != nullptr ? fileSize : 0) {}

std::optional<ByteCursor> ByteSource::Fail() {
  position_ = std::max(position_, size_);
  return std::nullopt;
}

std::optional<ByteCursor> ByteSource::TakeOutsideWindow(uint64_t byteCount) {
  if (!Has(byteCount)) return Fail();
  const auto count = static_cast<std::size_t>(byteCount);
  // Each subtraction comes after the test that keeps its unsigned result from wrapping.
  const bool inWindow = position_ >= windowStart_ && position_ - windowStart_ <= windowBytes_ &&
                        count <= windowBytes_ - static_cast<std::size_t>(position_ - windowStart_);
  if (!inWindow && (file_ == nullptr || !Refill(count))) return Fail();
  ByteCursor part(window_ + static_cast<std::size_t>(position_ - windowStart_), count);
  position_ += byteCount;
  return part;
}

bool ByteSource::Skip(uint64_t byteCount) {
  if (!Has(byteCount)) {
    Fail();
    return false;
  }
  position_ += byteCount;
  return true;
}

bool ByteSource::Refill(std::size_t byteCount) {
  if (byteCount > bufferBytes_) {
    // Only an aircraft title (at most 65525 bytes) comes close; the piece is
    // known to lie inside the file, so this never asks for more than its size.
    buffer_ = std::make_unique_for_overwrite<uint8_t[]>(byteCount);
    bufferBytes_ = byteCount;
  }
  window_ = buffer_.get();
  windowStart_ = position_;
  // Emptied before the seek, so that a failed one leaves no old bytes passing for those at the new
  // position.
  windowBytes_ = 0;
  if (position_ > static_cast<uint64_t>(LONG_MAX) ||
      std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) {
    size_ = position_;
    return false;
  }
  // At position 65536 of a 100000-byte file, a 65536-byte buffer asks for the 34464 bytes left.
  const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(bufferBytes_, size_ - position_));
  windowBytes_ = std::fread(buffer_.get(), 1, wanted, file_);
  if (windowBytes_ >= byteCount) return true;
  // The file is shorter than it was: it ends where the reading stopped.
  size_ = position_ + windowBytes_;
  return false;
}

}  // namespace wt
