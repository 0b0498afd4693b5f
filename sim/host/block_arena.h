#pragma once

// The memory of the blocks the host hands out for created objects. Every
// block lies at an address no block had before, in address space reserved
// for the purpose, so a reference the plug-in keeps past its object's
// destruction never names a later object: it is told apart by its address
// alone, without reading the block. The memory of a page whose blocks are
// all handed out and all given back is returned to the system (the address
// space stays reserved), so a long run holds only the pages of live blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class BlockArena {
 public:
  // Each block has slotBytes (at least the block's size) of a page to itself.
  static constexpr std::size_t kSlotBytes = 32;

  BlockArena() = default;
  ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // A zeroed block of kSlotBytes at a fresh address; null when no address
  // space is left. Blocks are numbered 0, 1, 2, ... in the order they are made.
  unsigned char* Allocate();
  // Gives back the block of that number; its memory goes once its page's
  // blocks are all given back.
  void Release(std::size_t number);
  // The number of the block that begins at address, live or given back;
  // nothing for an address that is not the start of a block made here.
  std::optional<std::size_t> NumberOf(const void* address) const;
  // Whether address lies in the space reserved for blocks. Memory there may
  // have been given back (on Windows reading it faults), so an address that
  // is not the start of a live block must never be read.
  bool Contains(const void* address) const;

  std::size_t Allocated() const { return allocated_; }
  // Bytes of pages that hold memory now.
  std::size_t ResidentBytes() const { return residentPages_ * PageBytes(); }

 private:
  struct Region {
    unsigned char* base = nullptr;
    std::size_t firstNumber = 0;  // of its first block
  };
  static std::size_t PageBytes();
  static std::size_t RegionBytes();
  std::size_t BlocksPerPage() const { return PageBytes() / kSlotBytes; }
  std::size_t BlocksPerRegion() const { return RegionBytes() / kSlotBytes; }
  bool AddRegion();
  unsigned char* Address(std::size_t number) const;

  std::vector<Region> regions_;
  // Per page ever used (in block order): blocks handed out and not given back.
  std::vector<uint16_t> livePerPage_;
  std::size_t allocated_ = 0;
  std::size_t residentPages_ = 0;
};

}  // namespace sim
