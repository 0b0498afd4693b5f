/*
 * Reads the start of a data file: it skips the file header, then takes the section index as one
 * block and decodes a count and five descriptors from it.
 */
#include "data/section_index.h"

#include <string>

#include "data/byte_source.h"
#include "data/load_report.h"
#include "data/load_status.h"

namespace wt {

namespace {

// Each read advances the cursor, so the order of these lines is the field order in the file and
// must not change.
SectionDescriptor DecodeDescriptor(ByteCursor& bytes) {
  SectionDescriptor d{};
  d.recordCount = bytes.ReadU32().value_or(0);
  d.recordSize = bytes.ReadU32().value_or(0);
  d.spare = bytes.ReadU32().value_or(0);
  d.sectionId = bytes.ReadU32().value_or(0);
  d.headerPosition = bytes.ReadU32().value_or(0);
  return d;
}

std::string ShortRead(uint64_t wanted, uint64_t left) {
  return "short read: " + std::to_string(wanted) + " bytes wanted, " + std::to_string(left) + " left";
}

}  // namespace

LoadStatus ReadHeaderAndIndex(ByteSource& file, SectionIndex& index, LoadReport* report) {
  LoadStatus status = kLoadOk;
  // Position and remaining bytes are taken before the skip, so a failure reports where the read
  // began and how much was left.
  const uint64_t headerAt = file.Position();
  const uint64_t headerLeft = file.Remaining();
  if (!file.Skip(kFileHeaderBytes)) {
    status = kLoadReadError;
    if (report)
      report->Fail(DataSection::kFileHeader, -1, -1, headerAt, ShortRead(kFileHeaderBytes, headerLeft));
  }
  const uint64_t indexAt = file.Position();
  const uint64_t indexLeft = file.Remaining();
  auto bytes = file.Take(kSectionIndexBytes);
  if (!bytes) {
    // A header failure is already recorded by then, so the index failure is reported only when the
    // header was read.
    if (report && status == kLoadOk) {
      report->Fail(DataSection::kSectionIndex, -1, -1, indexAt, ShortRead(kSectionIndexBytes, indexLeft));
    }
    return kLoadReadError;
  }
  index.dataCount = bytes->ReadU32().value_or(0);
  index.airports = DecodeDescriptor(*bytes);
  index.aircraft = DecodeDescriptor(*bytes);
  index.flightPlans = DecodeDescriptor(*bytes);
  index.cellSchedules = DecodeDescriptor(*bytes);
  index.taxiPaths = DecodeDescriptor(*bytes);
  // After a failed header skip the index is still filled when its bytes can be taken, but the
  // report does not mark it as read and the error status is returned.
  if (report && status == kLoadOk) {
    report->indexRead = true;
    report->index = index;
  }
  return status;
}

}  // namespace wt
