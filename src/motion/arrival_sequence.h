#pragma once

#include <cstdint>

#include "data/record_lookup.h"
#include "data/records.h"
#include "host/host_types.h"
#include "motion/angles.h"
#include "motion/ground_sequence.h"
#include "motion/taxi_walk.h"

namespace wt {

struct TrafficSlot;
class HostServices;

// The arrival of one aircraft: a rectangular approach pattern laid out from
// the arrival taxi path of its airport and flight number, touchdown at the
// path's reference point 450 s after the scheduled arrival, then taxi-in node
// by node until the path is used up. The sequence clock is whole seconds
// since the scheduled arrival; the ground clock is that clock less 450.
// Everything it keeps lives in the slot's GroundSequence record.

namespace arrival {
inline constexpr uint32_t kTouchdownSeconds = 450;
inline constexpr uint32_t kFinalSeconds = 270;
inline constexpr uint32_t kBaseSeconds = 180;
inline constexpr double kApproachSpeed = 168.805556;  // feet per second: 100 knots
inline constexpr double kPatternOffset = 15192.5;     // feet: downwind offset, base length
inline constexpr double kPatternLength = 30385.0;     // feet: downwind and final length
inline constexpr double kDownwindHeight = 7000.0;     // feet above elevation at clock 0
inline constexpr double kDownwindDescent = 16.66666;  // feet per second on downwind and base
inline constexpr double kFinalHeight = 2500.0;        // feet above elevation at clock 270
inline constexpr double kFinalDescent = 13.88888;     // feet per second on final
inline constexpr double kDownwindPitch = 0.09841397;  // radians, nose down
inline constexpr double kFinalPitch = 0.08209253;     // radians, nose down
inline constexpr double kPi = angles::kPi;
inline constexpr double kHalfPi = angles::kHalfPi;
inline constexpr float kFirstNodeSpeed = 40.0f;  // feet per second
inline constexpr float kNodeSpeed = 20.0f;       // feet per second after the first node
}  // namespace arrival

// How an arrival taxis in: the ground clock starts at touchdown, the first
// node at 40 ft/s and every later one at 20 ft/s, and a stand reached while
// placing keeps it there.
extern const TaxiRule kArrivalTaxiRule;

// Legs of the approach pattern, by the clock at the start.
enum class ApproachStage : int32_t { kFinal = 1, kBase = 2, kDownwind = 3 };

// Starts the arrival at `arriveIcao` (the slot's arrival airport). The caller
// has set record.sequenceKind, flightNumber and startElapsed (sequence clock,
// seconds) and read `current` from the host just before. `elevation` is the
// airport's elevation in feet (less the 15-foot allowance). Places the object
// and returns true when a path was selected; without a path the object is
// lifted to 50050 ft over where it stands, speed 0, and the result is false.
bool StartArrival(GroundSequence& record, ObjectRef object, const HostServices& host,
                  const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                  float elevation);

// One frame of a running arrival at sequence clock `elapsed` (seconds): the
// turns at exactly 180 and 270, touchdown from 450, then the taxi-in. Clears
// slot.arrivalRunning when the path is used up.
void StepArrival(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                 uint32_t elapsed);

// Parts of the start, open for the tests.

// Picks the first arrival path ('A' or 'a') for the airport and
// record.flightNumber and writes the start position into *start; false when
// none is filed.
bool SelectArrivalPath(GroundSequence& record, const HostServices& host, const TaxiPathSet& taxiPaths,
                       const char* arriveIcao, GeoPosition* start);
// The start position on the approach pattern for a clock below 450.
GeoPosition PlaceOnApproach(GroundSequence& record, const HostServices& host, ApproachStage stage);
// Ground-clock seconds at which the node at record.nodeIndex begins, without margins.
double ArrivalSegmentStart(const GroundSequence& record);

}  // namespace wt
