#include "data/section_reader.h"

#include <algorithm>
#include <utility>

std::optional<ByteCursor> SectionReader::Take(uint64_t byteCount) {
  const uint64_t at = file_.Position();
  const uint64_t left = file_.Remaining();
  auto part = file_.Take(byteCount);
  if (!part) {
    Fail(at, "short read: " + std::to_string(byteCount) + " bytes wanted, " + std::to_string(left) + " left");
  }
  return part;
}

int SectionReader::Fail(uint64_t offset, std::string reason) {
  if (report_ != nullptr) report_->Fail(section_, record_, subRecord_, offset, std::move(reason));
  return kLoadReadError;
}

std::optional<uint32_t> SectionReader::OpenSection(const SectionDescriptor& descriptor,
                                                   uint32_t headerBytes) {
  AtRecord(-1);
  file_.Seek(descriptor.headerPosition);
  auto header = Take(headerBytes);
  if (!header) return std::nullopt;
  header->Skip(4);
  file_.Seek(header->ReadU32().value_or(0));
  return descriptor.recordCount;
}

uint32_t SectionReader::RecordsThatFit(uint32_t count, uint32_t minBytes) const {
  return static_cast<uint32_t>(std::min<uint64_t>(count, file_.Remaining() / minBytes));
}

void CopyTextField(ByteCursor& bytes, char* dst, std::size_t maxBytes) {
  bool ended = false;
  for (std::size_t i = 0; i < maxBytes; ++i) {
    const uint8_t c = bytes.ReadU8().value_or(0);
    if (c == 0) ended = true;
    dst[i] = ended ? '\0' : static_cast<char>(c);
  }
}
