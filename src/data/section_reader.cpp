/*
 * Positions a reader at the records of its section and turns a failed read into a load status,
 * plus a report entry when there is a report.
 */
#include "data/section_reader.h"

#include <algorithm>
#include <utility>

namespace wt {

void SectionReader::FailShortRead(uint64_t offset, uint64_t wanted, uint64_t left) {
  Fail(offset, "short read: " + std::to_string(wanted) + " bytes wanted, " + std::to_string(left) + " left");
}

LoadStatus SectionReader::Fail(uint64_t offset, std::string reason) {
  if (report_ != nullptr) report_->Fail(section_, record_, subRecord_, offset, std::move(reason));
  return kLoadReadError;
}

std::optional<uint32_t> SectionReader::OpenSection(const SectionDescriptor& descriptor,
                                                   uint32_t headerBytes) {
  AtRecord(-1);
  file_.Seek(descriptor.headerPosition);
  auto header = Take(headerBytes);
  if (!header) return std::nullopt;
  // The first four header bytes are skipped; the next 32-bit word is the absolute position of the
  // first record.
  header->Skip(4);
  file_.Seek(header->ReadU32().value_or(0));
  return descriptor.recordCount;
}

uint32_t SectionReader::RecordsThatFit(uint32_t count, uint32_t minBytes) const {
  // minBytes must not be zero.
  return static_cast<uint32_t>(std::min<uint64_t>(count, file_.Remaining() / minBytes));
}

}  // namespace wt
