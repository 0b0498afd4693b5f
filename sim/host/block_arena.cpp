#include "sim/host/block_arena.h"

#include <cstring>

#if defined(_WIN32)
#include "tools/platform/windows_api.h"
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sim {
namespace {

#if defined(_WIN32)
unsigned char* Reserve(std::size_t bytes) {
  return static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
}
bool Commit(unsigned char* page, std::size_t bytes) {
  return VirtualAlloc(page, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}
void Decommit(unsigned char* page, std::size_t bytes) { VirtualFree(page, bytes, MEM_DECOMMIT); }
void Unreserve(unsigned char* base, std::size_t) { VirtualFree(base, 0, MEM_RELEASE); }
#else
unsigned char* Reserve(std::size_t bytes) {
  void* base =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return base == MAP_FAILED ? nullptr : static_cast<unsigned char*>(base);
}
// Pages of an anonymous mapping come into being, zeroed, when first touched.
bool Commit(unsigned char*, std::size_t) { return true; }
// The page's memory goes back; the addresses stay reserved and read as zeros.
void Decommit(unsigned char* page, std::size_t bytes) { madvise(page, bytes, MADV_DONTNEED); }
void Unreserve(unsigned char* base, std::size_t bytes) { munmap(base, bytes); }
#endif

}  // namespace

std::size_t BlockArena::PageBytes() {
#if defined(_WIN32)
  return 4096;
#else
  static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
#endif
}

// 64 MiB of addresses (two million blocks) at a time: a small share of even
// a 32-bit process's address space, taken again when used up.
std::size_t BlockArena::RegionBytes() { return std::size_t{64} << 20; }

BlockArena::~BlockArena() {
  for (const Region& region : regions_) Unreserve(region.base, RegionBytes());
}

bool BlockArena::AddRegion() {
  unsigned char* base = Reserve(RegionBytes());
  if (base == nullptr) return false;
  regions_.push_back(Region{base, regions_.size() * BlocksPerRegion()});
  return true;
}

unsigned char* BlockArena::Address(std::size_t number) const {
  const Region& region = regions_[number / BlocksPerRegion()];
  return region.base + (number - region.firstNumber) * kSlotBytes;
}

unsigned char* BlockArena::Allocate() {
  const std::size_t number = allocated_;
  if (number / BlocksPerRegion() >= regions_.size() && !AddRegion()) return nullptr;
  const std::size_t page = number / BlocksPerPage();
  unsigned char* block = Address(number);
  if (page >= livePerPage_.size()) {
    // The first block of a fresh page.
    unsigned char* pageStart = block;
    if (!Commit(pageStart, PageBytes())) return nullptr;
    livePerPage_.push_back(0);
    ++residentPages_;
  }
  ++livePerPage_[page];
  ++allocated_;
  std::memset(block, 0, kSlotBytes);
  return block;
}

void BlockArena::Release(std::size_t number) {
  if (number >= allocated_) return;
  const std::size_t page = number / BlocksPerPage();
  if (livePerPage_[page] == 0) return;
  --livePerPage_[page];
  // A page is given back once all its blocks were handed out and are back.
  const bool pageFull = (page + 1) * BlocksPerPage() <= allocated_;
  if (livePerPage_[page] == 0 && pageFull) {
    Decommit(Address(page * BlocksPerPage()), PageBytes());
    --residentPages_;
  }
}

std::optional<std::size_t> BlockArena::NumberOf(const void* address) const {
  const auto at = reinterpret_cast<uintptr_t>(address);
  for (const Region& region : regions_) {
    const auto base = reinterpret_cast<uintptr_t>(region.base);
    if (at < base || at - base >= RegionBytes()) continue;
    const uintptr_t offset = at - base;
    if (offset % kSlotBytes != 0) return std::nullopt;
    const std::size_t number = region.firstNumber + offset / kSlotBytes;
    if (number >= allocated_) return std::nullopt;
    return number;
  }
  return std::nullopt;
}

bool BlockArena::Contains(const void* address) const {
  const auto at = reinterpret_cast<uintptr_t>(address);
  for (const Region& region : regions_) {
    const auto base = reinterpret_cast<uintptr_t>(region.base);
    if (at >= base && at - base < RegionBytes()) return true;
  }
  return false;
}

}  // namespace sim
