/*
 * Turns airport, aircraft and schedule data into a slot's route and its position along that route.
 * SetupRoute stores the departure point, distance and initial course in the slot;
 * PlaceAtCruisePosition later combines these with the cruise speed and the time to find the miles
 * flown, the point on the sphere and the host's units. SetupRoute and SetCruiseSpeed therefore
 * have to run before a position is computed. Angles are radians and distances nautical miles until
 * CruiseHostPosition converts them.
 */
#include "motion/route_geometry.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "data/airport_index.h"
#include "data/coordinates.h"
#include "data/schedule_time.h"
#include "data/units.h"
#include "data/value_limits.h"
#include "motion/angles.h"
#include "motion/traffic_slot.h"

namespace wt {

namespace {

using angles::kDegreesToRadians;
using angles::kPi;
using angles::kTwoPi;

// Compared with the cosine of a latitude: below it a point is within a millionth of a radian of a
// pole.
constexpr double kPoleThreshold = 0.000001;
constexpr double kElevationAllowanceFeet = 15.0;
constexpr int32_t kFeetPerFlightLevel = 100;

// Argument of acos/asin forced into -1..1; a value that is not a number becomes -1.
double Clamp(double h) {
  if (h > 1.0) return 1.0;
  // Written as a negated comparison because any comparison with a NaN is false; a plain h < -1.0
  // would let it through.
  if (!(h >= -1.0)) return -1.0;
  return h;
}

// Copies at most outSize - 1 characters of text (which need not be terminated
// within maxLength bytes) and terminates out.
void CopyCut(char* out, std::size_t outSize, const char* text, std::size_t maxLength) {
  if (out == nullptr || outSize == 0) return;
  std::size_t i = 0;
  // The length is tested before the character is read, so a text filling its whole field is not
  // read past its end. Testing i + 1 keeps one byte for the terminator.
  for (; i + 1 < outSize && i < maxLength && text[i] != '\0'; ++i) out[i] = text[i];
  out[i] = '\0';
}

}  // namespace

int FindCruiseSpeed(const AircraftRecord* aircraft, uint32_t* knots) {
  *knots = aircraft != nullptr ? aircraft->cruiseSpeed : 0u;
  return aircraft != nullptr ? 0 : 1;
}

float CruiseSpeedFeetPerSecond(uint32_t knots) {
  // For example, 450 knots x 6077 / 3600 gives 759.625 ft/s.
  return static_cast<float>(knots) * kFeetPerNauticalMile / static_cast<float>(kSecondsPerHour);
}

void SetCruiseSpeed(TrafficSlot& slot, const AircraftRecord* aircraft) {
  uint32_t knots = 0;
  // The result can be ignored: a missing aircraft sets knots to 0, and with speed 0 the slot stays
  // at its departure point.
  FindCruiseSpeed(aircraft, &knots);
  slot.cruiseSpeed = CruiseSpeedFeetPerSecond(knots);
}

int FindModelName(const AircraftRecord* aircraft, char* out, std::size_t outSize) {
  if (aircraft == nullptr) {
    CopyCut(out, outSize, "NULL", 4);
    return 1;
  }
  CopyCut(out, outSize, aircraft->title, sizeof aircraft->title);
  return 0;
}

void SetModelName(TrafficSlot& slot, const AircraftRecord* aircraft) {
  FindModelName(aircraft, slot.modelName, sizeof slot.modelName);
}

LatLon LatLonToRadians(int32_t latDegrees, float latMinutes, int32_t lonDegrees, float lonMinutes) {
  LatLon pair;
  pair.latitude = DegreesOf(latDegrees, latMinutes) * kDegreesToRadians;
  pair.longitude = DegreesOf(lonDegrees, lonMinutes) * kDegreesToRadians;
  return pair;
}

LatLon AirportLatLon(const AirportRecord& airport) {
  return LatLonToRadians(airport.latDegrees, airport.latMinutes, airport.lonDegrees, airport.lonMinutes);
}

int32_t ElevationFeet(const AirportRecord& airport) {
  // The allowance can make the result negative: an airport at 0 m gives -15.
  const double feet = airport.elevation * kMetresToFeet - kElevationAllowanceFeet;
  // An elevation from the file far outside the earth's would not fit the result.
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  // The limits are checked before the cast, since converting a double that does not fit an int32_t
  // is undefined behaviour.
  if (feet <= kLow) return std::numeric_limits<int32_t>::min();
  if (feet >= kHigh) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(feet);
}

void CourseAndDistance(const LatLon& a, const LatLon& b, double* distanceNm, double* courseRad) {
  // The spherical law of cosines gives the cosine of the arc between the points. Rounding can push
  // it just beyond 1 for points close together, where acos would return NaN.
  const double h = Clamp(std::sin(a.latitude) * std::sin(b.latitude) +
                         std::cos(a.latitude) * std::cos(b.latitude) * std::cos(a.longitude - b.longitude));
  const double d = std::acos(h);
  *distanceNm = d * 180.0 * kMinutesPerDegree / kPi;
  // At a pole the course formula would divide by nearly zero. Every way from the north pole leads
  // south (pi) and every way from the south pole leads north (2 pi).
  if (std::cos(a.latitude) < kPoleThreshold) {
    *courseRad = a.latitude > 0.0 ? kPi : kTwoPi;
    return;
  }
  // When both points coincide and d is 0, this is 0/0; Clamp turns the NaN into -1, so the course
  // becomes pi and the distance stays 0.
  const double x = Clamp((std::sin(b.latitude) - std::sin(a.latitude) * std::cos(d)) /
                         (std::cos(a.latitude) * std::sin(d)));
  // acos cannot tell east from west, so the sine of the longitude difference decides. It also
  // works across the date line: from 170 east to 170 west the difference is 340 degrees, its sine
  // is negative, and the course is easterly.
  const double c = std::acos(x);
  *courseRad = std::sin(a.longitude - b.longitude) < 0.0 ? c : kTwoPi - c;
}

LatLon DestinationPoint(const LatLon& start, double distanceNm, double courseRad) {
  // Inverse of the conversion in CourseAndDistance: 10800 nautical miles are half a turn, so 5400
  // give pi/2.
  const double d = distanceNm * kPi / 10800.0;
  const double lat1 = start.latitude;
  const double lat2 =
      std::asin(Clamp(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(courseRad)));
  const double dlon = std::atan2(std::cos(lat1) * std::sin(d) * std::sin(courseRad),
                                 std::cos(d) - std::sin(lat1) * std::sin(lat2));
  double lon2 = std::fmod(start.longitude + dlon + kPi, kTwoPi) - kPi;
  // fmod keeps the sign of its dividend, so a westward crossing ends below -pi. In degrees, -170
  // with a change of -20 gives -10 after fmod, -190 after the subtraction and 170 after this
  // correction.
  if (lon2 > kPi) {
    lon2 -= kTwoPi;
  } else if (lon2 < -kPi) {
    lon2 += kTwoPi;
  }
  LatLon end;
  end.latitude = lat2;
  end.longitude = lon2;
  return end;
}

bool SetupRoute(TrafficSlot& slot, AirportRecord* const* airportIndex, int32_t airportCount) {
  AirportRecord* depart = nullptr;
  AirportRecord* arrive = nullptr;
  // An airport beyond a pole (data/value_limits.h) is as good as none.
  if (FindAirport(slot.departIcao, airportIndex, airportCount, &depart) != kAirportFound ||
      depart == nullptr || !AirportUsable(*depart)) {
    return false;
  }
  if (FindAirport(slot.arriveIcao, airportIndex, airportCount, &arrive) != kAirportFound ||
      arrive == nullptr || !AirportUsable(*arrive)) {
    return false;
  }
  // Both airports are resolved by now, so the slot is written only when the whole route can be.
  slot.departLatLon = AirportLatLon(*depart);
  const LatLon arrival = AirportLatLon(*arrive);
  CourseAndDistance(slot.departLatLon, arrival, &slot.routeDistance, &slot.routeCourse);
  slot.orientation = Orientation{0.0, slot.routeCourse, 0.0};
  return true;
}

double CruiseMilesFlown(uint32_t t, uint32_t departTime, uint32_t periodSeconds, float cruiseSpeed,
                        double routeDistance) {
  // A time before the departure belongs to a leg begun in the previous period. With departure
  // 80000, period 86400 and t 1000, t becomes 87400 and the cruise has lasted 6500 s.
  if (t < departTime) t += periodSeconds;
  // Seconds of cruise so far: the first 900 after departure are spent on the ground.
  const int32_t elapsed = static_cast<int32_t>(t - kGroundAllowanceSeconds - departTime);
  double flown = 0.0;  // nautical miles
  // During the ground allowance the unsigned difference wraps and the cast makes it negative, so
  // nothing is flown. At 759.625 ft/s, 6500 s come to 812.5 nautical miles.
  if (elapsed > 0) flown = static_cast<double>(elapsed) * cruiseSpeed / kFeetPerNauticalMile;
  if (flown > routeDistance) flown = 0.0;
  return flown;
}

LatLon CruisePoint(const LatLon& depart, double courseRad, double milesFlown) {
  // For no miles the departure point is returned as it is, without rounding from the trigonometry.
  return milesFlown > 0.0 ? DestinationPoint(depart, milesFlown, courseRad) : depart;
}

GeoPosition CruiseHostPosition(const LatLon& point, uint16_t flightLevel) {
  GeoPosition position;
  position.latitude = point.latitude * 180.0 / kPi * kArcSecondsPerDegree;
  // Two minus signs cancel, so east longitude is added to a full turn: 90 degrees west gives 270
  // degrees in arc-seconds, and 10 degrees east gives 370, not reduced to 10.
  position.longitude = kArcSecondsPerTurn - point.longitude * (-180.0) / kPi * kArcSecondsPerDegree;
  // Flight level 350 becomes 35000 ft.
  position.altitude = static_cast<double>(static_cast<int32_t>(flightLevel) * kFeetPerFlightLevel);
  return position;
}

void PlaceAtCruisePosition(TrafficSlot& slot, uint32_t periodTime) {
  const uint32_t period = PeriodSeconds(slot.periodHours);
  // The position is computed afresh from the departure point on each call, so errors do not build
  // up from one update to the next.
  const double flown =
      CruiseMilesFlown(periodTime, slot.departTime, period, slot.cruiseSpeed, slot.routeDistance);
  slot.currentLatLon = CruisePoint(slot.departLatLon, slot.routeCourse, flown);
  slot.position = CruiseHostPosition(slot.currentLatLon, slot.flightLevel);
}

}  // namespace wt
