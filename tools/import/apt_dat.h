#pragma once

// The airport file apt.dat of X-Plane and FlightGear, versions 1000 to 1200,
// plain or gzip-compressed. The reader keeps, per airport, what traffic needs:
// elevation, land runways with their ends and displaced thresholds, ramp
// starts (rows 15 and 1300, sizes from 1301) and the taxi network (1201 nodes,
// 1202 edges), plus the datum of row 1302 where there is one.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/import/import_issues.h"

namespace fgimport {

struct AptRunwayEnd {
  std::string name;  // "09L"
  double latitudeDeg = 0, longitudeDeg = 0;
  double displacedMetres = 0;  // displaced threshold: landings touch down beyond it
};

struct AptRunway {
  SourceRef at;
  double widthMetres = 0;
  AptRunwayEnd ends[2];
};

struct AptStand {
  SourceRef at;
  double latitudeDeg = 0, longitudeDeg = 0;
  double headingDeg = 0;
  std::string type;     // gate, hangar, misc, tie-down (1300); empty for row 15
  std::string classes;  // heavy|jets|turboprops|props|helos|all (1300); empty for row 15
  std::string name;
  char sizeCode = 0;     // 'A'..'F' from row 1301, 0 when not given
  std::string airlines;  // three-letter codes from row 1301, space separated
};

struct AptTaxiNode {
  SourceRef at;
  long id = 0;
  double latitudeDeg = 0, longitudeDeg = 0;
};

struct AptTaxiEdge {
  SourceRef at;
  long from = 0, to = 0;
  bool oneWay = false;
  bool runway = false;
};

struct AptAirport {
  SourceRef at;
  std::string icao;   // the airport's code: row 1302's icao_code where there is one, else its ident
  std::string ident;  // the ident of its header row
  std::string name;
  int kind = 1;  // 1 airport, 16 seaplane base, 17 heliport
  double elevationFeet = 0;
  std::optional<double> datumLatitudeDeg, datumLongitudeDeg;
  std::vector<AptRunway> runways;
  std::vector<AptStand> stands;
  std::vector<AptTaxiNode> taxiNodes;
  std::vector<AptTaxiEdge> taxiEdges;
};

// The values the reader takes; a row with any other is reported and skipped
// (an airport header: the airport is left out, and named in leftOut).
inline constexpr double kMinElevationFeet = -2000;  // the lowest airports lie near -1,300 ft
inline constexpr double kMaxElevationFeet = 20000;  // the highest near 14,500 ft
inline constexpr double kMaxHeadingDegrees = 360;   // -360 to 360
inline constexpr double kMaxRunwayWidthMetres = 1000;
inline constexpr double kMaxDisplacedMetres = 10000;
inline constexpr long kMaxTaxiNodeId = 1000000000;  // ids 0 to 10^9, whole numbers
// The bounds of the file itself: a line longer, or more bytes (after
// inflating a .gz), and the file is read no further ("apt-too-long"); the
// world's apt.dat has lines of a few hundred bytes and inflates to well
// under 1 GiB.
inline constexpr std::size_t kMaxAptLineBytes = 64 * 1024;
inline constexpr uint64_t kMaxAptBytes = uint64_t{8} << 30;

struct AptData {
  int version = 0;
  std::size_t airportsInFile = 0;
  std::vector<AptAirport> airports;          // in file order
  std::map<std::string, SourceRef> leftOut;  // wanted airports whose header could not be used
  std::vector<std::string> codes;            // every airport's code, kept or not (for suggestions)
  bool complete = false;                     // the file ended with its "99" line
};

// Reads the file. With `wanted` given only those airports are kept (their
// ident or ICAO code as written, compared exactly); others are counted but
// not stored. A file of
// another version, a ".gz" that is not gzip or a file that cannot be read is
// an error ("apt-version", "apt-not-gzip", "apt-unreadable"): nothing is kept.
// A file that ends early ("apt-truncated") keeps the airports before the last
// one, which may be incomplete. Lines that cannot be read are reported
// ("apt-bad-row") and skipped: numbers that are not finite, or outside the
// bounds above, never reach an airport.
AptData ReadAptDat(const std::string& path, const std::set<std::string>* wanted, IssueLog* issues);

}  // namespace fgimport
