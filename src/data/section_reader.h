#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/byte_cursor.h"
#include "data/load_report.h"
#include "data/load_status.h"
#include "data/section_index.h"

// What the section readers share: the file cursor, where in the section the
// reading is, and the recording of the first failure.
class SectionReader {
 public:
  SectionReader(ByteCursor& file, LoadReport* report, DataSection section)
      : file_(file), report_(report), section_(section) {}

  ByteCursor& File() { return file_; }

  // Which record (and leg, entry or node) is being read, from 0; -1 for none.
  void AtRecord(int64_t record) {
    record_ = record;
    subRecord_ = -1;
  }
  void AtSubRecord(int64_t subRecord) { subRecord_ = subRecord; }

  // Exactly the next byteCount bytes, or nothing with a short read recorded.
  std::optional<ByteCursor> Take(uint64_t byteCount);

  // Records a failure of the current record at offset; returns kLoadReadError.
  int Fail(uint64_t offset, std::string reason);
  int FailOutOfMemory() { return Fail(file_.Position(), "out of memory"); }

  // Seeks to the section header of descriptor, reads its headerBytes and seeks
  // to the first record it names. Returns the record count, or nothing when
  // the header was short.
  std::optional<uint32_t> OpenSection(const SectionDescriptor& descriptor, uint32_t headerBytes);

 private:
  ByteCursor& file_;
  LoadReport* report_;
  DataSection section_;
  int64_t record_ = -1;
  int64_t subRecord_ = -1;
};

// The tail pointer of a list, for appending in file order.
template <typename Record>
Record** ListTail(Record*& head) {
  Record** tail = &head;
  while (*tail != nullptr) tail = &(*tail)->next;
  return tail;
}

// Links record at *tail and moves tail past it.
template <typename Record>
void Append(Record**& tail, Record* record) {
  *tail = record;
  tail = &record->next;
}

// Copies up to maxBytes of a NUL-padded text field into dst (which holds at
// least maxBytes), stopping at the first NUL and NUL-filling after it.
void CopyTextField(ByteCursor& bytes, char* dst, std::size_t maxBytes);
