#include "tools/bgl_writer/bgl_writer.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bgl {
namespace {

constexpr uint32_t kFileHeaderBytes = 168;
constexpr uint32_t kSectionIndexBytes = 104;
constexpr uint32_t kFirstSectionAt = kFileHeaderBytes + kSectionIndexBytes;
constexpr uint32_t kRepeatPeriodHours[8] = {1, 2, 4, 6, 8, 12, 24, 168};

void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutI32(Bytes& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
void PutF64(Bytes& out, double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}
// A text in a field of width bytes: cut to width, NUL-padded.
void PutText(Bytes& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

uint32_t Position(const Bytes& out) { return static_cast<uint32_t>(out.size()); }

// A section header of headerBytes at the current end: bytes 0-3 the section
// id, bytes 4-7 the position of the first record (right after the header).
// Returns the header's position.
uint32_t PutSectionHeader(Bytes& out, uint32_t sectionId, uint32_t headerBytes) {
  const uint32_t at = Position(out);
  PutU32(out, sectionId);
  PutU32(out, at + headerBytes);
  for (uint32_t i = 8; i < headerBytes; ++i) PutU8(out, 0);
  return at;
}

struct Descriptor {
  uint32_t recordCount = 0;
  uint32_t recordSize = 0;
  uint32_t sectionId = 0;
  uint32_t headerPosition = 0;
};

Descriptor Describe(const SectionOverride& o, std::size_t records, uint32_t headerAt) {
  Descriptor d;
  d.recordCount = o.recordCount.value_or(static_cast<uint32_t>(records));
  d.recordSize = o.recordSize;
  d.sectionId = o.sectionId;
  d.headerPosition = o.headerPosition.value_or(headerAt);
  return d;
}

// descriptors: airports, aircraft, flight plans, cell schedules, taxi paths.
void PutIndex(Bytes& out, uint32_t dataCount, const Descriptor (&descriptors)[5]) {
  out.resize(kFileHeaderBytes, 0);
  PutU32(out, dataCount);
  for (const Descriptor& d : descriptors) {
    PutU32(out, d.recordCount);
    PutU32(out, d.recordSize);
    PutU32(out, 0);  // spare
    PutU32(out, d.sectionId);
    PutU32(out, d.headerPosition);
  }
}

void PutAirport(Bytes& out, const Airport& a) {
  PutText(out, a.icao, 4);
  PutI32(out, a.rawLatitude);
  PutI32(out, a.rawLongitude);
  PutI32(out, a.elevationMetres);
}

void PutAircraft(Bytes& out, const Aircraft& a) {
  PutU32(out, a.recordSize.value_or(static_cast<uint32_t>(10 + a.title.size() + 1)));
  PutU32(out, a.id);
  PutU16(out, a.cruiseKnots);
  for (char c : a.title) PutU8(out, static_cast<uint8_t>(c));
  PutU8(out, 0);
}

void PutLeg(Bytes& out, const Leg& leg) {
  PutU16(out, leg.departTime);
  PutU16(out, leg.arriveTime);
  PutText(out, leg.arriveIcao, 4);
  const uint32_t packed = (static_cast<uint32_t>(leg.flightLevel) & 0x3FFu) |
                          ((static_cast<uint32_t>(leg.flightNumber) & 0x3FFFu) << 10) |
                          (leg.legFlag ? 1u << 24 : 0u) | (leg.spareFlag ? 1u << 25 : 0u);
  PutU32(out, packed);
}

void PutFlightPlan(Bytes& out, const FlightPlan& p) {
  PutU32(out, p.recordSize.value_or(static_cast<uint32_t>(22 + 12 * p.legs.size())));
  PutU32(out, p.planId);
  PutU32(out, p.aircraftId);
  PutText(out, p.tailNumber, 8);
  const uint16_t packed =
      static_cast<uint16_t>(p.percent | ((p.periodCode & 0xFu) << 8) | (p.planFlag ? 1u << 12 : 0u));
  PutU16(out, packed);
  for (const Leg& leg : p.legs) PutLeg(out, leg);
}

void PutCellSchedule(Bytes& out, const CellSchedule& c) {
  PutU32(out, c.recordSize.value_or(static_cast<uint32_t>(8 + 8 * c.entries.size())));
  PutU16(out, c.column);
  PutU16(out, c.row);
  for (const CellEntry& e : c.entries) {
    PutU32(out, e.planId);
    PutU16(out, e.windowStart);
    PutU16(out, e.windowEnd);
  }
}

void PutTaxiPath(Bytes& out, const TaxiPath& p) {
  PutU32(out, p.recordSize.value_or(static_cast<uint32_t>(27 + 36 * p.nodes.size())));
  PutText(out, p.icao, 4);
  PutU8(out, static_cast<uint8_t>(p.pathCode));
  PutU16(out, p.flightNumber);
  PutF64(out, p.latitude);
  PutF64(out, p.longitude);
  for (const TaxiNode& n : p.nodes) {
    PutU16(out, n.kind);
    PutU16(out, n.extraCode);
    PutF64(out, n.heading);
    PutF64(out, n.length);
    PutF64(out, n.latitude);
    PutF64(out, n.longitude);
  }
}

// Writes one section (its header, then its records) and describes it.
template <typename Record, typename PutRecord>
Descriptor PutSection(Bytes& out, const std::vector<Record>& records, const SectionOverride& o,
                      uint32_t headerBytes, PutRecord putRecord) {
  const uint32_t headerAt = PutSectionHeader(out, o.sectionId, headerBytes);
  for (const Record& r : records) putRecord(out, r);
  return Describe(o, records.size(), headerAt);
}

}  // namespace

uint16_t PackScheduleTime(uint32_t seconds, uint8_t periodCode) {
  const uint32_t code = periodCode & 7u;
  const uint64_t period = static_cast<uint64_t>(kRepeatPeriodHours[code]) * 3600;
  uint64_t fraction = (static_cast<uint64_t>(seconds) * 8192 + period / 2) / period;
  if (fraction > 0x1FFF) fraction = 0x1FFF;
  return static_cast<uint16_t>((code << 13) | fraction);
}

int32_t RawLatitude(double degrees) {
  return static_cast<int32_t>(std::llround(degrees * 10001750.0 / 90.0));
}

int32_t RawLongitude(double degrees) {
  const long long turns = std::llround(degrees * 4294967296.0 / 360.0);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(turns)));
}

Bytes WriteTrafficFile(const TrafficFile& file) {
  Bytes out;
  out.resize(kFirstSectionAt, 0);
  Descriptor d[5];
  d[0] = PutSection(out, file.airports, file.airportSection, 8, PutAirport);
  d[1] = PutSection(out, file.aircraft, file.aircraftSection, 8, PutAircraft);
  d[2] = PutSection(out, file.flightPlans, file.planSection, 8, PutFlightPlan);
  d[3] = PutSection(out, file.cellSchedules, file.cellSection, 8, PutCellSchedule);
  Bytes head;
  PutIndex(head, file.dataCount, d);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

Bytes WriteTaxiFile(const TaxiFile& file) {
  Bytes out;
  out.resize(kFirstSectionAt, 0);
  Descriptor d[5];
  d[4] = PutSection(out, file.paths, file.pathSection, 12, PutTaxiPath);
  Bytes head;
  PutIndex(head, 0, d);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

void SaveFile(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path target(path);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream stream(target, std::ios::binary | std::ios::trunc);
  if (!stream) throw std::runtime_error("cannot create " + path);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + path);
}

void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi) {
  const std::filesystem::path database = std::filesystem::path(rootDir.empty() ? "." : rootDir) / "database";
  SaveFile((database / "traffic.bgl").string(), WriteTrafficFile(traffic));
  SaveFile((database / "taxipark.bgl").string(), WriteTaxiFile(taxi));
}

}  // namespace bgl
