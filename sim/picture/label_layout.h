#pragma once

// Labels that never overlap: each label is tried next to its point, then
// further out with a leader line, and left out when there is no room. The
// replay page places its labels with the same rules (replay_page.html).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y downward
  bool Intersects(const Box& other) const {
    return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
  }
  bool Inside(const Box& area) const {
    return x0 >= area.x0 && y0 >= area.y0 && x1 <= area.x1 && y1 <= area.y1;
  }
  Box Grown(double by) const { return Box{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// The width in pixels of a line of sans-serif text. The SVG pins each label
// to this width (textLength), so its box is the same in every font.
double TextWidth(const std::string& text, double fontSizePx);
// The box of a text whose baseline starts at (x, y).
Box TextBox(double x, double y, double width, double fontSizePx);

struct LabelRequest {
  std::string text;
  double x = 0, y = 0;  // the point the label names
  double fontSizePx = 10;
  double clearancePx = 4;     // the radius of the point's symbol
  bool leaderAllowed = true;  // may stand further out with a line to its point
};

struct PlacedLabel {
  double textX = 0, textY = 0;  // start of the baseline
  double width = 0;
  Box box;
  bool led =
      false;  // drawn away from its point, with a line from (leaderX0, leaderY0) to (leaderX1, leaderY1)
  double leaderX0 = 0, leaderY0 = 0, leaderX1 = 0, leaderY1 = 0;
};

class LabelLayout {
 public:
  explicit LabelLayout(Box area) : area_(area) {}
  // Keeps labels out of a region (a legend, a scale bar).
  void Block(const Box& box) { boxes_.push_back(box); }
  // Places a label where it overlaps nothing placed before; nothing when there is no room.
  std::optional<PlacedLabel> Place(const LabelRequest& request);
  // Takes a label at the place it already has, when that place is free.
  bool PlaceFixed(const PlacedLabel& label);

 private:
  bool Free(const Box& box) const;
  bool LeaderFree(double x0, double y0, double x1, double y1) const;
  void Take(const PlacedLabel& label);

  Box area_;
  std::vector<Box> boxes_;
  struct Segment {
    double x0, y0, x1, y1;
  };
  std::vector<Segment> leaders_;
};

// Whether the segment from (x0, y0) to (x1, y1) passes through the box.
bool SegmentCrossesBox(double x0, double y0, double x1, double y1, const Box& box);

}  // namespace sim
