#pragma once

#include <cstdint>

#include "data/file_format.h"
#include "data/load_status.h"

namespace wt {

class ByteSource;
struct LoadReport;

// Both data files start with a header that is not interpreted and the section
// index right after it (sizes in file_format.h).

// Where one section lies, as the index describes it. Only recordCount and
// headerPosition are used by the readers; the others are kept for the dumps.
struct SectionDescriptor {
  uint32_t recordCount;
  uint32_t recordSize;      // informative ("RecSize")
  uint32_t spare;           // informative, never printed
  uint32_t sectionId;       // informative ("Airp ID", "Aircr ID", "FP ID", "TS ID")
  uint32_t headerPosition;  // absolute file position of the section header
};

// The section index, in file order.
struct SectionIndex {
  uint32_t dataCount;  // informative ("datacount")
  SectionDescriptor airports;
  SectionDescriptor aircraft;
  SectionDescriptor flightPlans;
  SectionDescriptor cellSchedules;
  SectionDescriptor taxiPaths;  // used only in the taxi path file
};

// Reads the file header (dropped) and the section index from the cursor's
// position, which is the start of the file. Both reads are attempted; either
// one falling short gives kLoadReadError, otherwise kLoadOk. When report is
// given, a failure is recorded there and a complete index is copied into it.
LoadStatus ReadHeaderAndIndex(ByteSource& file, SectionIndex& index, LoadReport* report = nullptr);

}  // namespace wt
