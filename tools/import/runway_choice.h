#pragma once

// The runway an airport's traffic lands on and takes off from. Rule without
// a taxi network: the longest land runway of the airport file; of its two
// directions the one whose heading is nearest the prevailing wind's origin
// for the latitude: west (270 degrees) between 30 and 60 degrees north or
// south, where the westerlies blow, east (90 degrees) elsewhere (trade winds
// and polar easterlies). With a taxi network, see ChooseRunwayByRoutes. A
// user names another runway end with --runway ICAO=END.

#include <optional>
#include <string>

#include "tools/import/apt_dat.h"
#include "tools/import/local_frame.h"

namespace fgimport {

struct RunwayUse {
  std::string name;       // the end landings and take-offs start from, e.g. "24"
  double headingRad = 0;  // direction of travel on the runway
  LocalPoint start;       // the runway end the traffic starts from
  LocalPoint end;         // the opposite end
  double lengthFeet = 0;
  double widthFeet = 0;
  double displacedFeet = 0;  // landings touch down beyond this
  std::string rule;          // how it was chosen

  LocalPoint Along(double feet) const { return start + HeadingVector(headingRad) * feet; }
  // Distance along the runway from its start, and to the right of the centre line.
  double AlongOf(LocalPoint p) const { return Dot(p - start, HeadingVector(headingRad)); }
  double RightOf(LocalPoint p) const { return Dot(p - start, HeadingVector(headingRad + kPi / 2)); }
};

// The use of one runway from one of its ends (0 or 1).
RunwayUse RunwayUseOf(const AptRunway& runway, int from, const LocalFrame& frame);

// Whether a heading lies nearer the prevailing wind of the latitude than its opposite.
bool IntoPrevailingWind(double headingRad, double latitudeDeg);

// nullopt when the airport has no land runway with two distinct ends, or the
// override names no runway end of the airport (reported by the caller).
std::optional<RunwayUse> ChooseRunway(const AptAirport& airport, const LocalFrame& frame, double latitudeDeg,
                                      const std::string& overrideEnd);

}  // namespace fgimport
