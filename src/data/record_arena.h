#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// Owner of every loaded record: zero-filled blocks carved from large chunks and
// released together when the database goes away. Allocation never returns
// null; exhaustion raises std::bad_alloc, which the loaders turn into a read
// error.
class RecordArena {
 public:
  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  // A zero-filled block of byteCount bytes aligned for any record.
  void* AllocateZeroed(std::size_t byteCount);

  template <typename Record>
  Record* New() {
    return static_cast<Record*>(AllocateZeroed(sizeof(Record)));
  }

  std::size_t BytesInUse() const { return bytesInUse_; }

  // Makes allocations beyond maxBytes in use raise std::bad_alloc, as an
  // exhausted heap would (no limit by default).
  void LimitBytes(std::size_t maxBytes) { limitBytes_ = maxBytes; }

 private:
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  std::vector<std::unique_ptr<std::max_align_t[]>> chunks_;
  std::size_t chunkUsed_ = kChunkBytes;  // bytes used of the last chunk
  std::size_t chunkSize_ = 0;            // bytes in the last chunk
  std::size_t bytesInUse_ = 0;
  std::size_t limitBytes_ = static_cast<std::size_t>(-1);
};
