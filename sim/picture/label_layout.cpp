/*
 * Finds room for labels by trying candidate places in a fixed order and taking the first free one.
 * Text is measured from a small table of character widths, without any font. Place builds a box
 * for each candidate, Free and LeaderFree test it against what is already recorded, and Take
 * records the winner. Nothing recorded is moved later, so the order of calls decides who gets the
 * room: blocked regions and important labels have to come first.
 */
#include "sim/picture/label_layout.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kGapPx = 1.5;  // between two labels, and between a label and a leader line
constexpr double kLeaderRadiiPx[] = {18, 30, 46};
constexpr int kLeaderDirections = 16;

// Advance widths in ems, a little over those of common sans-serif faces.
double CharWidthEm(char c) {
  if (c >= '0' && c <= '9') return 0.64;
  if (c == 'M' || c == 'W' || c == 'm' || c == 'w') return 0.86;
  if (c == 'I' || c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == '\'')
    return 0.32;
  if (c == '-' || c == ' ' || c == '(' || c == ')' || c == '/') return 0.38;
  if (c >= 'A' && c <= 'Z') return 0.72;
  if (c >= 'a' && c <= 'z') return 0.6;
  // Also reached by the first byte of a multi-byte UTF-8 character, which therefore counts once.
  return 0.64;
}

}  // namespace

double TextWidth(const std::string& text, double fontSizePx) {
  double em = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0u) == 0x80u) continue;  // a UTF-8 continuation byte
    em += CharWidthEm(c);
  }
  // Rounded up to a tenth of a pixel: "A1" at 11 px is 1.36 x 11 = 14.96, so 15.0.
  return std::ceil(em * fontSizePx * 10.0) / 10.0;
}

// y is the baseline and grows downward: at 10 px a baseline of 100 gives a box from 92 to 102.2.
Box TextBox(double x, double y, double width, double fontSizePx) {
  return Box{x, y - 0.8 * fontSizePx, x + width, y + 0.22 * fontSizePx};
}

bool SegmentCrossesBox(double x0, double y0, double x1, double y1, const Box& box) {
  // Liang-Barsky clipping: does any part of the segment lie inside the box?
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  // One entry each for the left, right, top and bottom side. A negative p means the segment enters
  // across that side and raises t0; a positive one means it leaves and lowers t1. From (0, 5) to
  // (10, 5), a box spanning x 4..6 and y 0..10 leaves t 0.4..0.6, so it is crossed.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.x0, box.x1 - x0, y0 - box.y0, box.y1 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // Parallel to this side and beyond it, so no part can be inside.
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    // Strict, so a segment that only touches the box counts as crossing, unlike two boxes that
    // touch in Intersects.
    if (t0 > t1) return false;
  }
  return true;
}

bool LabelLayout::Free(const Box& box) const {
  if (!box.Inside(area_)) return false;
  // Only the new box is grown, so the gap between two labels is kGapPx once, not twice.
  const Box padded = box.Grown(kGapPx);
  for (const Box& other : boxes_) {
    if (padded.Intersects(other)) return false;
  }
  for (const Segment& s : leaders_) {
    if (SegmentCrossesBox(s.x0, s.y0, s.x1, s.y1, padded)) return false;
  }
  return true;
}

// Tests the line against boxes only; two leader lines may cross. The label's own box is not
// recorded yet, so the line may end on it.
bool LabelLayout::LeaderFree(double x0, double y0, double x1, double y1) const {
  for (const Box& other : boxes_) {
    if (SegmentCrossesBox(x0, y0, x1, y1, other)) return false;
  }
  return true;
}

void LabelLayout::Take(const PlacedLabel& label) {
  boxes_.push_back(label.box);
  // Recorded so that later labels keep off the line too.
  if (label.led) leaders_.push_back(Segment{label.leaderX0, label.leaderY0, label.leaderX1, label.leaderY1});
}

bool LabelLayout::PlaceFixed(const PlacedLabel& label) {
  if (!Free(label.box)) return false;
  Take(label);
  return true;
}

std::optional<PlacedLabel> LabelLayout::Place(const LabelRequest& r) {
  PlacedLabel label;
  label.width = TextWidth(r.text, r.fontSizePx);
  // h and ascent must agree with TextBox, whose box runs from 0.8 above the baseline to 0.22
  // below.
  const double w = label.width, h = r.fontSizePx * 1.02, ascent = 0.8 * r.fontSizePx;
  // At the corners g is scaled by 0.7, about 1/sqrt(2), which keeps the distance along the
  // diagonal near g.
  const double g = r.clearancePx + 2;
  // Next to the point: right, left, above, below, then the corners.
  const double near[][2] = {
      {r.x + g, r.y - h / 2},
      {r.x - g - w, r.y - h / 2},
      {r.x - w / 2, r.y - g - h},
      {r.x - w / 2, r.y + g},
      {r.x + g * 0.7, r.y - g * 0.7 - h},
      {r.x + g * 0.7, r.y + g * 0.7},
      {r.x - g * 0.7 - w, r.y - g * 0.7 - h},
      {r.x - g * 0.7 - w, r.y + g * 0.7},
  };
  for (const auto& [left, top] : near) {
    label.textX = left;
    label.textY = top + ascent;
    label.box = TextBox(label.textX, label.textY, w, r.fontSizePx);
    if (Free(label.box)) {
      Take(label);
      return label;
    }
  }
  if (!r.leaderAllowed) return std::nullopt;
  // Further out, with a line from the point's symbol to the label's nearest side.
  for (double radius : kLeaderRadiiPx) {
    for (int i = 0; i < kLeaderDirections; ++i) {
      // Clockwise from straight up, starting at 11.25 degrees in steps of 22.5. With a clearance
      // of 4, g is 6 and the lines end 24, 36 or 52 px from the point.
      const double a = (i * 2 + 1) * 3.141592653589793 / kLeaderDirections;  // off the axes
      const double dx = std::sin(a), dy = -std::cos(a);
      const double ex = r.x + dx * (radius + g), ey = r.y + dy * (radius + g);
      const double left = dx >= 0 ? ex : ex - w;
      // Slides the box with the direction so the line meets its near side: centred on ey when dy
      // is 0, nearly all above it when dy is close to -1, and below it close to 1.
      const double top = ey - h / 2 + dy * h / 2;
      label.textX = left;
      label.textY = top + ascent;
      label.box = TextBox(label.textX, label.textY, w, r.fontSizePx);
      label.led = true;
      // The line starts at the edge of the symbol, not at its centre.
      label.leaderX0 = r.x + dx * r.clearancePx;
      label.leaderY0 = r.y + dy * r.clearancePx;
      label.leaderX1 = ex;
      label.leaderY1 = ey;
      if (Free(label.box) && LeaderFree(label.leaderX0, label.leaderY0, label.leaderX1, label.leaderY1)) {
        Take(label);
        return label;
      }
    }
  }
  return std::nullopt;
}

}  // namespace sim
