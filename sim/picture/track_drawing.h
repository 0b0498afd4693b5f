#pragma once

// Tracks drawn as SVG: one polyline per stretch of one phase, broken where the
// plug-in re-placed the aircraft, the jump shown as a dotted line to a ring.

#include <functional>
#include <ostream>
#include <vector>

#include "sim/picture/label_layout.h"
#include "sim/picture/run_record.h"

namespace sim {

// Where a keyframe lands in the picture.
using PointOf = std::function<void(const Keyframe&, double* x, double* y)>;

struct TrackStyle {
  double width = 1.6;
  bool skipParked = false;            // leave out what is parked at 50050 ft (off the altitude chart)
  Box area;                           // pieces wholly outside are left out
  std::vector<Box>* marks = nullptr;  // when set, gets the box of every ring drawn (for the labels to avoid)
};

void DrawTrack(std::ostream& svg, const AircraftTrack& track, const PointOf& at, const TrackStyle& style);

// The re-placement colour and the ring that marks where an aircraft was put.
inline constexpr const char* kJumpColour = "#6b5ca5";
inline constexpr double kJumpRingRadiusPx = 3.0;
void DrawJumpRing(std::ostream& svg, double x, double y);
// The box a round mark of this radius covers, its stroke included.
inline Box MarkBox(double x, double y, double radiusPx) {
  return Box{x - radiusPx - 0.8, y - radiusPx - 0.8, x + radiusPx + 0.8, y + radiusPx + 0.8};
}

// A label as the layout placed it: a leader line when it stands off, then the text pinned to its width.
void DrawLabel(std::ostream& svg, const PlacedLabel& label, const std::string& text, double fontSizePx,
               const char* extraAttributes);

}  // namespace sim
