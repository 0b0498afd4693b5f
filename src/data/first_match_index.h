#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

namespace wt {

// Which record of an array is the first, in array order, with a given key,
// answered in the same few steps whatever the array's length: a hash table
// of record numbers with linear probing, built once over the records.
//
// KeyOf::Of(record) gives a record's key; records whose key is kNoKey are
// never found. Find answers exactly as the walk from the first record does:
// over records other than those it was built over, when there was no memory
// for the table, or when keys crowd together beyond kMaxProbes (which only a
// file made to defeat the hash achieves), it walks.
inline constexpr uint64_t kNoKey = ~uint64_t{0};

template <typename Record, typename KeyOf>
class FirstMatchIndex {
 public:
  // A record is never more than this many slots past its home, so a lookup
  // looks at most at this many slots.
  static constexpr std::size_t kMaxProbes = 256;

  void Build(std::span<const Record> records) noexcept {
    builtData_ = nullptr;
    builtSize_ = 0;
    std::vector<uint32_t>().swap(slots_);
    if (records.size() >= (uint32_t{1} << 30)) return;
    std::size_t capacity = 16;
    while (capacity < 2 * records.size()) capacity *= 2;
    try {
      slots_.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
      return;
    }
    // 64 less the bits that number the groups of 16 slots.
    groupShift_ = 64 + 4;
    for (std::size_t c = capacity; c > 1; c /= 2) --groupShift_;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!Insert(records, static_cast<uint32_t>(i))) {
        std::vector<uint32_t>().swap(slots_);
        return;
      }
    }
    builtData_ = records.data();
    builtSize_ = records.size();
  }

  bool Built() const { return !slots_.empty(); }

  // The first record of records with key; null when there is none.
  const Record* Find(std::span<const Record> records, uint64_t key) const {
    if (key == kNoKey) return nullptr;
    if (slots_.empty() || records.data() != builtData_ || records.size() != builtSize_) {
      return Walk(records, key);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Home(key);
    for (std::size_t probe = 0; probe < kMaxProbes; ++probe, slot = (slot + 1) & mask) {
      const uint32_t number = slots_[slot];
      if (number == 0) return nullptr;
      const Record& record = records[number - 1];
      if (KeyOf::Of(record) == key) return &record;
    }
    return nullptr;
  }

  // The walk the table stands in for.
  static const Record* Walk(std::span<const Record> records, uint64_t key) {
    if (key == kNoKey) return nullptr;
    for (const Record& record : records) {
      if (KeyOf::Of(record) == key) return &record;
    }
    return nullptr;
  }

 private:
  // The slot a key is looked for from. Keys that differ only in their low
  // four bits share a group of 16 slots, one cache line of the table, so
  // that consecutive ids (a hub's plans, the cells of a block) are found
  // together; the rest of the key picks the group through the finaliser of
  // splitmix64, which puts nearby values far apart.
  std::size_t Home(uint64_t key) const {
    uint64_t group = key >> 4;
    group ^= group >> 30;
    group *= 0xBF58476D1CE4E5B9ull;
    group ^= group >> 27;
    group *= 0x94D049BB133111EBull;
    group ^= group >> 31;
    const std::size_t first = groupShift_ < 64 ? static_cast<std::size_t>(group >> groupShift_) << 4 : 0;
    return first | static_cast<std::size_t>(key & 15);
  }

  // Puts record number i in the table unless an earlier record has its key.
  // False when it would lie too far from its home.
  bool Insert(std::span<const Record> records, uint32_t i) {
    const uint64_t key = KeyOf::Of(records[i]);
    if (key == kNoKey) return true;
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Home(key);
    for (std::size_t probe = 0; probe < kMaxProbes; ++probe, slot = (slot + 1) & mask) {
      const uint32_t number = slots_[slot];
      if (number == 0) {
        slots_[slot] = i + 1;
        return true;
      }
      if (KeyOf::Of(records[number - 1]) == key) return true;
    }
    return false;
  }

  std::vector<uint32_t> slots_;  // record number + 1; 0 for an empty slot
  unsigned groupShift_ = 64;     // 64 - log2 of the number of groups
  const Record* builtData_ = nullptr;
  std::size_t builtSize_ = 0;
};

}  // namespace wt
