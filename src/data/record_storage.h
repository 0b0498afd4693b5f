#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace wt {

// The memory of the loaded records. The record arrays are reserved through
// it, and the legs, entries and nodes are carved from its chunks, each
// record's sub-records next to one another; nothing is zeroed, as the readers
// write every field. All of it is counted, so a limit can make exhaustion
// happen on purpose, and released together with the storage.
class RecordStorage {
 public:
  RecordStorage() = default;
  RecordStorage(const RecordStorage&) = delete;
  RecordStorage& operator=(const RecordStorage&) = delete;

  // Counts byteCount more bytes in use; raises std::bad_alloc (and counts
  // nothing) beyond the limit, as an exhausted heap would.
  void Claim(std::size_t byteCount);

  std::size_t BytesInUse() const { return bytesInUse_; }
  // Makes claims beyond maxBytes in use raise std::bad_alloc (no limit by default).
  void LimitBytes(std::size_t maxBytes) { limitBytes_ = maxBytes; }

  // Room for count records of Record, contiguous and uninitialised, for the
  // caller to construct. Raises std::bad_alloc.
  template <typename Record>
  Record* Allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(Record)) throw std::bad_alloc();
    return static_cast<Record*>(Carve(count * sizeof(Record), alignof(Record)));
  }

  // Gives back the unused end of the latest Allocate when fewer records than
  // asked for were constructed; any other block keeps its size.
  template <typename Record>
  void Shrink(Record* block, std::size_t allocated, std::size_t used) {
    if (used < allocated) GiveBack(block + used, (allocated - used) * sizeof(Record));
  }

  // Reserves room for count records in records, counted; raises std::bad_alloc.
  template <typename Record>
  void Reserve(std::vector<Record>& records, std::size_t count) {
    if (count <= records.capacity()) return;
    if (count > records.max_size()) throw std::bad_alloc();
    Claim((count - records.capacity()) * sizeof(Record));
    records.reserve(count);
  }

  // Appends record, growing (and counting) the array when it is full.
  template <typename Record>
  void Append(std::vector<Record>& records, const Record& record) {
    if (records.size() == records.capacity()) Reserve(records, records.size() < 8 ? 8 : 2 * records.size());
    records.push_back(record);
  }

 private:
  void* Carve(std::size_t byteCount, std::size_t alignment);
  void GiveBack(void* from, std::size_t byteCount);

  // Chunks grow with what is in use, from kFirstChunkBytes to kLargestChunkBytes:
  // a small file takes little, and a large one wastes at most the end of a chunk per record.
  static constexpr std::size_t kFirstChunkBytes = 256;
  static constexpr std::size_t kLargestChunkBytes = 1 << 20;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::byte* chunkNext_ = nullptr;  // first free byte of the last chunk
  std::byte* chunkEnd_ = nullptr;
  std::size_t chunkBytes_ = 0;  // bytes in all chunks
  std::size_t bytesInUse_ = 0;
  std::size_t limitBytes_ = static_cast<std::size_t>(-1);
};

}  // namespace wt
