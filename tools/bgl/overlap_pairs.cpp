#include "tools/bgl/overlap_pairs.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bgl_cli {
namespace {

bool SameWindow(const HeldSpan& a, const HeldSpan& b) { return a.cell == b.cell && a.entry == b.entry; }

bool Near(const SpanCell& a, const SpanCell& b) {
  return std::abs(a.column - b.column) <= 2 && std::abs(a.row - b.row) <= 2;
}

// Every two stretches that hold a common second looked at, as long as there
// are no more than budget of them: a plan's windows cut its period into
// consecutive pieces, so there are hardly any. Nothing when there are more.
std::optional<OverlapPairs> Pairwise(std::span<const HeldSpan> spans, std::span<const SpanCell> cellOf,
                                     std::size_t budget) {
  OverlapPairs found;
  std::size_t looked = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    for (std::size_t j = i + 1; j < spans.size() && spans[j].from <= spans[i].to; ++j) {
      if (++looked > budget) return std::nullopt;
      if (SameWindow(spans[i], spans[j])) continue;
      if (!Near(cellOf[spans[i].cell], cellOf[spans[j].cell])) continue;
      if (found.count++ == 0) {
        found.first = i;
        found.second = j;
      }
    }
  }
  return found;
}

uint64_t KeyOf(int column, int row) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
}

// A sweep in the order of the stretches: the stretches still holding a
// second at the current one's start, kept by cell, are the earlier halves of
// its pairs; the 5 x 5 cells around it are all it looks at.
OverlapPairs Sweep(std::span<const HeldSpan> spans, std::span<const SpanCell> cellOf) {
  OverlapPairs found;
  std::unordered_map<uint64_t, std::set<std::size_t>> holding;  // per cell, by index
  using Ending = std::pair<uint32_t, std::size_t>;              // to, index
  std::priority_queue<Ending, std::vector<Ending>, std::greater<>> ends;
  bool any = false;
  for (std::size_t j = 0; j < spans.size(); ++j) {
    while (!ends.empty() && ends.top().first < spans[j].from) {
      const std::size_t i = ends.top().second;
      ends.pop();
      const SpanCell& cell = cellOf[spans[i].cell];
      holding[KeyOf(cell.column, cell.row)].erase(i);
    }
    const SpanCell& at = cellOf[spans[j].cell];
    for (int dc = -2; dc <= 2; ++dc) {
      for (int dr = -2; dr <= 2; ++dr) {
        const auto bucket = holding.find(KeyOf(at.column + dc, at.row + dr));
        if (bucket == holding.end() || bucket->second.empty()) continue;
        // The two stretches of one window never hold a second together (the
        // second ends before the first begins), so every stretch held here pairs.
        const std::size_t pairs = bucket->second.size();
        const std::size_t earliest = *bucket->second.begin();
        found.count += pairs;
        if (!any || earliest < found.first) {
          any = true;
          found.first = earliest;
          found.second = j;
        }
      }
    }
    holding[KeyOf(at.column, at.row)].insert(j);
    ends.emplace(spans[j].to, j);
  }
  return found;
}

}  // namespace

OverlapPairs FindOverlapPairs(std::span<const HeldSpan> spans, std::span<const SpanCell> cellOf) {
  // While the stretches that overlap are few the pairwise walk is the
  // quicker one; both give the same answer.
  constexpr std::size_t kPairsPerStretch = 4;
  constexpr std::size_t kPairsAtLeast = 256;
  if (const auto found = Pairwise(spans, cellOf, kPairsAtLeast + kPairsPerStretch * spans.size()))
    return *found;
  return Sweep(spans, cellOf);
}

}  // namespace bgl_cli
