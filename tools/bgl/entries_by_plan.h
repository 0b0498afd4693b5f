#pragma once

// The cell entries of a traffic file grouped by the plan id they name, for
// check to look at each plan's entries together: a sort that never looks up
// a plan per entry and writes into a few thousand places at a time, so that
// it keeps its pace however many plans the file holds.

#include <cstdint>
#include <span>
#include <vector>

#include "data/records.h"

namespace bgl_cli {

// A cell entry and where it lies: its position among all the entries, in
// file order, and its schedule (an index into the schedules given).
struct PlacedEntry {
  wt::CellEntry entry{};
  uint32_t position = 0;
  uint32_t schedule = 0;
};

// The entries of the schedules (the first schedule's, then the next one's,
// positions counted on across them), ordered by plan id and, within an id,
// by position: the order a stable sort by plan id gives. They are dealt into
// at most a few thousand ranges of ids (a counting sort), and each range is
// sorted on its own: by a counting sort when its ids are not much more than
// its entries (plans numbered one after another, as the importer numbers
// them), by a stable sort otherwise. One PlacedEntry per
// entry, and one range's worth more while a range is sorted.
std::vector<PlacedEntry> EntriesByPlanId(std::span<const wt::CellSchedule* const> schedules);

}  // namespace bgl_cli
