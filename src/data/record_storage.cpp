/*
 * Hands out uninitialised room from the end of the last chunk and takes a new chunk when a request
 * does not fit. Carve claims whole chunks, so carving inside an existing one leaves the count of
 * bytes in use unchanged.
 */
#include "data/record_storage.h"

#include <algorithm>
#include <cstdint>

namespace wt {

void RecordStorage::Claim(std::size_t byteCount) {
  if (bytesInUse_ > limitBytes_ || byteCount > limitBytes_ - bytesInUse_) throw std::bad_alloc();
  bytesInUse_ += byteCount;
}

void* RecordStorage::Carve(std::size_t byteCount, std::size_t alignment) {
  if (byteCount == 0) return nullptr;
  const auto next = reinterpret_cast<uintptr_t>(chunkNext_);
  // Address 1003 with alignment 8 becomes 1008, so the block starts 5 bytes past chunkNext_.
  const uintptr_t aligned = (next + alignment - 1) / alignment * alignment;
  if (chunkNext_ == nullptr || aligned > reinterpret_cast<uintptr_t>(chunkEnd_) ||
      byteCount > reinterpret_cast<uintptr_t>(chunkEnd_) - aligned) {
    // Chunks come from operator new[], aligned for every record.
    const std::size_t bytes =
        std::max(byteCount, std::clamp(chunkBytes_, kFirstChunkBytes, kLargestChunkBytes));
    // Claiming first lets the limit refuse the chunk before memory is taken; the catch undoes the
    // count if allocation fails.
    Claim(bytes);
    try {
      chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    } catch (...) {
      bytesInUse_ -= bytes;
      throw;
    }
    chunkNext_ = chunks_.back().get();
    chunkEnd_ = chunkNext_ + bytes;
    // This total sets the next chunk's size, so small requests get chunks of 256, 256, 512 and
    // 1024 bytes.
    chunkBytes_ += bytes;
    std::byte* block = chunkNext_;
    chunkNext_ += byteCount;
    return block;
  }
  std::byte* block = chunkNext_ + (aligned - next);
  chunkNext_ = block + byteCount;
  return block;
}

void RecordStorage::GiveBack(void* from, std::size_t byteCount) {
  auto* start = static_cast<std::byte*>(from);
  // Only the end of the latest block can go back to the chunk.
  if (start + byteCount == chunkNext_) chunkNext_ = start;
}

}  // namespace wt
