#pragma once

#include "data/byte_cursor.h"
#include "data/file_format.h"
#include "data/load_report.h"
#include "data/section_index.h"
#include "data/traffic_lists.h"

// The section readers of the traffic schedule file. Each seeks to its section
// through the index, reads its records in file order and appends them to its
// list in lists (records come from lists.arena). They return kLoadOk, or
// kLoadReadError at the first short or malformed read, keeping every record
// linked before it. Memory exhaustion ends a reader the same way. Nothing is
// ever read outside the cursor's bytes.

int ReadAirports(ByteCursor& file, const SectionIndex& index, TrafficLists& lists,
                 LoadReport* report = nullptr);
int ReadAircraft(ByteCursor& file, const SectionIndex& index, TrafficLists& lists,
                 LoadReport* report = nullptr);
int ReadFlightPlans(ByteCursor& file, const SectionIndex& index, TrafficLists& lists,
                    LoadReport* report = nullptr);
int ReadCellSchedules(ByteCursor& file, const SectionIndex& index, TrafficLists& lists,
                      LoadReport* report = nullptr);

// The whole traffic schedule file from bytes already in memory: header and
// index, then the four sections in order, stopping at the first failure. No
// message is shown; LoadTrafficFile adds those.
int ReadTrafficData(ByteCursor& file, TrafficLists& lists, LoadReport* report = nullptr);
