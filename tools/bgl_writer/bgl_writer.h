#pragma once

// Builds the two binary data files byte for byte from plain values. Shared by
// the tests, the benchmarks and `wendrel-bgl compile`. Every size and count is
// derived from the values unless an override asks for something else, which
// is how tests make deliberately broken files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bgl {

using Bytes = std::vector<uint8_t>;

// --- Encodings of single fields -------------------------------------------

// Packed schedule time: period code in bits 13-15, fraction of the period in
// 1/8192 in bits 0-12, the nearest fraction to `seconds` (0..period).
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
  std::string title;                     // written with its NUL
  std::optional<uint32_t> recordSize;    // default: 10 + title + NUL
};

struct Leg {
  uint16_t departTime = 0;  // packed schedule time
  uint16_t arriveTime = 0;  // packed schedule time
  std::string arriveIcao;   // up to 4 characters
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
  uint8_t periodCode = 6;   // 4 bits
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

// --- Files --------------------------------------------------------------------

// Writes bytes to path, creating missing parent folders. Throws std::runtime_error on failure.
void SaveFile(const std::string& path, const Bytes& bytes);
// Writes ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl.
void SaveDataSet(const std::string& rootDir, const TrafficFile& traffic, const TaxiFile& taxi);

}  // namespace bgl
