/*
 * Turns a failed read into a record that a tool can print. Fail stores the place and the reason in
 * the report, MarkOutOfMemory does the same for exhausted memory, and DescribeFailure later joins
 * the stored fields into one line of text.
 */
#include "data/load_report.h"

#include <utility>

namespace wt {

const char* DataSectionName(DataSection section) {
  switch (section) {
    case DataSection::kNone:
      return "";
    case DataSection::kFileHeader:
      return "file header";
    case DataSection::kSectionIndex:
      return "section index";
    case DataSection::kAirports:
      return "airports";
    case DataSection::kAircraft:
      return "aircraft";
    case DataSection::kFlightPlans:
      return "flight plans";
    case DataSection::kCellSchedules:
      return "cell schedules";
    case DataSection::kTaxiPaths:
      return "taxi paths";
  }
  return "";
}

void LoadReport::Fail(DataSection section, int64_t record, int64_t subRecord, uint64_t offset,
                      std::string reason) {
  status = kLoadReadError;
  // The status is set before this return, so a repeated failure still leaves the read-error status
  // while the first one's place and reason stay.
  if (failed) return;
  failed = true;
  failure.section = section;
  failure.record = record;
  failure.subRecord = subRecord;
  failure.offset = offset;
  failure.reason = std::move(reason);
}

void MarkOutOfMemory(LoadReport& report) noexcept {
  report.status = kLoadReadError;
  // Building the reason string may allocate and throw again. Catching that keeps the noexcept
  // promise, and the report is still marked as failed.
  try {
    report.Fail(DataSection::kNone, -1, -1, 0, "out of memory");
  } catch (...) {
    report.failed = true;
  }
}

namespace {

const char* SubRecordName(DataSection section) {
  switch (section) {
    case DataSection::kFlightPlans:
      return "leg";
    case DataSection::kCellSchedules:
      return "entry";
    case DataSection::kTaxiPaths:
      return "node";
    default:
      return "part";
  }
}

}  // namespace

std::string DescribeFailure(const ReadFailure& failure) {
  std::string text = DataSectionName(failure.section);
  if (failure.record >= 0) text += " record " + std::to_string(failure.record);
  // A value of -1 leaves its part out: flight plans with record 3 and subRecord 1 give "flight
  // plans record 3 leg 1".
  if (failure.subRecord >= 0) {
    text += std::string(" ") + SubRecordName(failure.section) + " " + std::to_string(failure.subRecord);
  }
  text += " at offset " + std::to_string(failure.offset) + ": " + failure.reason;
  return text;
}

}  // namespace wt
