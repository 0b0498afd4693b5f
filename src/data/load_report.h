#pragma once

#include <cstdint>
#include <string>

#include "data/load_status.h"
#include "data/section_index.h"

namespace wt {

// What a load did, for tools and diagnostics: the plug-in itself passes no
// report. Filled by LoadTrafficFile / LoadTaxiFile and the readers they call.

// The part of a data file a read belongs to.
enum class DataSection : uint8_t {
  kNone,
  kFileHeader,
  kSectionIndex,
  kAirports,
  kAircraft,
  kFlightPlans,
  kCellSchedules,
  kTaxiPaths,
};

// "file header", "section index", "airports", "aircraft", "flight plans",
// "cell schedules", "taxi paths" ("" for kNone).
const char* DataSectionName(DataSection section);

// The first read that failed. record and subRecord count from 0; -1 means the
// failure lies before them (record -1: the section header or the airport
// block; subRecord -1: the record's head or title).
struct ReadFailure {
  DataSection section = DataSection::kNone;
  int64_t record = -1;
  int64_t subRecord = -1;  // leg, entry or node within the record
  uint64_t offset = 0;     // absolute file offset at which the failing read began
  std::string reason;      // for example "short read: 12 bytes wanted, 5 left"
};

struct LoadReport {
  LoadStatus status = kLoadOk;
  uint64_t fileSize = 0;   // bytes in the file (0 when it did not open)
  bool indexRead = false;  // index below holds what the file declares
  SectionIndex index{};
  bool failed = false;  // failure below is set (status kLoadReadError)
  ReadFailure failure;

  // Records linked into the lists, per section.
  uint32_t airportsRead = 0;
  uint32_t aircraftRead = 0;
  uint32_t flightPlansRead = 0;
  uint32_t cellSchedulesRead = 0;
  uint32_t taxiPathsRead = 0;

  // Keeps the first failure only: later reads never run after one.
  void Fail(DataSection section, int64_t record, int64_t subRecord, uint64_t offset, std::string reason);
};

// Records memory exhaustion outside any section; never raises.
void MarkOutOfMemory(LoadReport& report) noexcept;

// "airports record 3 leg 1 at offset 1234: short read: 12 bytes wanted, 5 left"
std::string DescribeFailure(const ReadFailure& failure);

}  // namespace wt
