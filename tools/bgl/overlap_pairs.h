#pragma once

// The pairs of one plan's held stretches that hold a common second in cells
// one user's 3 x 3 block can hold both of: what check's overlapping-windows
// finding counts, found in time that grows with the stretches and their
// pairs' cells, not with the square of the stretches that lie on top of one
// another (a plan with many identical windows).

#include <cstddef>
#include <cstdint>
#include <span>

namespace bgl_cli {

// Seconds a window's slot is placed in, as one stretch (a window across the
// period's end gives two).
struct HeldSpan {
  uint32_t plan = 0;  // in the order the plans' first windows appear
  uint32_t from = 0;
  uint32_t to = 0;     // inclusive
  uint32_t cell = 0;   // index into the first cell schedules
  uint32_t entry = 0;  // within its cell schedule
};

// Where a stretch's cell lies on the grid.
struct SpanCell {
  int column = 0;
  int row = 0;
};

struct OverlapPairs {
  std::size_t count = 0;
  // The first pair in the order of the stretches (the earlier one first,
  // then the earliest partner): indices into the stretches. Only with count > 0.
  std::size_t first = 0;
  std::size_t second = 0;
};

// spans sorted by from; cellOf gives each stretch's cell (by HeldSpan::cell).
// Two stretches pair when the later one starts no later than the earlier one
// ends and their cells are at most two columns and two rows apart; the two
// stretches of one window never do.
OverlapPairs FindOverlapPairs(std::span<const HeldSpan> spans, std::span<const SpanCell> cellOf);

}  // namespace bgl_cli
