#pragma once

#include <cstddef>
#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"
#include "motion/lat_lon.h"

namespace wt {

struct TrafficSlot;

// Seconds between a leg's departure time and the start of its cruise.
inline constexpr uint32_t kGroundAllowanceSeconds = 900;

// aircraft is the first aircraft with the slot's (or plan's) aircraft id, as
// the database's lookup finds it; null when there is none.

// Its cruise speed in knots: 0 when there is an aircraft, 1 (and 0 knots) when not.
int FindCruiseSpeed(const AircraftRecord* aircraft, uint32_t* knots);
// Feet per second of a speed in knots (knots x 6077 / 3600, in single precision).
float CruiseSpeedFeetPerSecond(uint32_t knots);
// slot.cruiseSpeed in feet per second of the aircraft's cruise speed.
void SetCruiseSpeed(TrafficSlot& slot, const AircraftRecord* aircraft);
// Copies the model title, or "NULL" when there is no aircraft (result 1),
// into out (outSize bytes, always terminated, cut to fit).
int FindModelName(const AircraftRecord* aircraft, char* out, std::size_t outSize);
void SetModelName(TrafficSlot& slot, const AircraftRecord* aircraft);

LatLon LatLonToRadians(int32_t latDegrees, float latMinutes, int32_t lonDegrees, float lonMinutes);
LatLon AirportLatLon(const AirportRecord& airport);
// Elevation in feet less the 15-foot allowance, truncated toward zero.
int32_t ElevationFeet(const AirportRecord& airport);

// Great-circle distance in nautical miles and initial course (radians, 0..2 pi,
// due north 2 pi) from a to b.
void CourseAndDistance(const LatLon& a, const LatLon& b, double* distanceNm, double* courseRad);
// The point reached from start over distanceNm nautical miles on courseRad.
LatLon DestinationPoint(const LatLon& start, double distanceNm, double courseRad);

// Nautical miles of its route that a leg departing at departTime has flown at
// period time t (seconds; both within the period of periodSeconds): none during
// the ground allowance, then cruiseSpeed (feet per second) for the seconds
// since; none again once that is more than routeDistance.
double CruiseMilesFlown(uint32_t t, uint32_t departTime, uint32_t periodSeconds, float cruiseSpeed,
                        double routeDistance);
// The point reached from depart after milesFlown on courseRad (depart itself
// for no miles).
LatLon CruisePoint(const LatLon& depart, double courseRad, double milesFlown);
// A point of the sphere as it is sent to the host: arc-seconds, the longitude
// as a full turn plus the east longitude, the altitude of the flight level.
GeoPosition CruiseHostPosition(const LatLon& point, uint16_t flightLevel);

// Route of the slot's current leg: departLatLon, routeDistance, routeCourse
// and orientation. Returns false, leaving the slot untouched, when either
// airport is not in the index or lies beyond a pole (AirportUsable).
bool SetupRoute(TrafficSlot& slot, AirportRecord* const* airportIndex, int32_t airportCount);
// The slot's position along its route at periodTime (the time of day reduced
// to the slot's period, seconds).
void PlaceAtCruisePosition(TrafficSlot& slot, uint32_t periodTime);

}  // namespace wt
