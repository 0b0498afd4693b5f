#pragma once

#include "data/byte_cursor.h"
#include "data/byte_source.h"
#include "data/file_format.h"
#include "data/load_report.h"
#include "data/section_index.h"
#include "data/traffic_lists.h"

namespace wt {

// The section readers of the traffic schedule file. Each seeks to its section
// through the index, reads its records in file order and appends them to its
// array in lists (their legs and entries go to lists.storage). They return
// kLoadOk, or kLoadReadError at the first short or malformed read, keeping
// every record read before it. Memory exhaustion ends a reader the same way.
// Nothing is ever read outside the file's bytes, and room is reserved only
// for records the bytes left can hold.

LoadStatus ReadAirports(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                        LoadReport* report = nullptr);
LoadStatus ReadAircraft(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                        LoadReport* report = nullptr);
LoadStatus ReadFlightPlans(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                           LoadReport* report = nullptr);
LoadStatus ReadCellSchedules(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                             LoadReport* report = nullptr);

// The whole traffic schedule file: header and index, then the four sections
// in order, stopping at the first failure. No message is shown;
// LoadTrafficFile adds those. The second form reads bytes already in memory.
LoadStatus ReadTrafficData(ByteSource& file, TrafficLists& lists, LoadReport* report = nullptr);
LoadStatus ReadTrafficData(ByteCursor bytes, TrafficLists& lists, LoadReport* report = nullptr);

}  // namespace wt
