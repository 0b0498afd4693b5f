#pragma once

#include <cstdint>

#include "data/record_lookup.h"
#include "data/records.h"
#include "host/host_types.h"
#include "motion/ground_sequence.h"
#include "motion/taxi_walk.h"

namespace wt {

struct TrafficSlot;
class HostServices;

// The departure of one aircraft: taxi along the departure path of the airport
// its next leg leaves from, node by node at the speed of each node's kind,
// then one frame standing at the end of the path and the climb-out at
// 168.805556 ft/s, left to the host. The sequence clock is whole seconds since
// the next scheduled departure. Everything it keeps lives in the slot's
// GroundSequence record.

namespace departure {
inline constexpr double kClimbSpeed = 168.805556;       // feet per second: 100 knots
inline constexpr double kSteepClimbRate = 33.33333;     // feet per second on 'D' paths
inline constexpr double kSteepClimbPitch = -0.1949577;  // radians, nose up
inline constexpr double kClimbRate = 25.0;              // feet per second on 'd' paths
inline constexpr double kClimbPitch = -0.14703065;      // radians, nose up
inline constexpr float kTaxiSpeed = 15.0f;              // feet per second, ordinary nodes
inline constexpr float kFastTaxiSpeed = 40.0f;          // feet per second, fast taxi nodes
}  // namespace departure

// Ground speed of a node by its kind and the segment kind it records: fast
// taxi at 40 ft/s, the take-off roll at 100 knots, any other node at 15 ft/s.
NodeMotion NodeSpeed(uint16_t kind);

// How a departure taxis out: the ground clock is the sequence clock, each
// node at the speed of its kind, which every node records.
extern const TaxiRule kDepartureTaxiRule;

// Starts the departure from `arriveIcao` (the airport the slot's current leg
// arrives at, where its next leg begins). The caller has set
// record.sequenceKind, flightNumber and startElapsed (sequence clock, seconds)
// and read `current` from the host just before. `elevation` is the airport's
// elevation in feet (less the 15-foot allowance). Returns true when the object
// was placed on the path and is to be stepped; false when no path is filed
// (50050 ft over where it stands, speed 0) or the taxi time has run out (placed
// on the climb-out and left to the host).
bool StartDeparture(GroundSequence& record, ObjectRef object, const HostServices& host,
                    const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                    float elevation);

// One frame of a running departure at sequence clock `elapsed` (seconds).
// Clears slot.departureRunning once the climb-out has begun.
void StepDeparture(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                   uint32_t elapsed);

// Parts of the start, open for the tests.

enum class DepartureOutcome { kNoPath, kInClimb, kOnPath };

// Picks the first departure path ('D' or 'd') for the airport and
// record.flightNumber and writes the start position into *start.
DepartureOutcome SelectDeparturePath(GroundSequence& record, const HostServices& host,
                                     const TaxiPathSet& taxiPaths, const char* arriveIcao,
                                     GeoPosition* start);
// Seconds to taxi the whole path at the nodes' speeds, without margins.
double TotalTaxiTime(const TaxiPath& path);
// Places the object on the climb-out when the clock is at or past the taxi
// time: writes *start and returns true; false while it is still on the path.
bool PlaceInClimb(GroundSequence& record, const HostServices& host, GeoPosition* start);

}  // namespace wt
