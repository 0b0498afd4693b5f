#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/byte_source.h"
#include "data/load_report.h"
#include "data/load_status.h"
#include "data/record_storage.h"
#include "data/section_index.h"

namespace wt {

// What the section readers share: the file, where in the section the reading
// is, and the recording of the first failure.
class SectionReader {
 public:
  SectionReader(ByteSource& file, LoadReport* report, DataSection section)
      : file_(file), report_(report), section_(section) {}

  ByteSource& File() { return file_; }

  // Which record (and leg, entry or node) is being read, from 0; -1 for none.
  void AtRecord(int64_t record) {
    record_ = record;
    subRecord_ = -1;
  }
  void AtSubRecord(int64_t subRecord) { subRecord_ = subRecord; }

  // Exactly the next byteCount bytes, or nothing with a short read recorded.
  // The bytes stay valid until the next Take.
  std::optional<ByteCursor> Take(uint64_t byteCount) {
    const uint64_t at = file_.Position();
    const uint64_t left = file_.Remaining();
    auto part = file_.Take(byteCount);
    if (!part) FailShortRead(at, byteCount, left);
    return part;
  }

  // Records a failure of the current record at offset; returns kLoadReadError.
  LoadStatus Fail(uint64_t offset, std::string reason);
  LoadStatus FailOutOfMemory() { return Fail(file_.Position(), "out of memory"); }
  void FailShortRead(uint64_t offset, uint64_t wanted, uint64_t left);

  // Seeks to the section header of descriptor, reads its headerBytes and seeks
  // to the first record it names. Returns the record count, or nothing when
  // the header was short.
  std::optional<uint32_t> OpenSection(const SectionDescriptor& descriptor, uint32_t headerBytes);

  // How many of count records, each at least minBytes long in the file, can
  // still follow: what is worth reserving room for.
  uint32_t RecordsThatFit(uint32_t count, uint32_t minBytes) const;

 private:
  ByteSource& file_;
  LoadReport* report_;
  DataSection section_;
  int64_t record_ = -1;
  int64_t subRecord_ = -1;
};

// Reads up to count sub-records of subBytes each into room from storage,
// decoding each with decode, and counts them in read, so that a record cut
// short keeps what it has. Room is taken only for what the bytes left hold,
// and those are taken as a few large pieces rather than one by one; a
// sub-record the file ends inside fails as its own read would.
template <typename SubRecord, typename Decode>
LoadStatus ReadSubRecords(SectionReader& reader, RecordStorage& storage, uint32_t count, uint32_t subBytes,
                          const SubRecord*& first, uint32_t& read, Decode decode) {
  constexpr uint32_t kPieceBytes = 64 * 1024;
  first = nullptr;
  read = 0;
  const uint32_t room = reader.RecordsThatFit(count, subBytes);
  if (room == 0 && count == 0) return kLoadOk;
  SubRecord* block = room > 0 ? storage.Allocate<SubRecord>(room) : nullptr;
  first = block;
  const uint32_t perPiece = std::max<uint32_t>(1, kPieceBytes / subBytes);
  while (read < room) {
    const uint32_t n = std::min(perPiece, room - read);
    reader.AtSubRecord(read);
    auto bytes = reader.Take(static_cast<uint64_t>(n) * subBytes);
    if (!bytes) break;  // the file was shorter than it said
    for (uint32_t j = 0; j < n; ++j) std::construct_at(block + read + j, decode(*bytes));
    read += n;
  }
  storage.Shrink(block, room, read);
  if (read == 0) first = nullptr;
  if (read == count) return kLoadOk;
  // The short read of the first sub-record that is not there, recorded as such.
  if (read == room) {
    reader.AtSubRecord(read);
    reader.Take(subBytes);
  }
  return kLoadReadError;
}

// Copies up to maxBytes of a NUL-padded text field into dst (which holds at
// least maxBytes), stopping at the first NUL and NUL-filling after it; bytes
// the cursor does not have count as NUL.
inline void CopyTextField(ByteCursor& bytes, char* dst, std::size_t maxBytes) {
  const std::size_t present = std::min<std::size_t>(maxBytes, bytes.Remaining());
  bytes.ReadBytes(dst, present);
  bool ended = false;
  for (std::size_t i = 0; i < maxBytes; ++i) {
    if (i >= present || dst[i] == '\0') ended = true;
    if (ended) dst[i] = '\0';
  }
}

}  // namespace wt
