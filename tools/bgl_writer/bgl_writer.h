#pragma once

// Builds the two binary data files byte for byte from plain values, on the
// core's definition of their layout (data/file_format.h, packed times,
// raw coordinates). Shared by the tests, the benchmarks and `wendrel-bgl
// compile`. Every size and count is derived from the values unless an
// override asks for something else, which is how tests make deliberately
// broken files. The record encoders and the layout of the head let a large
// file be written as a stream, one record at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/file_format.h"

using namespace wt;

namespace bgl {

struct DataSetWriteSettings;

using Bytes = std::vector<uint8_t>;

// --- Encodings of single fields -------------------------------------------

// Packed schedule time nearest to `seconds` in the period of periodCode
// (0..7); seconds are taken modulo the period, so a whole period packs as 0.
uint16_t PackScheduleTime(uint32_t seconds, uint8_t periodCode);
// Airport latitude in units of 90/10001750 degree, nearest.
int32_t RawLatitude(double degrees);
// Airport longitude as a signed fraction of a full turn (360/2^32 degree), nearest.
int32_t RawLongitude(double degrees);

// --- Traffic schedule file --------------------------------------------------

struct Airport {
  std::string icao;  // up to 4 characters, NUL-padded in the file
  int32_t rawLatitude = 0;
  int32_t rawLongitude = 0;
  int32_t elevationMetres = 0;
};

struct Aircraft {
  uint32_t id = 0;  // as stored in the file (the reader adds 1)
  uint16_t cruiseKnots = 0;
  std::string title;                   // written with its NUL
  std::optional<uint32_t> recordSize;  // default: 10 + title + NUL
};

struct Leg {
  uint16_t departTime = 0;    // packed schedule time
  uint16_t arriveTime = 0;    // packed schedule time
  std::string arriveIcao;     // up to 4 characters
  uint16_t flightLevel = 0;   // bits 0-9
  uint16_t flightNumber = 0;  // bits 10-23
  bool legFlag = false;       // bit 24
  bool spareFlag = false;     // bit 25
};

struct FlightPlan {
  uint32_t planId = 0;
  uint32_t aircraftId = 0;  // as stored in the file (the reader adds 1)
  std::string tailNumber;   // up to 8 characters
  uint8_t percent = 100;
  uint8_t periodCode = 6;  // 4 bits
  bool planFlag = false;
  std::vector<Leg> legs;
  std::optional<uint32_t> recordSize;  // default: 22 + 12 x legs
};

struct CellEntry {
  uint32_t planId = 0;
  uint16_t windowStart = 0;  // packed schedule time
  uint16_t windowEnd = 0;    // packed schedule time
};

struct CellSchedule {
  uint16_t column = 0;
  uint16_t row = 0;
  std::vector<CellEntry> entries;
  std::optional<uint32_t> recordSize;  // default: 8 + 8 x entries
};

// Descriptor fields a test may want to set; counts default to the number of records.
struct SectionOverride {
  std::optional<uint32_t> recordCount;
  std::optional<uint32_t> headerPosition;
  uint32_t recordSize = 0;  // informative field, not read by the plug-in
  uint32_t sectionId = 0;   // informative field, not read by the plug-in
};

struct TrafficFile {
  std::vector<Airport> airports;
  std::vector<Aircraft> aircraft;
  std::vector<FlightPlan> flightPlans;
  std::vector<CellSchedule> cellSchedules;
  uint32_t dataCount = 0;
  SectionOverride airportSection, aircraftSection, planSection, cellSection;
};

Bytes WriteTrafficFile(const TrafficFile& file);

// --- Taxi path file ---------------------------------------------------------

struct TaxiNode {
  uint16_t kind = 0;
  uint16_t extraCode = 0;
  double heading = 0.0;    // radians
  double length = 0.0;     // feet
  double latitude = 0.0;   // arc-seconds
  double longitude = 0.0;  // arc-seconds
};

struct TaxiPath {
  std::string icao;  // up to 4 characters
  char pathCode = 'A';
  uint16_t flightNumber = 0;
  double latitude = 0.0;   // reference point, arc-seconds
  double longitude = 0.0;  // arc-seconds
  std::vector<TaxiNode> nodes;
  std::optional<uint32_t> recordSize;  // default: 27 + 36 x nodes
};

struct TaxiFile {
  std::vector<TaxiPath> paths;
  SectionOverride pathSection;
};

Bytes WriteTaxiFile(const TaxiFile& file);

// --- Records one at a time --------------------------------------------------

// Each appends one record as the file holds it.
void AppendAirport(Bytes& out, const Airport& airport);
void AppendAircraft(Bytes& out, const Aircraft& aircraft);
void AppendFlightPlan(Bytes& out, const FlightPlan& plan);
void AppendLeg(Bytes& out, const Leg& leg);
void AppendCellScheduleHead(Bytes& out, uint16_t column, uint16_t row, uint32_t entryCount);
void AppendCellEntry(Bytes& out, const CellEntry& entry);
void AppendTaxiPath(Bytes& out, const TaxiPath& path);
// A cell entry into 8 bytes at out.
void EncodeCellEntry(uint8_t* out, const CellEntry& entry);

// Bytes of a record as AppendX writes it.
inline uint64_t AircraftRecordBytes(std::size_t titleLength) { return kAircraftHeadBytes + titleLength + 1; }
inline uint64_t FlightPlanRecordBytes(std::size_t legCount) {
  return kFlightPlanHeadBytes + uint64_t{kFlightLegBytes} * legCount;
}
inline uint64_t CellScheduleRecordBytes(std::size_t entryCount) {
  return kCellScheduleHeadBytes + uint64_t{kCellEntryBytes} * entryCount;
}
inline uint64_t TaxiPathRecordBytes(std::size_t nodeCount) {
  return kTaxiPathHeadBytes + uint64_t{kTaxiNodeBytes} * nodeCount;
}

// The sizes of a file's sections, known before its records are written.
struct SectionSize {
  uint32_t records = 0;
  uint64_t bytes = 0;  // all records together
};

// Where a streamed file's head and section headers say its sections lie.
// Throws std::length_error when a position would not fit the 32-bit fields.
class FileLayout {
 public:
  // traffic: airports, aircraft, flight plans, cell schedules; no taxi paths.
  static FileLayout Traffic(const SectionSize& airports, const SectionSize& aircraft,
                            const SectionSize& flightPlans, const SectionSize& cellSchedules,
                            uint32_t dataCount = 0);
  static FileLayout Taxi(const SectionSize& paths);

  // The file header and the section index: the first bytes of the file.
  Bytes Head() const;
  // The header of section i (0 airports .. 4 taxi paths), written right
  // before the section's records.
  Bytes SectionHeader(int section) const;
  uint64_t FileBytes() const { return fileBytes_; }

 private:
  struct Section {
    bool present = false;
    uint32_t records = 0;
    uint32_t headerPosition = 0;
    uint32_t headerBytes = 0;
  };
  Section sections_[kSectionDescriptorCount];
  uint32_t dataCount_ = 0;
  uint64_t fileBytes_ = 0;
};

// Where a streamed file goes: a temporary file (data_set_write.h) or memory.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* bytes, std::size_t count) = 0;
  void Write(const Bytes& bytes) { Write(bytes.data(), bytes.size()); }
};

class BytesSink : public ByteSink {
 public:
  void Write(const void* bytes, std::size_t count) override {
    const auto* data = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), data, data + count);
  }
  using ByteSink::Write;
  Bytes& Data() { return bytes_; }

 private:
  Bytes bytes_;
};

// --- Files --------------------------------------------------------------------

// Writes bytes to path, creating missing parent folders. Throws std::runtime_error on failure.
void SaveFile(const std::string& path, const Bytes& bytes);
// Writes ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl together
// (data_set_write.h): both are replaced, or on any failure neither. Throws
// std::runtime_error naming what failed.
void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi);
void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi,
                 const DataSetWriteSettings& settings);

}  // namespace bgl
