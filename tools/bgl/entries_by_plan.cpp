#include "tools/bgl/entries_by_plan.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace bgl_cli {
namespace {

// How many ranges the entries are dealt into at most: few enough that the
// places written to at once stay in the processor's caches.
constexpr uint64_t kMaxRanges = 2048;

// A range is sorted by counting when it spans at most this many ids more
// than it has entries; the counters then cost no more than the entries.
constexpr std::size_t kCountedSpanSlack = 1024;

struct IdRange {
  uint32_t lowest = std::numeric_limits<uint32_t>::max();
  uint32_t highest = 0;
};

IdRange IdsOf(std::span<const wt::CellSchedule* const> schedules) {
  IdRange ids;
  for (const wt::CellSchedule* schedule : schedules) {
    for (const wt::CellEntry& entry : schedule->Entries()) {
      ids.lowest = std::min(ids.lowest, entry.planId);
      ids.highest = std::max(ids.highest, entry.planId);
    }
  }
  return ids;
}

// Sorts one range's entries, whose ids lie in [first, first + span), by id,
// keeping the order of those of one id. counts and spare are reused.
void SortRange(std::span<PlacedEntry> entries, uint32_t first, uint64_t span,
               std::vector<std::size_t>& counts, std::vector<PlacedEntry>& spare) {
  if (entries.size() < 2) return;
  if (span > entries.size() + kCountedSpanSlack) {
    std::stable_sort(entries.begin(), entries.end(), [](const PlacedEntry& a, const PlacedEntry& b) {
      return a.entry.planId < b.entry.planId;
    });
    return;
  }
  counts.assign(static_cast<std::size_t>(span) + 1, 0);
  for (const PlacedEntry& placed : entries) ++counts[placed.entry.planId - first + 1];
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  spare.resize(entries.size());
  for (const PlacedEntry& placed : entries) spare[counts[placed.entry.planId - first]++] = placed;
  std::copy(spare.begin(), spare.end(), entries.begin());
}

}  // namespace

std::vector<PlacedEntry> EntriesByPlanId(std::span<const wt::CellSchedule* const> schedules) {
  std::size_t total = 0;
  for (const wt::CellSchedule* schedule : schedules) total += schedule->entryCount;
  if (total == 0) return {};
  const IdRange ids = IdsOf(schedules);
  // Ranges of 2^shift ids each, as few bits as keep them within kMaxRanges.
  const uint64_t idSpan = uint64_t{ids.highest} - ids.lowest;
  unsigned shift = 0;
  while ((idSpan >> shift) >= kMaxRanges) ++shift;
  const std::size_t ranges = static_cast<std::size_t>(idSpan >> shift) + 1;
  auto rangeOf = [&](uint32_t planId) { return static_cast<std::size_t>((planId - ids.lowest) >> shift); };

  std::vector<std::size_t> starts(ranges + 1, 0);
  for (const wt::CellSchedule* schedule : schedules) {
    for (const wt::CellEntry& entry : schedule->Entries()) ++starts[rangeOf(entry.planId) + 1];
  }
  for (std::size_t r = 1; r <= ranges; ++r) starts[r] += starts[r - 1];
  std::vector<PlacedEntry> placed(total);
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  uint32_t position = 0;
  for (std::size_t schedule = 0; schedule < schedules.size(); ++schedule) {
    for (const wt::CellEntry& entry : schedules[schedule]->Entries()) {
      placed[next[rangeOf(entry.planId)]++] = PlacedEntry{entry, position++, static_cast<uint32_t>(schedule)};
    }
  }

  std::vector<std::size_t> counts;
  std::vector<PlacedEntry> spare;
  for (std::size_t r = 0; r < ranges; ++r) {
    const std::span<PlacedEntry> range(placed.data() + starts[r], starts[r + 1] - starts[r]);
    const auto first = static_cast<uint32_t>(ids.lowest + (uint64_t{r} << shift));
    const uint64_t span = std::min(uint64_t{1} << shift, uint64_t{ids.highest} - first + 1);
    SortRange(range, first, span, counts, spare);
  }
  return placed;
}

}  // namespace bgl_cli
