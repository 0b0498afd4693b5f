/*
 * Reads the four sections of the traffic file into the lists: airports, aircraft, flight plans and
 * cell schedules, in that order, each only if the one before succeeded. Every section gets its own
 * SectionReader, which seeks by the index, and runs under Guarded. The airports are decoded as a
 * whole and sorted before they are stored, while the other three share the loop in ReadRecords and
 * keep file order. Records stored before a failure stay in the lists.
 */
#include "data/traffic_sections.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "data/coordinates.h"
#include "data/schedule_time.h"
#include "data/section_reader.h"

namespace wt {

namespace {

constexpr std::size_t kTailNumberBytes = kTailNumberFieldBytes;
constexpr std::size_t kIcaoBytes = kIcaoFieldBytes;
constexpr std::size_t kTitleBytes = kMaxTitleCharacters + 1;  // 103 characters and a NUL
// The title code below writes up to kTitleBytes and CopyTextField writes kTailNumberBytes, so both
// constants must match the arrays they fill.
static_assert(kTitleBytes == sizeof(AircraftRecord::title));
static_assert(kTailNumberBytes == sizeof(FlightPlan::tailNumber));
// The smallest aircraft record a file can hold: its head and a title of one byte.
constexpr uint32_t kSmallestAircraftBytes = kAircraftHeadBytes + 1;

std::string SizeBelowHead(uint32_t size, uint32_t headBytes) {
  return "record size " + std::to_string(size) + " is below the " + std::to_string(headBytes) + "-byte head";
}

// One airport record of the file, its code NUL-filled after the text.
struct RawAirport {
  // MakeAirport copies as many characters as AirportRecord::icao holds, so that array must not be
  // longer than this one.
  char icao[5];
  int32_t rawLatitude;
  int32_t rawLongitude;
  int32_t elevation;
};

// Folds ASCII letters only and does not depend on the locale; other bytes pass through unchanged.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Codes compared with A-Z folded to a-z, then as unsigned bytes.
bool CodeLessIgnoringCase(const RawAirport& a, const RawAirport& b) {
  for (std::size_t i = 0; i < kIcaoBytes; ++i) {
    // The cast makes bytes above 127 sort after the letters whether or not char is signed. For
    // example "KSEA" comes before "ksfo", since the first two letters fold to the same and 'e' is
    // below 'f'.
    const auto ca = static_cast<unsigned char>(FoldCase(a.icao[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b.icao[i]));
    if (ca != cb) return ca < cb;
  }
  // Codes that differ only in case are equal, and equal must give false for the sort to have a
  // valid ordering.
  return false;
}

RawAirport DecodeAirport(ByteCursor& bytes) {
  // Zeroed first, so any byte of the code beyond the field read from the file is NUL.
  RawAirport raw{};
  CopyTextField(bytes, raw.icao, kIcaoBytes);
  raw.rawLatitude = bytes.ReadI32().value_or(0);
  raw.rawLongitude = bytes.ReadI32().value_or(0);
  raw.elevation = bytes.ReadI32().value_or(0);
  return raw;
}

AirportRecord MakeAirport(const RawAirport& raw) {
  AirportRecord airport;
  for (std::size_t i = 0; i < sizeof(airport.icao); ++i) airport.icao[i] = raw.icao[i];
  const DegreesMinutes position = ConvertCoordinates(raw.rawLatitude, raw.rawLongitude);
  airport.latDegrees = position.latDegrees;
  airport.latMinutes = position.latMinutes;
  airport.lonDegrees = position.lonDegrees;
  airport.lonMinutes = position.lonMinutes;
  airport.elevation = raw.elevation;
  return airport;
}

// The airport section is one block of count fixed-size records, sorted by code
// before the records are made.
LoadStatus ReadAirportSection(SectionReader& reader, const SectionIndex& index, TrafficLists& lists,
                              LoadReport* report) {
  auto count = reader.OpenSection(index.airports, kTrafficSectionHeaderBytes);
  if (!count) return kLoadReadError;
  ByteSource& file = reader.File();
  // An airport section without records is a failure, which also keeps the later sections from
  // being read. ReadRecords, in contrast, accepts a count of zero as an empty section.
  if (*count == 0) return reader.Fail(file.Position(), "zero-length read: no airport records");
  // The block is checked against the bytes left before anything is allocated.
  const uint64_t blockBytes = static_cast<uint64_t>(*count) * kAirportRecordBytes;
  if (!file.Has(blockBytes)) {
    reader.Take(blockBytes);  // records the short read
    return kLoadReadError;
  }
  std::vector<RawAirport> raws;
  // The check above has shown that the file holds this many records, so a false count cannot cause
  // a huge reservation.
  raws.reserve(*count);
  // AtRecord is not called in this loop, so a failure here is reported for the section with record
  // -1.
  for (uint32_t i = 0; i < *count; ++i) {
    auto bytes = reader.Take(kAirportRecordBytes);
    if (!bytes) return kLoadReadError;  // the file shrank while it was read
    raws.push_back(DecodeAirport(*bytes));
  }
  // Stable, so airports whose codes compare equal stay in file order. Only the airports read now
  // are sorted; they go after any already in the list.
  std::stable_sort(raws.begin(), raws.end(), CodeLessIgnoringCase);
  lists.storage.Reserve(lists.airports, lists.airports.size() + raws.size());
  for (const RawAirport& raw : raws) {
    lists.storage.Append(lists.airports, MakeAirport(raw));
    if (report) ++report->airportsRead;
  }
  return kLoadOk;
}

// Where the title's NUL lies within its area of titleBytes, or nothing.
std::optional<std::size_t> TitleLength(const ByteCursor& title, std::size_t titleBytes) {
  // At most 104 bytes are examined. A title of 103 characters has its NUL at index 103 and is
  // accepted; with 104 characters no NUL is found. Peeking leaves the cursor at the start of the
  // title for the copy that follows.
  const std::size_t limit = std::min(titleBytes, kTitleBytes);
  for (std::size_t i = 0; i < limit; ++i) {
    if (title.PeekAt(i).value_or(0) == 0) return i;
  }
  return std::nullopt;
}

LoadStatus ReadAircraftRecord(SectionReader& reader, TrafficLists& lists) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kAircraftHeadBytes);
  if (!head) return kLoadReadError;
  // The head's fields are copied out here because its bytes are valid only until the title is
  // taken.
  const uint32_t size = head->ReadU32().value_or(0);
  const uint32_t fileId = head->ReadU32().value_or(0);
  const uint16_t cruiseSpeed = head->ReadU16().value_or(0);
  // Only the bits in the mask count as the size; the others are dropped before any length is
  // worked out.
  const uint32_t usedSize = size & kAircraftSizeMask;
  // Also keeps the subtraction below from wrapping.
  if (usedSize < kAircraftHeadBytes) return reader.Fail(headAt, SizeBelowHead(usedSize, kAircraftHeadBytes));
  const uint32_t titleBytes = usedSize - kAircraftHeadBytes;
  const uint64_t titleAt = reader.File().Position();
  if (titleBytes == 0) return reader.Fail(titleAt, "zero-length read: empty title");
  // The whole title area is taken, not just the text, so the file is left at the next record even
  // when padding follows the NUL.
  auto title = reader.Take(titleBytes);
  if (!title) return kLoadReadError;
  const auto length = TitleLength(*title, titleBytes);
  if (!length) {
    // No NUL in an area under 104 bytes means the record ended first; in a larger area it means
    // the title is too long for the array.
    return reader.Fail(titleAt, titleBytes < kTitleBytes ? "title has no NUL within its record"
                                                         : "title longer than 103 characters");
  }
  AircraftRecord aircraft;
  // Ids are stored one higher than in the file: a masked id of 5 becomes 6. ReadFlightPlanRecord
  // adds the same one to its aircraft id, and the two must change together for plans to find their
  // aircraft.
  aircraft.id = static_cast<uint16_t>((fileId & kAircraftIdMask) + 1);
  aircraft.cruiseSpeed = cruiseSpeed;
  title->ReadBytes(aircraft.title, *length);
  // The copy above leaves out the NUL, so this fill ends the string and clears the rest of the
  // array. At least one byte is left to fill, as the length is at most 103.
  std::fill(aircraft.title + *length, aircraft.title + kTitleBytes, '\0');
  // Stored only after every check, so a rejected aircraft leaves nothing behind, unlike a flight
  // plan or cell schedule whose sub-records fall short.
  lists.storage.Append(lists.aircraft, aircraft);
  return kLoadOk;
}

// The reads follow the file's field order, and ReadSubRecords runs this over many legs on one
// cursor, so together they must consume exactly kFlightLegBytes.
FlightLeg DecodeLeg(ByteCursor& bytes) {
  FlightLeg leg;
  leg.departTime = UnpackScheduleTime(bytes.ReadU16().value_or(0));
  leg.arriveTime = UnpackScheduleTime(bytes.ReadU16().value_or(0));
  CopyTextField(bytes, leg.arriveIcao, kIcaoBytes);
  // A code that fills its whole field has no NUL of its own, so one is added after it.
  leg.arriveIcao[kIcaoBytes] = '\0';
  const uint32_t packed = bytes.ReadU32().value_or(0);
  const LegWord word = DecodeLegWord(packed);
  leg.flightLevel = word.flightLevel;
  leg.flightNumber = word.flightNumber;
  leg.legFlag = word.legFlag;
  return leg;
}

LoadStatus ReadFlightPlanRecord(SectionReader& reader, TrafficLists& lists) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kFlightPlanHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  // A size equal to the head is accepted and gives a plan without legs; anything smaller would
  // wrap the leg count below.
  if (size < kFlightPlanHeadBytes) return reader.Fail(headAt, SizeBelowHead(size, kFlightPlanHeadBytes));
  FlightPlan plan;
  plan.planId = head->ReadU32().value_or(0);
  // Matches the one added to the id in ReadAircraftRecord.
  plan.aircraftId = head->ReadU32().value_or(0) + 1;
  CopyTextField(*head, plan.tailNumber, kTailNumberBytes);
  const uint16_t packed = head->ReadU16().value_or(0);
  const PlanWord word = DecodePlanWord(packed);
  plan.percent = word.percent;
  plan.periodCode = word.periodCode;
  plan.planFlag = word.planFlag;
  plan.legs = nullptr;
  plan.legCount = 0;
  // Stored with no legs first, so that a plan the file cuts short keeps the legs that were read.
  lists.storage.Append(lists.flightPlans, plan);
  // Refers to the stored plan, since ReadSubRecords fills in its legs and count. The reference
  // holds only while nothing else is appended to flightPlans.
  FlightPlan& kept = lists.flightPlans.back();
  const uint32_t legCount = (size - kFlightPlanHeadBytes) / kFlightLegBytes;
  return ReadSubRecords(reader, lists.storage, legCount, kFlightLegBytes, kept.legs, kept.legCount,
                        DecodeLeg);
}

CellEntry DecodeEntry(ByteCursor& bytes) {
  CellEntry entry;
  // The start and end stay in their packed form here, whereas DecodeLeg unpacks its times at once.
  entry.planId = bytes.ReadU32().value_or(0);
  entry.packedStart = bytes.ReadU16().value_or(0);
  entry.packedEnd = bytes.ReadU16().value_or(0);
  return entry;
}

LoadStatus ReadCellScheduleRecord(SectionReader& reader, TrafficLists& lists) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kCellScheduleHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  // Keeps the entry count below from wrapping; a size equal to the head gives a cell with no
  // entries.
  if (size < kCellScheduleHeadBytes) return reader.Fail(headAt, SizeBelowHead(size, kCellScheduleHeadBytes));
  CellSchedule cell;
  cell.cellColumn = head->ReadU16().value_or(0);
  cell.cellRow = head->ReadU16().value_or(0);
  cell.entries = nullptr;
  cell.entryCount = 0;
  // Stored before its entries are read, as in ReadFlightPlanRecord, and then filled in through the
  // reference.
  lists.storage.Append(lists.cellSchedules, cell);
  CellSchedule& kept = lists.cellSchedules.back();
  const uint32_t entryCount = (size - kCellScheduleHeadBytes) / kCellEntryBytes;
  // Counts only what is read, so a cut-short record never claims entries it lacks.
  return ReadSubRecords(reader, lists.storage, entryCount, kCellEntryBytes, kept.entries, kept.entryCount,
                        DecodeEntry);
}

// Reads count records of a section into records with readRecord, counting
// the records kept; room is reserved first for as many as the bytes left can hold.
template <typename Record, typename ReadRecord>
LoadStatus ReadRecords(SectionReader& reader, const SectionDescriptor& descriptor,
                       std::vector<Record>& records, RecordStorage& storage, uint32_t minRecordBytes,
                       uint32_t* kept, ReadRecord readRecord) {
  auto count = reader.OpenSection(descriptor, kTrafficSectionHeaderBytes);
  if (!count) return kLoadReadError;
  // minRecordBytes must not be zero, as the bytes left are divided by it. It bounds only the
  // reservation; each record's own size is checked by readRecord.
  storage.Reserve(records, records.size() + reader.RecordsThatFit(*count, minRecordBytes));
  for (uint32_t i = 0; i < *count; ++i) {
    // Also clears the sub-record number that the previous record's legs or entries left set.
    reader.AtRecord(i);
    const std::size_t before = records.size();
    const LoadStatus status = readRecord(reader);
    // Goes by the list's growth and not the status, so a record kept with missing sub-records is
    // counted before the failure is returned.
    if (records.size() != before && kept != nullptr) ++*kept;
    if (status != kLoadOk) return status;
  }
  return kLoadOk;
}

// Runs one section reader, turning memory exhaustion into a read error.
template <typename Body>
LoadStatus Guarded(SectionReader& reader, Body body) {
  // Other exceptions pass through to the caller. The reader is created outside the body, so it
  // still knows the record and offset at which memory ran out.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return reader.FailOutOfMemory();
  }
}

}  // namespace

LoadStatus ReadAirports(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                        LoadReport* report) {
  SectionReader reader(file, report, DataSection::kAirports);
  return Guarded(reader, [&] { return ReadAirportSection(reader, index, lists, report); });
}

LoadStatus ReadAircraft(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                        LoadReport* report) {
  SectionReader reader(file, report, DataSection::kAircraft);
  return Guarded(reader, [&] {
    return ReadRecords(reader, index.aircraft, lists.aircraft, lists.storage, kSmallestAircraftBytes,
                       report ? &report->aircraftRead : nullptr,
                       [&](SectionReader& r) { return ReadAircraftRecord(r, lists); });
  });
}

LoadStatus ReadFlightPlans(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                           LoadReport* report) {
  SectionReader reader(file, report, DataSection::kFlightPlans);
  return Guarded(reader, [&] {
    // The head alone is the smallest plan, since one without legs is accepted.
    return ReadRecords(reader, index.flightPlans, lists.flightPlans, lists.storage, kFlightPlanHeadBytes,
                       report ? &report->flightPlansRead : nullptr,
                       [&](SectionReader& r) { return ReadFlightPlanRecord(r, lists); });
  });
}

LoadStatus ReadCellSchedules(ByteSource& file, const SectionIndex& index, TrafficLists& lists,
                             LoadReport* report) {
  SectionReader reader(file, report, DataSection::kCellSchedules);
  return Guarded(reader, [&] {
    return ReadRecords(reader, index.cellSchedules, lists.cellSchedules, lists.storage,
                       kCellScheduleHeadBytes, report ? &report->cellSchedulesRead : nullptr,
                       [&](SectionReader& r) { return ReadCellScheduleRecord(r, lists); });
  });
}

LoadStatus ReadTrafficData(ByteSource& file, TrafficLists& lists, LoadReport* report) {
  SectionIndex index{};
  LoadStatus status = ReadHeaderAndIndex(file, index, report);
  // The sections do not depend on where the one before left the file, as each seeks to its own
  // header; the chain is there to stop at the first failure.
  if (status == kLoadOk) status = ReadAirports(file, index, lists, report);
  if (status == kLoadOk) status = ReadAircraft(file, index, lists, report);
  if (status == kLoadOk) status = ReadFlightPlans(file, index, lists, report);
  if (status == kLoadOk) status = ReadCellSchedules(file, index, lists, report);
  if (report) report->status = status;
  return status;
}

LoadStatus ReadTrafficData(ByteCursor bytes, TrafficLists& lists, LoadReport* report) {
  ByteSource file(bytes.Data(), bytes.Size());
  return ReadTrafficData(file, lists, report);
}

}  // namespace wt
