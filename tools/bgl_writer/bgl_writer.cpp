/*
 * Encodes traffic and taxi files as little-endian bytes. The writers reserve the front of the
 * file, append the sections, and then copy the head over the reserved space, because its counts
 * and positions are known by then. FileLayout works out the same positions from record counts and
 * byte sizes alone, so the head and section headers can be made without the records. SaveDataSet
 * encodes both files and passes them to one DataSetWrite, which it commits last.
 */
#include "tools/bgl_writer/bgl_writer.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "data/coordinates.h"
#include "data/schedule_time.h"
#include "tools/bgl_writer/data_set_write.h"

using namespace wt;

namespace bgl {
namespace {

void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }
// Shifting puts the low byte first whatever the host's byte order: 0x1234 is written as 34 12.
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The cast keeps the two's complement bits, so -1 is written as FF FF FF FF.
void PutI32(Bytes& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
void PutF64(Bytes& out, double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}
// A text in a field of width bytes: cut to width, NUL-padded.
void PutText(Bytes& out, const std::string& text, std::size_t width) {
  // A text as long as the field or longer fills it completely and leaves no closing NUL.
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Throws instead of cutting the value; 4294967295 is the largest that passes.
uint32_t Fit32(uint64_t value) {
  if (value > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("the file would be larger than the 4 GiB its 32-bit positions can address");
  }
  return static_cast<uint32_t>(value);
}

// Every position and size the writer puts in a file fits its 32-bit field, or
// nothing is written (std::length_error): the files never wrap around.
uint32_t Position(const Bytes& out) { return Fit32(out.size()); }

// A section header at the current end: bytes 0-3 the section id, bytes 4-7
// the position of the first record (right after the header), zeros after.
void PutSectionHeader(Bytes& out, uint32_t sectionId, uint32_t headerAt, uint32_t headerBytes) {
  PutU32(out, sectionId);
  // This sum can pass 32 bits only when the file itself does, and the size checks that end the
  // writers and layouts throw then.
  PutU32(out, headerAt + headerBytes);
  for (uint32_t i = 8; i < headerBytes; ++i) PutU8(out, 0);
}

// Left at zeros, it describes a section the file does not have.
struct Descriptor {
  uint32_t recordCount = 0;
  uint32_t recordSize = 0;
  uint32_t sectionId = 0;
  uint32_t headerPosition = 0;
};

// An override changes what the index states, not what was written: the records and the section
// header keep their real count and place.
Descriptor Describe(const SectionOverride& o, std::size_t records, uint32_t headerAt) {
  Descriptor d;
  d.recordCount = o.recordCount.value_or(Fit32(records));
  d.recordSize = o.recordSize;
  d.sectionId = o.sectionId;
  d.headerPosition = o.headerPosition.value_or(headerAt);
  return d;
}

// The file header (zeros) and the index: data count, then the descriptors of
// the airports, aircraft, flight plans, cell schedules and taxi paths.
Bytes HeadBytes(uint32_t dataCount, const Descriptor (&descriptors)[kSectionDescriptorCount]) {
  // Each descriptor adds 20 bytes. The whole head must fit within kFirstSectionOffset, as the
  // writers copy it over the front of the file.
  Bytes out(kFileHeaderBytes, 0);
  PutU32(out, dataCount);
  for (const Descriptor& d : descriptors) {
    PutU32(out, d.recordCount);
    PutU32(out, d.recordSize);
    PutU32(out, 0);  // spare
    PutU32(out, d.sectionId);
    PutU32(out, d.headerPosition);
  }
  return out;
}

// Writes one section (its header, then its records) and describes it.
template <typename Record, typename PutRecord>
Descriptor PutSection(Bytes& out, const std::vector<Record>& records, const SectionOverride& o,
                      uint32_t headerBytes, PutRecord putRecord) {
  // Taken before the header is appended, since this is the position the descriptor gives.
  const uint32_t headerAt = Position(out);
  PutSectionHeader(out, o.sectionId, headerAt, headerBytes);
  for (const Record& r : records) putRecord(out, r);
  return Describe(o, records.size(), headerAt);
}

}  // namespace

uint16_t PackScheduleTime(uint32_t seconds, uint8_t periodCode) {
  // The leading :: reaches the function outside bgl; without it this one would call itself.
  return ::PackScheduleTime(seconds, periodCode);
}

int32_t RawLatitude(double degrees) { return RawLatitudeOfDegrees(degrees); }

int32_t RawLongitude(double degrees) { return RawLongitudeOfDegrees(degrees); }

void AppendAirport(Bytes& out, const Airport& a) {
  PutText(out, a.icao, kIcaoFieldBytes);
  PutI32(out, a.rawLatitude);
  PutI32(out, a.rawLongitude);
  PutI32(out, a.elevationMetres);
}

void AppendAircraft(Bytes& out, const Aircraft& a) {
  // An override replaces the stated size alone; the bytes that follow are the same.
  PutU32(out, a.recordSize.value_or(Fit32(AircraftRecordBytes(a.title.size()))));
  PutU32(out, a.id);
  PutU16(out, a.cruiseKnots);
  for (char c : a.title) PutU8(out, static_cast<uint8_t>(c));
  PutU8(out, 0);
}

void AppendLeg(Bytes& out, const Leg& leg) {
  PutU16(out, leg.departTime);
  PutU16(out, leg.arriveTime);
  PutText(out, leg.arriveIcao, kIcaoFieldBytes);
  PutU32(out,
         EncodeLegWord(LegWord{leg.flightLevel, leg.flightNumber, static_cast<uint8_t>(leg.legFlag ? 1 : 0),
                               static_cast<uint8_t>(leg.spareFlag ? 1 : 0)}));
}

void AppendFlightPlan(Bytes& out, const FlightPlan& p) {
  PutU32(out, p.recordSize.value_or(Fit32(FlightPlanRecordBytes(p.legs.size()))));
  PutU32(out, p.planId);
  PutU32(out, p.aircraftId);
  PutText(out, p.tailNumber, kTailNumberFieldBytes);
  PutU16(out, EncodePlanWord(PlanWord{p.percent, p.periodCode, static_cast<uint8_t>(p.planFlag ? 1 : 0)}));
  for (const Leg& leg : p.legs) AppendLeg(out, leg);
}

// The size already counts entryCount entries, so the caller must follow the head with exactly that
// many.
void AppendCellScheduleHead(Bytes& out, uint16_t column, uint16_t row, uint32_t entryCount) {
  PutU32(out, Fit32(CellScheduleRecordBytes(entryCount)));
  PutU16(out, column);
  PutU16(out, row);
}

void AppendCellEntry(Bytes& out, const CellEntry& e) {
  PutU32(out, e.planId);
  PutU16(out, e.windowStart);
  PutU16(out, e.windowEnd);
}

// Writes the same 8 bytes as AppendCellEntry, but into the caller's buffer, which must have room
// for them. The two must stay alike.
void EncodeCellEntry(uint8_t* out, const CellEntry& e) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(e.planId >> (8 * i));
  out[4] = static_cast<uint8_t>(e.windowStart);
  out[5] = static_cast<uint8_t>(e.windowStart >> 8);
  out[6] = static_cast<uint8_t>(e.windowEnd);
  out[7] = static_cast<uint8_t>(e.windowEnd >> 8);
}

void AppendTaxiPath(Bytes& out, const TaxiPath& p) {
  PutU32(out, p.recordSize.value_or(Fit32(TaxiPathRecordBytes(p.nodes.size()))));
  PutText(out, p.icao, kIcaoFieldBytes);
  PutU8(out, static_cast<uint8_t>(p.pathCode));
  PutU16(out, p.flightNumber);
  PutF64(out, p.latitude);
  PutF64(out, p.longitude);
  // Each node takes 36 bytes: two 16-bit fields and four 64-bit numbers.
  for (const TaxiNode& n : p.nodes) {
    PutU16(out, n.kind);
    PutU16(out, n.extraCode);
    PutF64(out, n.heading);
    PutF64(out, n.length);
    PutF64(out, n.latitude);
    PutF64(out, n.longitude);
  }
}

Bytes WriteTrafficFile(const TrafficFile& file) {
  // Reserves the front as zeros, so the positions taken while appending are already final.
  Bytes out(kFirstSectionOffset, 0);
  Descriptor d[kSectionDescriptorCount];
  auto putCell = [](Bytes& o, const CellSchedule& c) {
    if (c.recordSize) {
      PutU32(o, *c.recordSize);
      PutU16(o, c.column);
      PutU16(o, c.row);
    } else {
      AppendCellScheduleHead(o, c.column, c.row, Fit32(c.entries.size()));
    }
    for (const CellEntry& e : c.entries) AppendCellEntry(o, e);
  };
  // The index in d fixes the descriptor's place in the head. d[4], the taxi paths, stays zero in a
  // traffic file.
  d[0] = PutSection(out, file.airports, file.airportSection, kTrafficSectionHeaderBytes, AppendAirport);
  d[1] = PutSection(out, file.aircraft, file.aircraftSection, kTrafficSectionHeaderBytes, AppendAircraft);
  d[2] = PutSection(out, file.flightPlans, file.planSection, kTrafficSectionHeaderBytes, AppendFlightPlan);
  d[3] = PutSection(out, file.cellSchedules, file.cellSection, kTrafficSectionHeaderBytes, putCell);
  Position(out);  // the whole file, too, within what a position addresses
  const Bytes head = HeadBytes(file.dataCount, d);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

Bytes WriteTaxiFile(const TaxiFile& file) {
  Bytes out(kFirstSectionOffset, 0);
  Descriptor d[kSectionDescriptorCount];
  // The first four descriptors stay zero, as a taxi file has none of those sections.
  d[4] = PutSection(out, file.paths, file.pathSection, kTaxiSectionHeaderBytes, AppendTaxiPath);
  Position(out);
  const Bytes head = HeadBytes(0, d);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

// Must place the sections as WriteTrafficFile does, in the same order and with the same header
// size, or the head would point to the wrong bytes.
FileLayout FileLayout::Traffic(const SectionSize& airports, const SectionSize& aircraft,
                               const SectionSize& flightPlans, const SectionSize& cellSchedules,
                               uint32_t dataCount) {
  FileLayout layout;
  layout.dataCount_ = dataCount;
  // Kept in 64 bits so that a sum too large for a position is caught by Fit32 and does not wrap.
  uint64_t at = kFirstSectionOffset;
  const SectionSize* sizes[] = {&airports, &aircraft, &flightPlans, &cellSchedules};
  for (int i = 0; i < 4; ++i) {
    Section& s = layout.sections_[i];
    s.present = true;
    s.records = sizes[i]->records;
    s.headerPosition = Fit32(at);
    s.headerBytes = kTrafficSectionHeaderBytes;
    at += kTrafficSectionHeaderBytes + sizes[i]->bytes;
  }
  // Called for its throw: the loop checks where each section starts, and this checks where the
  // last one ends.
  Fit32(at);
  layout.fileBytes_ = at;
  return layout;
}

FileLayout FileLayout::Taxi(const SectionSize& paths) {
  FileLayout layout;
  Section& s = layout.sections_[4];
  s.present = true;
  s.records = paths.records;
  s.headerPosition = kFirstSectionOffset;
  s.headerBytes = kTaxiSectionHeaderBytes;
  layout.fileBytes_ = kFirstSectionOffset + kTaxiSectionHeaderBytes + paths.bytes;
  Fit32(layout.fileBytes_);
  return layout;
}

Bytes FileLayout::Head() const {
  Descriptor d[kSectionDescriptorCount];
  for (uint32_t i = 0; i < kSectionDescriptorCount; ++i) {
    if (!sections_[i].present) continue;
    // Record size and section id stay 0 here, as a layout carries no overrides.
    d[i].recordCount = sections_[i].records;
    d[i].headerPosition = sections_[i].headerPosition;
  }
  return HeadBytes(dataCount_, d);
}

// section is the descriptor's index: 0 to 3 for the traffic sections in file order, 4 for the taxi
// paths. The position comes from the layout, so the header can be built apart from the file.
Bytes FileLayout::SectionHeader(int section) const {
  const Section& s = sections_[section];
  Bytes out;
  PutSectionHeader(out, 0, s.headerPosition, s.headerBytes);
  return out;
}

void SaveFile(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path target(path);
  std::error_code error;
  // The error is not looked at here: if the directory is missing, opening the file just below
  // fails and throws.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream stream(target, std::ios::binary | std::ios::trunc);
  if (!stream) throw std::runtime_error("cannot create " + path);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late failure such as a full disk shows in the test below.
  // Left to the destructor, it would go unnoticed.
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + path);
}

void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi) {
  SaveDataSet(rootDir, traffic, taxi, DataSetWriteSettings{});
}

void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi,
                 const DataSetWriteSettings& settings) {
  DataSetWrite write(rootDir, settings);
  // Both files are encoded before either is written, so a file that is too large throws before any
  // bytes are handed over.
  const Bytes trafficBytes = WriteTrafficFile(traffic);
  const Bytes taxiBytes = WriteTaxiFile(taxi);
  write.Traffic().Write(trafficBytes.data(), trafficBytes.size());
  write.Taxi().Write(taxiBytes.data(), taxiBytes.size());
  // Reached when both writes have returned; an exception before this leaves the set uncommitted.
  write.Commit();
}

}  // namespace bgl
