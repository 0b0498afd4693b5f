// wendrel-stand-bench: the importer's stand layout at one airport for many
// aircraft at once, without the rest of the import (whose runway spacing
// keeps an airport's day to a few thousand stays).
//
//   wendrel-stand-bench [--radius METRES] [--within-day] 10000 30000 100000
//
// For each count N: N aircraft of one kind (18 m radius unless --radius
// says) stay overnight at a hub of one runway, eight stands and a taxiway
// (the hub of bench/gen_stand_world.py), arriving from 15:00 and leaving
// from 05:00, so that N - 8 remote stands are laid out (more for aircraft
// wider than the remote rows are apart); with --within-day they arrive from
// 06:00 to 18:00 and stay 4 to 6 hours. Prints the seconds of the stand
// assignment (remote stands included) and of the taxi routes to and from a
// sample of the stands (each route searches the whole taxi network, remote
// stands included).

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/stand_assignment.h"
#include "tools/import/taxi_routes.h"

namespace {

using namespace fgimport;

constexpr double kFeetPerDegree = 60.0 * 6077.0;
constexpr double kHubLat = 52.0, kHubLon = 10.0;

void HubPoint(double eastFeet, double northFeet, double* lat, double* lon) {
  *lat = kHubLat + northFeet / kFeetPerDegree;
  *lon = kHubLon + eastFeet / (kFeetPerDegree * std::cos(kHubLat * kPi / 180.0));
}

AptAirport Hub() {
  AptAirport hub;
  hub.icao = hub.ident = "XHUB";
  hub.elevationFeet = 100;
  AptRunway runway;
  runway.widthMetres = 45;
  runway.ends[0].name = "09";
  runway.ends[1].name = "27";
  HubPoint(0, 0, &runway.ends[0].latitudeDeg, &runway.ends[0].longitudeDeg);
  HubPoint(10000, 0, &runway.ends[1].latitudeDeg, &runway.ends[1].longitudeDeg);
  hub.runways.push_back(runway);
  for (int s = 0; s < 8; ++s) {
    AptStand stand;
    HubPoint(2000 + 300.0 * s, 1500, &stand.latitudeDeg, &stand.longitudeDeg);
    stand.headingDeg = 180;
    stand.type = "gate";
    stand.classes = "jets";
    stand.name = "A" + std::to_string(s + 1);
    stand.sizeCode = 'D';
    hub.stands.push_back(stand);
  }
  for (int n = 0; n < 12; ++n) {
    AptTaxiNode node;
    node.id = n < 10 ? n : 100 + (n - 10);
    if (n < 10)
      HubPoint(500 + 1000.0 * n, 600, &node.latitudeDeg, &node.longitudeDeg);
    else
      HubPoint(n == 10 ? 500 : 9500, 0, &node.latitudeDeg, &node.longitudeDeg);
    hub.taxiNodes.push_back(node);
  }
  for (int n = 0; n < 9; ++n) hub.taxiEdges.push_back(AptTaxiEdge{{}, n, n + 1, false, false});
  hub.taxiEdges.push_back(AptTaxiEdge{{}, 0, 100, false, false});
  hub.taxiEdges.push_back(AptTaxiEdge{{}, 9, 101, false, false});
  hub.taxiEdges.push_back(AptTaxiEdge{{}, 100, 101, false, true});
  return hub;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts = {10000, 30000, 100000};
  double radius = 18;
  bool withinDay = false;
  CLI::App app{"The importer's stand layout at one airport for many aircraft"};
  app.add_option("counts", counts, "Aircraft counts (default 10000 30000 100000)")
      ->check(CLI::Range(1, 10000000));
  app.add_option("--radius", radius, "Half the aircraft's wingspan, metres (default 18)")
      ->check(CLI::Range(1.0, 999.0));
  app.add_flag("--within-day", withinDay, "Stays of 4 to 6 hours from 06:00 to 18:00 instead of overnight");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help: printed, done
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;  // a wrong command line
  }
  const AptAirport hub = Hub();
  std::printf("%10s %12s %14s %10s %14s\n", "aircraft", "stands", "assignment s", "routes", "s per route");
  for (int n : counts) {
    IssueLog issues;
    AirportGround ground = *BuildAirportGround(hub, nullptr, "", &issues);
    std::vector<Visit> visits;
    for (int i = 0; i < n; ++i) {
      const int64_t arrive = withinDay ? 6 * 3600 + (i * 7) % (12 * 3600) : 15 * 3600 + (i * 7) % (8 * 3600);
      const int64_t leave =
          withinDay ? arrive + 4 * 3600 + (i * 11) % (2 * 3600) : 29 * 3600 + (i * 11) % (4 * 3600);
      visits.push_back(Visit{arrive, leave, StandNeed{radius, false, "jets", "gate", "BEN"}});
    }
    auto start = std::chrono::steady_clock::now();
    const StandResult result = AssignStands(&ground, visits);
    const double assignment = SecondsSince(start);
    // Both routes of 50 stands spread over the remote rows.
    const int stands = static_cast<int>(ground.stands.size());
    const int step = std::max(1, stands / 50);
    int routes = 0;
    start = std::chrono::steady_clock::now();
    for (int s = 0; s < stands; s += step) {
      routes += ArrivalRoute(ground, s, RouteAircraft{}).nodes.empty() ? 0 : 1;
      routes += DepartureRoute(ground, s, RouteAircraft{}).nodes.empty() ? 0 : 1;
    }
    const double perRoute = routes > 0 ? SecondsSince(start) / routes : 0;
    std::printf("%10d %12d %14.3f %10d %14.6f\n", n, stands, assignment, routes, perRoute);
    if (result.generated != stands - ground.realStands) return 1;  // every stand added is a remote one
  }
  return 0;
}
