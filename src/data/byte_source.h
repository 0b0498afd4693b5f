#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "data/byte_cursor.h"

namespace wt {

// The bytes of a data file for the readers: either already in memory, or an
// open file read front to back through one window of at most kWindowBytes
// (small enough to stay in a core's cache) that is refilled as the readers
// move on, so no copy of the whole file is ever held.
// Positions are absolute from the start of the file. Like ByteCursor, a read
// that does not fit fails and moves the position to the end; a seek is never
// refused, and a read past the end fails.
class ByteSource {
 public:
  static constexpr std::size_t kWindowBytes = 64 * 1024;

  // size bytes at data, which the source does not own.
  ByteSource(const uint8_t* data, std::size_t size);
  // The open file, fileSize bytes long, read windowBytes (at least 1, at
  // most the file's size) at a time. Raises std::bad_alloc when there is no
  // memory for the window.
  ByteSource(std::FILE* file, uint64_t fileSize, std::size_t windowBytes = kWindowBytes);

  uint64_t Size() const { return size_; }
  uint64_t Position() const { return position_; }
  void Seek(uint64_t position) { position_ = position; }
  // Bytes that can still be read from the current position (0 past the end).
  uint64_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
  bool Has(uint64_t byteCount) const { return byteCount <= Remaining(); }

  // A cursor over exactly the next byteCount bytes, the position moving past
  // them; nothing when fewer are left. The cursor stays valid until the next
  // Take. Raises std::bad_alloc when a piece larger than the window needs a
  // larger one and there is no memory for it.
  std::optional<ByteCursor> Take(uint64_t byteCount) {
    const uint64_t offset = position_ - windowStart_;
    if (position_ >= windowStart_ && byteCount <= windowBytes_ && offset <= windowBytes_ - byteCount &&
        byteCount <= Remaining()) {
      ByteCursor part(window_ + offset, static_cast<std::size_t>(byteCount));
      position_ += byteCount;
      return part;
    }
    return TakeOutsideWindow(byteCount);
  }
  bool Skip(uint64_t byteCount);

 private:
  std::optional<ByteCursor> TakeOutsideWindow(uint64_t byteCount);
  // Moves the window to begin at the position and hold at least byteCount
  // bytes; false when the file delivers fewer than it said it had.
  bool Refill(std::size_t byteCount);
  std::optional<ByteCursor> Fail();

  std::FILE* file_ = nullptr;  // null: all bytes are in the window
  std::unique_ptr<uint8_t[]> buffer_;
  std::size_t bufferBytes_ = 0;
  const uint8_t* window_ = nullptr;
  uint64_t windowStart_ = 0;  // file position of window_[0]
  std::size_t windowBytes_ = 0;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

}  // namespace wt
