#pragma once

// What the importer knows of one airport's ground: its reference point and
// elevation, the runway in use, the stands and the taxi network, from
// FlightGear's ground network where there is one, else from the airport
// file's ramp starts and taxi network.

#include <optional>
#include <string>
#include <vector>

#include "tools/import/apt_dat.h"
#include "tools/import/ground_graph.h"
#include "tools/import/ground_net.h"
#include "tools/import/import_issues.h"
#include "tools/import/local_frame.h"
#include "tools/import/runway_choice.h"

namespace fgimport {

struct Stand {
  std::string name;
  LocalPoint position;
  double headingRad = 0;    // the way the aircraft points when parked
  double radiusMetres = 0;  // 0 when the data does not say
  std::string type;         // gate, cargo, ga, mil-..., misc, hangar, tie-down, or empty
  std::string classes;      // heavy|jets|turboprops|props|helos|all, or empty
  std::string airlines;     // airline codes the stand is kept for, or empty
  int vertex = -1;          // its vertex in the taxi network, -1 when it has none
  bool generated = false;   // laid out by the importer when the real stands ran short
};

struct AirportGround {
  std::string icao;
  std::string name;
  double latitudeDeg = 0, longitudeDeg = 0;  // reference point
  int elevationMetres = 0;
  LocalFrame frame{0, 0};
  RunwayUse runway;  // the one in use; at an airport of several, the first landing runway
  std::vector<Stand> stands;
  GroundGraph graph;
  std::vector<bool> vertexOnRunway;   // any runway of the airport
  std::string network;                // "ground network", "airport file" or "none"
  std::string standSource;            // where the stands came from
  std::vector<RunwayUse> allRunways;  // every land runway, for keeping generated stands off them
  int realStands = 0;
  int generatedSide = 1;      // +1: generated stands lie right of the runway, -1 left
  int nextGeneratedSlot = 0;  // where the next generated stand may go

  // Graph vertices on a runway (by default the one in use), by distance along it.
  std::vector<int> RunwayVertices() const { return RunwayVertices(runway); }
  std::vector<int> RunwayVertices(const RunwayUse& use) const;
  // A new stand beside the runway for an aircraft of this radius; returns
  // its index. Looks at every stand: GeneratedStands lays out many.
  int AddGeneratedStand(double radiusMetres);
};

// Lays out an airport's generated stands one after another, each where
// AirportGround::AddGeneratedStand would put it, with the stands kept by
// squares of their positions so that a place is checked against the stands
// near it only. While it is in use the ground's stands change only through it.
class GeneratedStands {
 public:
  explicit GeneratedStands(AirportGround* ground);
  // A new stand beside the runway for an aircraft of this radius; returns its index.
  int Add(double radiusMetres);

 private:
  // Whether a place is off every runway and apart from every stand.
  bool Clear(LocalPoint p) const;

  static constexpr double kSquareFeet = 256;  // wider than generated stands keep apart (200 ft)

  AirportGround* ground_;
  PointGrid stands_{kSquareFeet};  // by index
};

// Makes `use` the airport's runway in use; generated stands go to the side of
// it most real stands are on.
void SetRunwayInUse(AirportGround* ground, const RunwayUse& use);

// Builds the ground of an airport. `net` (FlightGear's ground network) wins
// over the airport file's own network and ramp starts when given. Returns
// nullopt when the airport has no usable runway ("no-runway", reported).
std::optional<AirportGround> BuildAirportGround(const AptAirport& airport, const GroundNet* net,
                                                const std::string& runwayOverride, IssueLog* issues);

// The reference point used for an airport: row 1302's datum, else the middle
// of its runways, else its first stand.
std::optional<std::pair<double, double>> AirportReference(const AptAirport& airport);

}  // namespace fgimport
