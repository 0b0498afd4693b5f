#pragma once

// Whether a leg's schedule fits its cruise. The plug-in flies a leg from 900 s
// after its departure time at the aircraft's cruise speed along the great
// circle and starts the arrival at the scheduled arrival time, wherever the
// aircraft then is. An arrival scheduled well after the cruise has reached the
// destination leaves the aircraft flying on past it, and the next rebuild
// puts it back over its departure airport at cruise level until the arrival;
// one scheduled well before makes it jump from mid-route onto the approach.
// Both the compiler and the checker report such legs.

#include <cstdint>
#include <string>

namespace schedule {

// Legs whose cruise ends more than this before or after the scheduled arrival
// are reported: two minutes leave room for times written to the minute and
// for the packed times' resolution (10.5 s for 24 hours, 74 s for a week).
inline constexpr double kArrivalToleranceSeconds = 120.0;

struct LegTiming {
  double distanceNm = 0;        // the great circle the plug-in flies
  double cruiseEndSeconds = 0;  // after the departure: 900 s plus the cruise
  double scheduledSeconds = 0;  // after the departure: the scheduled arrival
  // Positive when the arrival is scheduled after the cruise has ended.
  double Slack() const { return scheduledSeconds - cruiseEndSeconds; }
  bool OutsideTolerance() const;
};

// departSeconds and arriveSeconds as the plug-in unpacks them; the arrival
// may lie across the period's end. cruiseSpeed in feet per second (0: none).
LegTiming TimeLeg(double distanceNm, float cruiseSpeed, uint32_t departSeconds, uint32_t arriveSeconds,
                  uint32_t periodSeconds);

// What a designer reads about a leg outside the tolerance: the problem and
// what the simulator shows. from and to are airport codes.
struct TimingText {
  std::string problem;
  std::string effect;
};
TimingText DescribeTiming(const LegTiming& timing, uint32_t departSeconds, uint32_t arriveSeconds,
                          uint32_t periodSeconds, uint32_t cruiseKnots, const std::string& from,
                          const std::string& to, uint32_t flightLevel);

}  // namespace schedule
