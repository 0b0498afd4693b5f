#pragma once

// Cruise speeds and arrival times that the plug-in can fly.
//
// The plug-in cruises from departure + 900 s at the aircraft's cruise speed
// and starts the approach at the scheduled arrival; it touches down 450 s
// later and taxis to the stand. FlightGear's block times run from the stand
// to the stand. So each FlightGear arrival becomes a plug-in arrival of
// (FlightGear arrival - 450 s - taxi-in), and each registration gets one
// cruise speed: the one that fits its legs' available cruise times best
// (total distance over total cruise time), kept within 60% to 110% of its
// type's speed and rounded to 10 knots. Where a leg's cruise then still ends
// before or after that arrival, the arrival is moved to the cruise's end (the
// fix), as far as the stand time before the next departure allows; what is
// left over is reported.

#include <cstdint>
#include <string>
#include <vector>

namespace fgimport {

inline constexpr int64_t kGroundAllowanceSeconds = 900;  // departure to the start of the cruise
inline constexpr int64_t kApproachSeconds = 450;         // scheduled arrival to touchdown
inline constexpr int64_t kMinimumStandSeconds = 300;     // parked at least this long between two legs

struct LegFit {
  double distanceNm = 0;
  int64_t depart = 0;        // running clock, seconds
  int64_t targetArrive = 0;  // FlightGear's arrival less approach and taxi-in
  int64_t latestArrive = 0;  // so the aircraft is parked before the next departure
};

// Knots for a registration's legs; typeKnots from the type table.
int FitCruiseKnots(const std::vector<LegFit>& legs, int typeKnots);

// Seconds from departure to the end of the cruise, as the plug-in flies it
// (feet per second held as a float).
double CruiseEndSeconds(double distanceNm, int knots);

// The arrival the plug-in is given: the cruise's end, within the leg's bounds.
int64_t FittedArrival(const LegFit& leg, int knots);

// Misfit of a leg: cruise end minus arrival, seconds. Positive: the aircraft
// is still short of its destination when its approach begins (it jumps
// ahead); negative: it has passed the destination and flies on.
struct Misfit {
  std::string what;  // tail, callsign, from -> to
  double seconds = 0;
  double nm = 0;  // the same as distance at cruise speed
};

struct MisfitDistribution {
  // Bins: <= -600, -600..-120, -120..-30, -30..30, 30..120, 120..600, >= 600 seconds.
  static constexpr int kBins = 7;
  std::size_t counts[kBins] = {};
  std::vector<Misfit> worst;  // largest |seconds| first
  std::size_t total = 0;
  void Add(const Misfit& misfit, std::size_t keep = 10);
  static const char* BinLabel(int bin);
};

}  // namespace fgimport
