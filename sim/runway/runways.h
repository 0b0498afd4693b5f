#pragma once

// The runways of the data set, told from its landing and take-off lines: per
// airport, the lines that run on one heading (within kSameHeadingDeg) and lie
// within kSameRunwayFt of each other across it are one runway. Each is named
// by the number of its true heading (236 degrees: "24"), with L, C and R for
// those of one number, left to right as seen along the heading. The number
// comes from the true heading of the paths, so it may differ by one from the
// published one (which follows the magnetic heading); the two directions of
// one strip are two runways.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim/picture/phase.h"
#include "sim/runway/runway_lines.h"

namespace sim {

// Lines within this many degrees of one heading can be one runway.
inline constexpr double kSameHeadingDeg = 5.0;
// Across the heading, lines closer than this are one runway. The parallel runways closest to each
// other that are flown at once lie about 700 ft apart (centre line to centre line); a runway's lines
// in a data set lie within its width, 150 to 200 ft.
inline constexpr double kSameRunwayFt = 300.0;

struct Runway {
  std::string icao;
  std::string label;       // "24", "24L", "06R"
  double headingDeg = 0;   // true, 0 up to 360: the mean of its lines
  double elevationFt = 0;  // the airport's, as the plug-in uses it
  int landingLines = 0, takeOffLines = 0;
  // Its centre line: the line through this point on this heading (the frame of the lines it was
  // told apart in), and how far along it its lines begin and end.
  double latitudeDeg = 0, longitudeDeg = 0, axisRad = 0;
  double fromFt = 0, toFt = 0;
  double spreadFt = 0;  // the farthest of its lines from the centre line
};

// The runways of the lines' airports, by airport code, then label. Lines of an airport that is not
// in `airports` are left out (the plug-in lands and launches no one there).
std::vector<Runway> RunwaysOf(const std::vector<RunwayLine>& lines, const std::vector<MapAirport>& airports);

// The runway an aircraft at this place, height and heading stands on: on the ground of its airport
// (kGroundBandFt), heading along it (kSameHeadingDeg), within kSameRunwayFt / 2 of the farthest of its
// lines from its centre line, and within its
// lines' length (and kRunwayEndMarginFt beyond either end). The nearest to its centre line of those;
// nothing when there is none.
inline constexpr double kGroundBandFt = 60.0;  // the ground sequences ride 5 or 10 ft above the field
// A frame of several seconds carries an aircraft past a line's end before the plug-in sees it there
// (168.8 ft/s on the roll and the final approach).
inline constexpr double kRunwayEndMarginFt = 3000.0;
std::optional<std::size_t> RunwayAt(const std::vector<Runway>& runways, double latitudeDeg,
                                    double longitudeDeg, double altitudeFt, double headingRad);

}  // namespace sim
