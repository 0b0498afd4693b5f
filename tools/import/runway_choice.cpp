/*
 * Picks the runway end an airport's traffic uses and works out its geometry in the local frame. A
 * named end is looked up and nothing else is tried; otherwise the longest runway is found and its
 * two directions are compared with the prevailing wind. Both ways build their result with
 * RunwayUseOf, which leaves the rule text for the caller to fill in.
 */
#include "tools/import/runway_choice.h"

#include <cmath>

namespace fgimport {
namespace {

double AngleBetween(double a, double b) {
  // The difference is folded into 0 to pi, so 350 and 10 degrees are 20 apart, not 340.
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return d > kPi ? 2 * kPi - d : d;
}

}  // namespace

// `from` must be 0 or 1, as the opposite end is 1 - from. The heading comes from the two
// positions, not from the runway's name.
RunwayUse RunwayUseOf(const AptRunway& runway, int from, const LocalFrame& frame) {
  const AptRunwayEnd& a = runway.ends[from];
  const AptRunwayEnd& b = runway.ends[1 - from];
  RunwayUse use;
  use.name = a.name;
  use.start = frame.ToLocal(a.latitudeDeg, a.longitudeDeg);
  use.end = frame.ToLocal(b.latitudeDeg, b.longitudeDeg);
  use.headingRad = HeadingOf(use.end - use.start);
  use.lengthFeet = Distance(use.start, use.end);
  use.widthFeet = runway.widthMetres * kFeetPerMetre;
  use.displacedFeet = a.displacedMetres * kFeetPerMetre;
  return use;
}

bool IntoPrevailingWind(double headingRad, double latitudeDeg) {
  const bool westerlies = std::fabs(latitudeDeg) >= 30 && std::fabs(latitudeDeg) < 60;
  const double wind = westerlies ? 1.5 * kPi : 0.5 * kPi;
  // At latitude 50 a heading of 240 degrees is 30 from west and its opposite 150, so it qualifies.
  // A tie counts as into the wind.
  return AngleBetween(headingRad, wind) <= AngleBetween(headingRad + kPi, wind);
}

std::optional<RunwayUse> ChooseRunway(const AptAirport& airport, const LocalFrame& frame, double latitudeDeg,
                                      const std::string& overrideEnd) {
  if (!overrideEnd.empty()) {
    for (const AptRunway& runway : airport.runways) {
      for (int e = 0; e < 2; ++e) {
        if (runway.ends[e].name != overrideEnd) continue;
        RunwayUse use = RunwayUseOf(runway, e, frame);
        if (use.lengthFeet < 1) return std::nullopt;
        use.rule = "named on the command line";
        return use;
      }
    }
    return std::nullopt;
  }
  const AptRunway* longest = nullptr;
  double longestFeet = 0;
  for (const AptRunway& runway : airport.runways) {
    const double feet = RunwayUseOf(runway, 0, frame).lengthFeet;
    // The small margin keeps rounding from deciding between runways of equal length; the earlier
    // one stays.
    if (feet > longestFeet + 1e-6) {
      longest = &runway;
      longestFeet = feet;
    }
  }
  if (!longest || longestFeet < 1) return std::nullopt;
  const bool westerlies = std::fabs(latitudeDeg) >= 30 && std::fabs(latitudeDeg) < 60;
  RunwayUse a = RunwayUseOf(*longest, 0, frame), b = RunwayUseOf(*longest, 1, frame);
  RunwayUse use = IntoPrevailingWind(a.headingRad, latitudeDeg) ? a : b;
  use.rule = std::string("longest runway, heading nearest ") + (westerlies ? "west" : "east");
  return use;
}

}  // namespace fgimport
