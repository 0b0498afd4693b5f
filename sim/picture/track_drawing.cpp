/*
 * Writes tracks, jump rings and labels as SVG elements to a stream. DrawTrack turns keyframes into
 * pixels only through the caller's PointOf, so the same code serves pictures with different axes.
 * It reports the rings it drew through the style's marks, which lets a caller keep labels off them
 * before DrawLabel writes the placed text.
 */
#include "sim/picture/track_drawing.h"

#include <algorithm>

#include "sim/picture/svg_text.h"

namespace sim {
namespace {

bool Outside(const std::vector<Keyframe>& points, const PointOf& at, const Box& area) {
  // The bounds start inside out, so the first point sets all four edges.
  Box bounds{1e18, 1e18, -1e18, -1e18};
  for (const Keyframe& k : points) {
    double x, y;
    at(k, &x, &y);
    bounds =
        Box{std::min(bounds.x0, x), std::min(bounds.y0, y), std::max(bounds.x1, x), std::max(bounds.y1, y)};
  }
  return bounds.x1 < area.x0 || bounds.x0 > area.x1 || bounds.y1 < area.y0 || bounds.y0 > area.y1;
}

}  // namespace

void DrawJumpRing(std::ostream& svg, double x, double y) {
  svg << "<circle cx=\"" << Num(x) << "\" cy=\"" << Num(y) << "\" r=\"" << kJumpRingRadiusPx
      << "\" fill=\"none\" stroke=\"" << kJumpColour << "\" stroke-width=\"1.2\"/>\n";
}

void DrawTrack(std::ostream& svg, const AircraftTrack& track, const PointOf& at, const TrackStyle& style) {
  const Keyframe* previousEnd = nullptr;
  for (const TrackPiece& piece : track.pieces) {
    const std::vector<Keyframe>& p = piece.points;
    const bool parked = style.skipParked && std::all_of(p.begin(), p.end(), [](const Keyframe& k) {
                          return k.phase == Phase::kParked;
                        });
    if (!parked && !Outside(p, at, style.area)) {
      // Each stretch is flown in the phase of its first point; a stretch ends at the next phase's first
      // point.
      std::size_t i = 0;
      do {
        std::size_t j = i + 1;
        while (j < p.size() && p[j].phase == p[i].phase) ++j;
        // The stretch includes the next phase's first point so that the colours meet without a
        // gap. With phases A, A, B the first line runs over points 0 to 2, and B then begins at
        // point 2 as a single point.
        const std::size_t end = std::min(j, p.size() - 1);
        if (!(style.skipParked && p[i].phase == Phase::kParked)) {
          svg << "<polyline fill=\"none\" stroke=\"" << PhaseColour(p[i].phase) << "\" stroke-width=\""
              << style.width << "\" stroke-linejoin=\"round\" points=\"";
          for (std::size_t k = i; k <= end; ++k) {
            double x, y;
            at(p[k], &x, &y);
            svg << (k > i ? " " : "") << Num(x) << "," << Num(y);
          }
          if (end == i) {  // a single point: a dot
            double x, y;
            at(p[i], &x, &y);
            // A line without length may not be painted, so a second point 0.1 pixels to the right
            // gives the dot an extent.
            svg << " " << Num(x + 0.1) << "," << Num(y);
          }
          svg << "\"/>\n";
        }
        i = j;
      } while (i < p.size());
      if (previousEnd != nullptr && piece.start != PieceStart::kAppeared &&
          !(style.skipParked &&
            (previousEnd->phase == Phase::kParked || p.front().phase == Phase::kParked))) {
        double x0, y0, x1, y1;
        at(*previousEnd, &x0, &y0);
        at(p.front(), &x1, &y1);
        svg << "<line x1=\"" << Num(x0) << "\" y1=\"" << Num(y0) << "\" x2=\"" << Num(x1) << "\" y2=\""
            << Num(y1) << "\" stroke=\"" << kJumpColour
            << "\" stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n";
        DrawJumpRing(svg, x1, y1);
        if (style.marks != nullptr) style.marks->push_back(MarkBox(x1, y1, kJumpRingRadiusPx));
      }
    }
    // Updated for pieces that were not drawn too, so a jump starts where the aircraft really was
    // before. Each piece needs at least one point for this.
    previousEnd = &p.back();
  }
}

void DrawLabel(std::ostream& svg, const PlacedLabel& label, const std::string& text, double fontSizePx,
               const char* extraAttributes) {
  if (label.led) {
    svg << "<line x1=\"" << Num(label.leaderX0) << "\" y1=\"" << Num(label.leaderY0) << "\" x2=\""
        << Num(label.leaderX1) << "\" y2=\"" << Num(label.leaderY1)
        << "\" stroke=\"#555\" stroke-width=\"0.7\"/>\n";
  }
  // The text length is pinned to the width the layout reserved, so another font cannot push the
  // label out of its box.
  svg << "<text class=\"label\" x=\"" << Num(label.textX) << "\" y=\"" << Num(label.textY)
      << "\" font-size=\"" << fontSizePx << "\" textLength=\"" << Num(label.width)
      << "\" lengthAdjust=\"spacingAndGlyphs\" " << extraAttributes << ">" << Escape(text) << "</text>\n";
}

}  // namespace sim
