#pragma once

// FlightGear's ground networks (AI/Airports/ICAO/parking.xml, or
// ICAO.groundnet.xml in the newer I/C/A/ layout): parkings and taxi nodes
// share one index space, and arcs join them. Coordinates are written as
// hemisphere, degrees and decimal minutes ("N52 17.655", "E004 44.492").

#include <optional>
#include <string>
#include <vector>

#include "tools/import/import_issues.h"

namespace fgimport {

struct GroundParking {
  SourceRef at;
  long index = 0;
  double latitudeDeg = 0, longitudeDeg = 0;
  double headingDeg = 0;
  double radiusMetres = 0;
  std::string type;  // gate, cargo, ga, mil-cargo, mil-fighter, ...
  std::string name, number;
  std::string airlineCodes;  // comma separated, empty for any
};

struct GroundNode {
  SourceRef at;
  long index = 0;
  double latitudeDeg = 0, longitudeDeg = 0;
  bool onRunway = false;
};

struct GroundArc {
  SourceRef at;
  long begin = 0, end = 0;
  bool pushBack = false;
};

struct GroundNet {
  std::string file;
  std::vector<GroundParking> parkings;
  std::vector<GroundNode> nodes;
  std::vector<GroundArc> arcs;  // only arcs whose both ends exist
};

// "N52 17.655" or a plain decimal number of degrees; nullopt when neither.
std::optional<double> ParseGroundCoordinate(const std::string& text, bool latitude);

// Reads a ground network. XML that is not well formed is reported
// ("groundnet-xml") and nothing of the file is used; parkings or nodes with
// unreadable positions, duplicate indices and arcs that name a missing node
// are reported ("groundnet-bad-record", "groundnet-bad-arc") and left out.
std::optional<GroundNet> ReadGroundNet(const std::string& path, IssueLog* issues);

// The ground network file of an airport below a folder, trying
// ICAO/parking.xml, ICAO/ICAO.groundnet.xml, I/C/A/ICAO.groundnet.xml and
// ICAO.groundnet.xml; empty when there is none.
std::string FindGroundNetFile(const std::string& folder, const std::string& icao);

}  // namespace fgimport
