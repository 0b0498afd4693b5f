#include "data/traffic_sections.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/coordinates.h"
#include "data/schedule_time.h"
#include "data/section_reader.h"

namespace {

constexpr std::size_t kTailNumberBytes = kTailNumberFieldBytes;
constexpr std::size_t kIcaoBytes = kIcaoFieldBytes;
constexpr std::size_t kTitleBytes = kMaxTitleCharacters + 1;  // 103 characters and a NUL
static_assert(kTitleBytes == sizeof(AircraftRecord::title));
static_assert(kTailNumberBytes == sizeof(FlightPlan::tailNumber));

std::string SizeBelowHead(uint32_t size, uint32_t headBytes) {
  return "record size " + std::to_string(size) + " is below the " + std::to_string(headBytes) + "-byte head";
}

// One airport record of the file, its code NUL-filled after the text.
struct RawAirport {
  char icao[5];
  int32_t rawLatitude;
  int32_t rawLongitude;
  int32_t elevation;
};

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Codes compared with A-Z folded to a-z, then as unsigned bytes.
bool CodeLessIgnoringCase(const RawAirport& a, const RawAirport& b) {
  for (std::size_t i = 0; i < kIcaoBytes; ++i) {
    const auto ca = static_cast<unsigned char>(FoldCase(a.icao[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b.icao[i]));
    if (ca != cb) return ca < cb;
  }
  return false;
}

RawAirport DecodeAirport(ByteCursor& bytes) {
  RawAirport raw{};
  CopyTextField(bytes, raw.icao, kIcaoBytes);
  raw.rawLatitude = bytes.ReadI32().value_or(0);
  raw.rawLongitude = bytes.ReadI32().value_or(0);
  raw.elevation = bytes.ReadI32().value_or(0);
  return raw;
}

AirportRecord* MakeAirport(RecordArena& arena, const RawAirport& raw) {
  auto* airport = arena.New<AirportRecord>();
  for (std::size_t i = 0; i < sizeof(airport->icao); ++i) airport->icao[i] = raw.icao[i];
  const DegreesMinutes position = ConvertCoordinates(raw.rawLatitude, raw.rawLongitude);
  airport->latDegrees = position.latDegrees;
  airport->latMinutes = position.latMinutes;
  airport->lonDegrees = position.lonDegrees;
  airport->lonMinutes = position.lonMinutes;
  airport->elevation = raw.elevation;
  return airport;
}

// The airport section is one block of count fixed-size records, sorted by code
// before it is linked.
int ReadAirportSection(SectionReader& reader, const SectionIndex& index, TrafficLists& lists,
                       LoadReport* report) {
  auto count = reader.OpenSection(index.airports, kTrafficSectionHeaderBytes);
  if (!count) return kLoadReadError;
  if (*count == 0) return reader.Fail(reader.File().Position(), "zero-length read: no airport records");
  // The block is checked against the bytes left before anything is allocated.
  auto block = reader.Take(static_cast<uint64_t>(*count) * kAirportRecordBytes);
  if (!block) return kLoadReadError;
  std::vector<RawAirport> raws;
  raws.reserve(*count);
  for (uint32_t i = 0; i < *count; ++i) raws.push_back(DecodeAirport(*block));
  std::stable_sort(raws.begin(), raws.end(), CodeLessIgnoringCase);
  AirportRecord** tail = ListTail(lists.airports);
  for (const RawAirport& raw : raws) {
    Append(tail, MakeAirport(lists.arena, raw));
    if (report) ++report->airportsRead;
  }
  return kLoadOk;
}

// Where the title's NUL lies within its area of titleBytes, or nothing.
std::optional<std::size_t> TitleLength(const ByteCursor& title, std::size_t titleBytes) {
  const std::size_t limit = std::min(titleBytes, kTitleBytes);
  for (std::size_t i = 0; i < limit; ++i) {
    if (title.PeekAt(i).value_or(0) == 0) return i;
  }
  return std::nullopt;
}

int ReadAircraftRecord(SectionReader& reader, TrafficLists& lists, AircraftRecord**& tail) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kAircraftHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  const uint32_t fileId = head->ReadU32().value_or(0);
  const uint16_t cruiseSpeed = head->ReadU16().value_or(0);
  const uint32_t usedSize = size & kAircraftSizeMask;
  if (usedSize < kAircraftHeadBytes) return reader.Fail(headAt, SizeBelowHead(usedSize, kAircraftHeadBytes));
  const uint32_t titleBytes = usedSize - kAircraftHeadBytes;
  const uint64_t titleAt = reader.File().Position();
  if (titleBytes == 0) return reader.Fail(titleAt, "zero-length read: empty title");
  auto title = reader.Take(titleBytes);
  if (!title) return kLoadReadError;
  const auto length = TitleLength(*title, titleBytes);
  if (!length) {
    return reader.Fail(titleAt, titleBytes < kTitleBytes ? "title has no NUL within its record"
                                                         : "title longer than 103 characters");
  }
  auto* aircraft = lists.arena.New<AircraftRecord>();
  aircraft->id = static_cast<uint16_t>((fileId & kAircraftIdMask) + 1);
  aircraft->cruiseSpeed = cruiseSpeed;
  title->ReadBytes(aircraft->title, *length);  // the rest stays NUL
  Append(tail, aircraft);
  return kLoadOk;
}

FlightLeg* DecodeLeg(ByteCursor& bytes, RecordArena& arena) {
  const uint16_t departTime = bytes.ReadU16().value_or(0);
  const uint16_t arriveTime = bytes.ReadU16().value_or(0);
  char icao[5] = {};
  CopyTextField(bytes, icao, kIcaoBytes);
  const uint32_t packed = bytes.ReadU32().value_or(0);
  auto* leg = arena.New<FlightLeg>();
  leg->departTime = UnpackScheduleTime(departTime);
  leg->arriveTime = UnpackScheduleTime(arriveTime);
  for (std::size_t i = 0; i < sizeof(leg->arriveIcao); ++i) leg->arriveIcao[i] = icao[i];
  const LegWord word = DecodeLegWord(packed);
  leg->flightLevel = word.flightLevel;
  leg->flightNumber = word.flightNumber;
  leg->legFlag = word.legFlag;
  return leg;
}

int ReadFlightPlanRecord(SectionReader& reader, TrafficLists& lists, FlightPlan**& tail) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kFlightPlanHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  if (size < kFlightPlanHeadBytes) return reader.Fail(headAt, SizeBelowHead(size, kFlightPlanHeadBytes));
  auto* plan = lists.arena.New<FlightPlan>();
  plan->planId = head->ReadU32().value_or(0);
  plan->aircraftId = head->ReadU32().value_or(0) + 1;
  CopyTextField(*head, plan->tailNumber, kTailNumberBytes);
  const uint16_t packed = head->ReadU16().value_or(0);
  const PlanWord word = DecodePlanWord(packed);
  plan->percent = word.percent;
  plan->periodCode = word.periodCode;
  plan->planFlag = word.planFlag;
  Append(tail, plan);
  // Legs are read one by one, so a size larger than the file holds ends in a
  // short read without allocating for legs that are not there.
  const uint32_t legCount = (size - kFlightPlanHeadBytes) / kFlightLegBytes;
  FlightLeg** legTail = &plan->legs;
  for (uint32_t j = 0; j < legCount; ++j) {
    reader.AtSubRecord(j);
    auto bytes = reader.Take(kFlightLegBytes);
    if (!bytes) return kLoadReadError;
    Append(legTail, DecodeLeg(*bytes, lists.arena));
  }
  return kLoadOk;
}

int ReadCellScheduleRecord(SectionReader& reader, TrafficLists& lists, CellSchedule**& tail) {
  const uint64_t headAt = reader.File().Position();
  auto head = reader.Take(kCellScheduleHeadBytes);
  if (!head) return kLoadReadError;
  const uint32_t size = head->ReadU32().value_or(0);
  if (size < kCellScheduleHeadBytes) return reader.Fail(headAt, SizeBelowHead(size, kCellScheduleHeadBytes));
  auto* cell = lists.arena.New<CellSchedule>();
  cell->cellColumn = head->ReadU16().value_or(0);
  cell->cellRow = head->ReadU16().value_or(0);
  Append(tail, cell);
  const uint32_t entryCount = (size - kCellScheduleHeadBytes) / kCellEntryBytes;
  CellEntry** entryTail = &cell->entries;
  for (uint32_t j = 0; j < entryCount; ++j) {
    reader.AtSubRecord(j);
    auto bytes = reader.Take(kCellEntryBytes);
    if (!bytes) return kLoadReadError;
    auto* entry = lists.arena.New<CellEntry>();
    entry->planId = bytes->ReadU32().value_or(0);
    entry->windowStart = UnpackScheduleTime(bytes->ReadU16().value_or(0));
    entry->windowEnd = UnpackScheduleTime(bytes->ReadU16().value_or(0));
    Append(entryTail, entry);
    // Counts only what is linked, so a cut-short record never claims entries it lacks.
    ++cell->entryCount;
  }
  return kLoadOk;
}

// Reads count records of a section with readRecord, counting the linked ones.
template <typename Record, typename ReadRecord>
int ReadRecords(SectionReader& reader, const SectionDescriptor& descriptor, Record*& head, uint32_t* linked,
                ReadRecord readRecord) {
  auto count = reader.OpenSection(descriptor, kTrafficSectionHeaderBytes);
  if (!count) return kLoadReadError;
  Record** tail = ListTail(head);
  for (uint32_t i = 0; i < *count; ++i) {
    reader.AtRecord(i);
    Record** before = tail;
    const int status = readRecord(reader, tail);
    if (tail != before && linked != nullptr) ++*linked;
    if (status != kLoadOk) return status;
  }
  return kLoadOk;
}

// Runs one section reader, turning memory exhaustion into a read error.
template <typename Body>
int Guarded(SectionReader& reader, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return reader.FailOutOfMemory();
  }
}

}  // namespace

int ReadAirports(ByteCursor& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report) {
  SectionReader reader(file, report, DataSection::kAirports);
  return Guarded(reader, [&] { return ReadAirportSection(reader, index, lists, report); });
}

int ReadAircraft(ByteCursor& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report) {
  SectionReader reader(file, report, DataSection::kAircraft);
  return Guarded(reader, [&] {
    return ReadRecords(
        reader, index.aircraft, lists.aircraft, report ? &report->aircraftRead : nullptr,
        [&](SectionReader& r, AircraftRecord**& tail) { return ReadAircraftRecord(r, lists, tail); });
  });
}

int ReadFlightPlans(ByteCursor& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report) {
  SectionReader reader(file, report, DataSection::kFlightPlans);
  return Guarded(reader, [&] {
    return ReadRecords(
        reader, index.flightPlans, lists.flightPlans, report ? &report->flightPlansRead : nullptr,
        [&](SectionReader& r, FlightPlan**& tail) { return ReadFlightPlanRecord(r, lists, tail); });
  });
}

int ReadCellSchedules(ByteCursor& file, const SectionIndex& index, TrafficLists& lists, LoadReport* report) {
  SectionReader reader(file, report, DataSection::kCellSchedules);
  return Guarded(reader, [&] {
    return ReadRecords(
        reader, index.cellSchedules, lists.cellSchedules, report ? &report->cellSchedulesRead : nullptr,
        [&](SectionReader& r, CellSchedule**& tail) { return ReadCellScheduleRecord(r, lists, tail); });
  });
}

int ReadTrafficData(ByteCursor& file, TrafficLists& lists, LoadReport* report) {
  SectionIndex index{};
  int status = ReadHeaderAndIndex(file, index, report);
  if (status == kLoadOk) status = ReadAirports(file, index, lists, report);
  if (status == kLoadOk) status = ReadAircraft(file, index, lists, report);
  if (status == kLoadOk) status = ReadFlightPlans(file, index, lists, report);
  if (status == kLoadOk) status = ReadCellSchedules(file, index, lists, report);
  if (report) report->status = status;
  return status;
}
