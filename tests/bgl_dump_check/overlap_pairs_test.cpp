// check's overlapping-windows pairs: the same count and the same first pair
// for a plan of a few windows as for one of thousands, where the pairs are
// found by a sweep instead of looking at every two.
#include "tools/bgl/overlap_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

using bgl_cli::FindOverlapPairs;
using bgl_cli::HeldSpan;
using bgl_cli::OverlapPairs;
using bgl_cli::SpanCell;

namespace {

// Every two stretches in turn: the pairs as the finding defines them.
OverlapPairs EveryTwo(const std::vector<HeldSpan>& spans, const std::vector<SpanCell>& cells) {
  OverlapPairs found;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    for (std::size_t j = i + 1; j < spans.size(); ++j) {
      if (spans[j].from > spans[i].to) continue;
      if (spans[i].cell == spans[j].cell && spans[i].entry == spans[j].entry) continue;
      const SpanCell& a = cells[spans[i].cell];
      const SpanCell& b = cells[spans[j].cell];
      if (std::abs(a.column - b.column) > 2 || std::abs(a.row - b.row) > 2) continue;
      if (found.count++ == 0) {
        found.first = i;
        found.second = j;
      }
    }
  }
  return found;
}

std::vector<HeldSpan> Sorted(std::vector<HeldSpan> spans) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const HeldSpan& a, const HeldSpan& b) { return a.from < b.from; });
  return spans;
}

void ExpectSame(const std::vector<HeldSpan>& spans, const std::vector<SpanCell>& cells, const char* what) {
  const OverlapPairs expected = EveryTwo(spans, cells);
  const OverlapPairs found = FindOverlapPairs(spans, cells);
  EXPECT_EQ(found.count, expected.count) << what;
  if (expected.count > 0) {
    EXPECT_EQ(found.first, expected.first) << what;
    EXPECT_EQ(found.second, expected.second) << what;
  }
}

TEST(OverlapPairs, IdenticalWindowsNearAndFarAndRandomOnes) {
  // A thousand identical windows of one plan, each in a cell of its own.
  std::vector<SpanCell> row;  // cells side by side along one row
  for (int c = 0; c < 1000; ++c) row.push_back(SpanCell{c, 100});
  std::vector<SpanCell> apart;  // cells three columns apart: no two near
  for (int c = 0; c < 1000; ++c) apart.push_back(SpanCell{3 * c, 100});
  std::vector<HeldSpan> identical;
  for (uint32_t i = 0; i < 1000; ++i) identical.push_back(HeldSpan{0, 3600, 7200, i, 0});
  ExpectSame(identical, row, "identical windows side by side");
  ExpectSame(identical, apart, "identical windows apart");
  EXPECT_EQ(FindOverlapPairs(identical, row).count, 999u + 998u);  // each with the next two cells
  EXPECT_EQ(FindOverlapPairs(identical, apart).count, 0u);

  // A few stretches, and many, of random windows over a small patch of cells,
  // some windows across the period's end (two stretches).
  std::mt19937 random(7);
  for (int size : {3, 40, 65, 300, 2000}) {
    std::vector<SpanCell> cells;
    for (int c = 0; c < 30; ++c) {
      cells.push_back(SpanCell{static_cast<int>(random() % 8), static_cast<int>(random() % 8)});
    }
    std::vector<HeldSpan> spans;
    for (int w = 0; w < size; ++w) {
      const auto cell = static_cast<uint32_t>(random() % cells.size());
      const auto start = static_cast<uint32_t>(random() % 86400);
      const auto length = static_cast<uint32_t>(random() % 3000);
      if (start + length < 86400) {
        spans.push_back(HeldSpan{0, start, start + length, cell, static_cast<uint32_t>(w)});
      } else {
        spans.push_back(HeldSpan{0, start, 86400, cell, static_cast<uint32_t>(w)});
        spans.push_back(HeldSpan{0, 0, start + length - 86400, cell, static_cast<uint32_t>(w)});
      }
    }
    ExpectSame(Sorted(spans), cells, "random");
  }
}

}  // namespace
