/*
 * Carves zero-filled blocks from the end of the last chunk and adds a new chunk when the next
 * block does not fit.
 */
#include "data/record_arena.h"

#include <cstring>

void* RecordArena::AllocateZeroed(std::size_t byteCount) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  // With 16-byte alignment, 20 bytes round up to 32. A sum that wraps around comes out below
  // byteCount and is refused.
  const std::size_t rounded = (byteCount + kAlign - 1) / kAlign * kAlign;
  if (rounded < byteCount) throw std::bad_alloc();
  if (bytesInUse_ > limitBytes_ || rounded > limitBytes_ - bytesInUse_) throw std::bad_alloc();
  if (chunkUsed_ + rounded > chunkSize_) {
    const std::size_t bytes = rounded > kChunkBytes ? rounded : kChunkBytes;
    chunks_.emplace_back(new std::max_align_t[bytes / kAlign]);
    chunkSize_ = bytes;
    chunkUsed_ = 0;
  }
  auto* base = reinterpret_cast<unsigned char*>(chunks_.back().get());
  void* block = base + chunkUsed_;
  chunkUsed_ += rounded;
  bytesInUse_ += rounded;
  std::memset(block, 0, rounded);
  return block;
}
