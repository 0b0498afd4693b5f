#pragma once

// Arrival and departure paths between the runway in use and a stand.
//
// Arrival: the reference point is the touchdown point, 1,000 ft beyond the
// landing threshold; the first node is the landing roll along the runway
// (its heading is the runway's, so the approach pattern follows the runway)
// to a turn-off; then the taxi route to the stand, and a last node of kind 1
// that turns the aircraft to the stand's heading and marks it parked.
// Departure: the reference point is the stand; the taxi route to the runway,
// a line-up onto the centre line (kind 22), the take-off roll along the
// runway (kind 30). Drawn, the routes are the points to pass; shaped for the
// plug-in's walk (walk_shaping.h), the aircraft stops on the stand and rolls
// from the centre line.
//
// With a taxi network the routes are the shortest over its arcs: the
// turn-off is the first network node on the runway past the usual roll-out
// for the aircraft, the line-up the node nearest the runway's start. Without
// one, the route runs along a parallel taxiway beside the runway on the
// stand's side, straight from and to the stand.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/import/airport_ground.h"

namespace fgimport {

struct RouteNode {
  LocalPoint position;  // where the segment ends
  uint32_t kind = 0;    // 0 taxi, 1 parked (arrivals), 22 fast taxi and line-up, 30 take-off roll
  bool fixedHeading = false;
  double headingRad = 0;             // with fixedHeading; otherwise the segment's own course
  std::optional<double> lengthFeet;  // the length the plug-in times the segment by; default: its own
};

struct TaxiRoute {
  LocalPoint reference;
  std::vector<RouteNode> nodes;
  bool overNetwork = false;  // the route follows the taxi network
  double seconds = 0;        // taxi time in the plug-in, touchdown or stand to the end of the last node
};

// Ground speeds the plug-in drives the nodes at, feet per second.
inline constexpr double kArrivalFirstNodeSpeed = 40.0;
inline constexpr double kArrivalNodeSpeed = 20.0;
double DepartureNodeSpeed(uint32_t kind);

// The taxi time of a route as the plug-in drives it (half a second margin and
// up to a frame per node).
double ArrivalSeconds(const TaxiRoute& route);
double DepartureSeconds(const TaxiRoute& route);

// Heaviest first: "heavy", "jets", "turboprops", "props".
struct RouteAircraft {
  std::string engine = "jets";
  bool heavy = false;
};

// Routes to and from a runway of the airport (without one named, the runway
// in use). Drawn: the points to pass (see walk_shaping.h for what the plug-in
// is given). Departure taxi segments of 300 ft or more run at the fast taxi
// speed (kind 22), so that the take-off comes well inside the 900 s the
// plug-in allows before it moves the aircraft into its cruise.
TaxiRoute DrawnArrivalRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                            const RouteAircraft& aircraft);
inline TaxiRoute DrawnArrivalRoute(const AirportGround& ground, int stand, const RouteAircraft& aircraft) {
  return DrawnArrivalRoute(ground, ground.runway, stand, aircraft);
}
TaxiRoute DrawnDepartureRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                              const RouteAircraft& aircraft);
inline TaxiRoute DrawnDepartureRoute(const AirportGround& ground, int stand, const RouteAircraft& aircraft) {
  return DrawnDepartureRoute(ground, ground.runway, stand, aircraft);
}

// The routes shaped for the plug-in's walk; their `seconds` are the walk's own.
TaxiRoute ArrivalRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                       const RouteAircraft& aircraft);
inline TaxiRoute ArrivalRoute(const AirportGround& ground, int stand, const RouteAircraft& aircraft) {
  return ArrivalRoute(ground, ground.runway, stand, aircraft);
}
TaxiRoute DepartureRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                         const RouteAircraft& aircraft);
inline TaxiRoute DepartureRoute(const AirportGround& ground, int stand, const RouteAircraft& aircraft) {
  return DepartureRoute(ground, ground.runway, stand, aircraft);
}

// Seconds from leaving the stand to the start of the take-off roll (the last
// node, kind 30), as the plug-in steps a departure route in frames of a
// second: each segment its length at its speed and half a second, the roll
// entered at the first whole second after their sum.
double RollStartSeconds(const TaxiRoute& departure);

// With a taxi network the runway in use is chosen by the routes it gives:
// among the land runways at least 80% as long as the longest, in either
// direction, the one over whose network the most stands reach a turn-off and
// a line-up, then the one with the shortest taxi time in and out (a direction
// into the prevailing wind counts 60 s less). Without a network, or with a
// runway named by the user, the runway stays as ChooseRunway gave it.
void ChooseRunwayByRoutes(AirportGround* ground, const AptAirport& airport);

}  // namespace fgimport
