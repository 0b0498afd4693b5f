// The SVG map of a run: the user's 3 x 3 cells, a close-up of one airport, and
// the altitude over time of the aircraft that flew an approach.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "sim/picture/altitude_chart.h"
#include "sim/picture/apron.h"
#include "sim/picture/label_layout.h"
#include "sim/picture/map_view.h"
#include "sim/picture/picture_data.h"
#include "sim/picture/pictures.h"
#include "sim/picture/svg_text.h"
#include "sim/picture/track_drawing.h"
#include "sim/picture/track_state.h"

namespace sim {
namespace {

// All of these are pixels of the finished document. The map panels are square, so kOverview and
// kCloseUp each give both width and height.
constexpr double kMargin = 40, kOverview = 760, kCloseUp = 560, kTop = 70, kRowGap = 70;
// The close-up's title in TrafficMapSvg spells out 8 nm as fixed text, so a change here needs the
// same change there.
constexpr double kCloseUpHalfNm = 8.0;
// Taxi paths as lines of one width in pixels at every scale: paths that share a taxiway draw one line.
constexpr const char* kTaxiPathStyle =
    "fill=\"none\" stroke=\"#a39a7e\" stroke-opacity=\"0.55\" stroke-width=\"1.2\" stroke-linejoin=\"round\"";
constexpr double kDotRadiusPx = 2.5, kAirportRadiusPx = 4;
// Aircraft in the apron view: an arrow about an airliner's length at the view's scale, within limits.
constexpr double kAircraftLengthNm = 0.02;
constexpr double kLeastArrowPx = 4.5, kMostArrowPx = 7;
constexpr const char* kPanelFill = "#f7f5ef";
// The outline is painted under the letters in the panel's own background colour, which keeps a
// label readable where it crosses a line. The colour has to match kPanelFill.
constexpr const char* kHalo =
    "paint-order=\"stroke\" stroke=\"#f7f5ef\" stroke-width=\"3\" stroke-linejoin=\"round\"";

// Decides what DrawPanel puts in. kCells names the cells and leaves out the taxi paths, kPattern
// shows taxi paths and thinner tracks, and kApron replaces the tracks with the aircraft at one
// moment.
enum class PanelKind { kCells, kPattern, kApron };

// The view turns degrees into pixels and the box is the square those pixels should fill, so both
// must be built from the same corner and size. The id names the clip path and the group's class,
// and must be unique within the document.
struct Panel {
  MapView view;
  Box box;
  std::string id;
  PanelKind kind = PanelKind::kCells;
};

// A label at a fixed place (a grid line's value, a cell's name): drawn only where it overlaps nothing.
void FixedLabel(std::ostream& svg, LabelLayout& layout, const std::string& text, double x, double y,
                double size, const char* attributes) {
  PlacedLabel label;
  label.textX = x;
  label.textY = y;
  label.width = TextWidth(text, size);
  label.box = TextBox(x, y, label.width, size);
  // A refused label is dropped, not moved, because away from its line or cell it would name the
  // wrong thing. Whatever was placed or blocked earlier therefore wins.
  if (!layout.PlaceFixed(label)) return;
  DrawLabel(svg, label, text, size, attributes);
}

struct Graticule {
  double step, south, north, west, east;  // degrees
};

Graticule GraticuleOf(const Panel& p) {
  const double pixelsPerDegree = p.view.PixelsPerNm() * kNmPerDegree;
  // Pixel y grows downwards, so the box's lower edge y1 gives the south limit and y0 the north.
  // Lines and labels both take their limits from here, which keeps them on the same values.
  return Graticule{GraticuleStep(pixelsPerDegree, 110), p.view.Lat(p.box.y1), p.view.Lat(p.box.y0),
                   p.view.Lon(p.box.x0), p.view.Lon(p.box.x1)};
}

void DrawGraticule(std::ostream& svg, const Panel& p) {
  // Each loop starts at the first multiple of the step inside the panel: with south 47.3 and step
  // 0.5, ceil(94.6) * 0.5 gives 47.5. The lines thus fall on round values wherever the panel lies.
  // The step must be positive or the loops would not end.
  const auto [step, south, north, west, east] = GraticuleOf(p);
  svg << "<g stroke=\"#e3ddca\" stroke-width=\"1\">\n";
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
    svg << "<line x1=\"" << Num(p.box.x0) << "\" x2=\"" << Num(p.box.x1) << "\" y1=\"" << Num(p.view.Y(lat))
        << "\" y2=\"" << Num(p.view.Y(lat)) << "\"/>\n";
  }
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double lon = std::ceil(west / step) * step; lon <= east; lon += step) {
    svg << "<line y1=\"" << Num(p.box.y0) << "\" y2=\"" << Num(p.box.y1) << "\" x1=\"" << Num(p.view.X(lon))
        << "\" x2=\"" << Num(p.view.X(lon)) << "\"/>\n";
  }
  svg << "</g>\n";
}

void DrawGraticuleLabels(std::ostream& svg, const Panel& p, LabelLayout& layout) {
  // The loops repeat those of DrawGraticule and have to stay in step with them, or a value would
  // stand beside no line.
  const auto [step, south, north, west, east] = GraticuleOf(p);
  const char* grey = "fill=\"#8f8770\"";
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
    // Latitudes are written at the left edge just above their line, longitudes at the bottom edge
    // just right of theirs.
    FixedLabel(svg, layout, DegreesText(lat, true), p.box.x0 + 3, p.view.Y(lat) - 3, 9, grey);
  }
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double lon = std::ceil(west / step) * step; lon <= east; lon += step) {
    FixedLabel(svg, layout, DegreesText(lon, false), p.view.X(lon) + 3, p.box.y1 - 4, 9, grey);
  }
}

void DrawNorthArrow(std::ostream& svg, const Panel& p, LabelLayout& layout) {
  const double x = p.box.x1 - 22, y = p.box.y0 + 12;
  svg << "<g class=\"north-arrow\"><path d=\"M" << Num(x) << "," << Num(y)
      << " l6,18 l-6,-5 l-6,5 Z\" fill=\"#333\"/>"
      << "<text x=\"" << Num(x) << "\" y=\"" << Num(y + 30) << "\" font-size=\"11\" font-weight=\"bold\" "
      << "text-anchor=\"middle\">N</text></g>\n";
  // Covers the arrow and the letter under it, whose baseline is at y + 30, so that no later label
  // is placed over either.
  layout.Block(Box{x - 9, y - 2, x + 9, y + 32});
}

void DrawScaleBar(std::ostream& svg, const Panel& p, LabelLayout& layout) {
  // The overview and the apron view are 760 pixels wide and pass 160; the close-up, at 560, passes
  // 110.
  const double nm = ScaleBarNm(p.view.PixelsPerNm(), p.box.x1 - p.box.x0 > 600 ? 160 : 110);
  const double length = nm * p.view.PixelsPerNm();
  const double x = p.box.x0 + 12, y = p.box.y1 - 22;
  std::ostringstream text;
  text << nm << " nm";
  svg << "<g class=\"scale-bar\"><path d=\"M" << Num(x) << "," << Num(y - 4) << " v4 h" << Num(length)
      << " v-4\" "
      << "fill=\"none\" stroke=\"#222\" stroke-width=\"1.5\"/><text x=\"" << Num(x + length + 5) << "\" y=\""
      << Num(y + 1) << "\" font-size=\"11\">" << text.str() << "</text></g>\n";
  // The blocked box runs from the bar's left end over the gap of 5 pixels to the end of the text,
  // so it grows with the measured text width.
  layout.Block(Box{x - 2, y - 8, x + length + 5 + TextWidth(text.str(), 11), y + 4});
}

void DrawCells(std::ostream& svg, const PictureData& data, const Panel& p) {
  for (const CellBox& cell : data.cells) {
    // Cells may reach beyond the panel; the clip path set by DrawPanel cuts them off, so no test
    // is needed here.
    const double x0 = p.view.X(cell.west), x1 = p.view.X(cell.east);
    const double y0 = p.view.Y(cell.north), y1 = p.view.Y(cell.south);
    svg << "<rect x=\"" << Num(x0) << "\" y=\"" << Num(y0) << "\" width=\"" << Num(x1 - x0) << "\" height=\""
        << Num(y1 - y0) << "\" fill=\"none\" stroke=\"#9a8f6a\" stroke-dasharray=\"6 4\"/>\n";
  }
}

void DrawCellLabels(std::ostream& svg, const PictureData& data, const Panel& p, LabelLayout& layout) {
  for (const CellBox& cell : data.cells) {
    const std::string text = "cell " + std::to_string(cell.column) + "," + std::to_string(cell.row);
    // When a cell's north-west corner lies beyond the panel's left or top edge, the name moves to
    // the corner of the part that shows.
    const double x0 = std::max(p.view.X(cell.west), p.box.x0), y0 = std::max(p.view.Y(cell.north), p.box.y0);
    FixedLabel(svg, layout, text, x0 + 4, y0 + 13, 11, "fill=\"#9a8f6a\"");
  }
}

void DrawAirportMarks(std::ostream& svg, const PictureData& data, const Panel& p, LabelLayout& layout) {
  for (const MapAirport& airport : data.airports) {
    const double x = p.view.X(airport.longitudeDeg), y = p.view.Y(airport.latitudeDeg);
    // The clip path would hide the circle anyway, but without this test the layout would also be
    // given boxes for marks that are not in the panel.
    if (x < p.box.x0 || x > p.box.x1 || y < p.box.y0 || y > p.box.y1) continue;
    svg << "<circle class=\"airport\" cx=\"" << Num(x) << "\" cy=\"" << Num(y) << "\" r=\""
        << kAirportRadiusPx << "\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
    layout.Block(MarkBox(x, y, kAirportRadiusPx));
  }
}

void DrawAirportLabels(std::ostream& svg, const PictureData& data, const Panel& p, LabelLayout& layout) {
  // A pass of its own after DrawAirportMarks, so that every airport circle is already blocked and
  // no label can cover one that comes later in the list. The visibility test must match the one
  // there, or a name could appear without its mark.
  for (const MapAirport& airport : data.airports) {
    const double x = p.view.X(airport.longitudeDeg), y = p.view.Y(airport.latitudeDeg);
    if (x < p.box.x0 || x > p.box.x1 || y < p.box.y0 || y > p.box.y1) continue;
    // The label keeps 5 pixels from the centre, the circle's radius and one more. When the layout
    // finds no room it returns nothing, and the airport stays unnamed.
    if (auto label = layout.Place(LabelRequest{airport.icao, x, y, 12, kAirportRadiusPx + 1, true})) {
      DrawLabel(svg, *label, airport.icao, 12,
                (std::string("font-weight=\"bold\" fill=\"#222\" ") + kHalo).c_str());
    }
  }
}

// Both pointers refer into the RunRecord, which must outlive the list and stay unchanged while it
// is used.
struct LastPlace {
  const AircraftTrack* track;
  const Keyframe* point;
};

// Each aircraft's last place in sight inside the panel, the aircraft still there at the end first.
std::vector<LastPlace> LastPlaces(const RunRecord& run, const Panel& p) {
  using Last = LastPlace;
  std::vector<Last> last;
  for (const AircraftTrack& track : run.aircraft) {
    const Keyframe* found = nullptr;
    // Pieces and points are walked from the newest back, and the first point that is in sight and
    // inside the panel ends the search. An aircraft that flew out of the panel is thus marked
    // where it was last recorded inside, and one with no such point gets no entry.
    for (auto piece = track.pieces.rbegin(); piece != track.pieces.rend() && found == nullptr; ++piece) {
      for (auto k = piece->points.rbegin(); k != piece->points.rend(); ++k) {
        if (OutOfSight(k->phase)) continue;  // over the airport at 50050 ft: not where it stands
        const double x = p.view.X(k->longitudeDeg), y = p.view.Y(k->latitudeDeg);
        if (x >= p.box.x0 && x <= p.box.x1 && y >= p.box.y0 && y <= p.box.y1) {
          found = &*k;
          break;
        }
      }
    }
    if (found != nullptr) last.push_back(Last{&track, found});
  }
  // This order decides who gets room for a label, since DrawTailLabels asks in list order. An
  // aircraft alive at the end whose point is from frame 50 comes before a removed one from frame
  // 900; within each group the later frame goes first, and ties keep the record's order.
  std::stable_sort(last.begin(), last.end(), [](const Last& a, const Last& b) {
    if (a.track->aliveAtEnd != b.track->aliveAtEnd) return a.track->aliveAtEnd;
    return a.point->frame > b.point->frame;
  });
  return last;
}

void DrawLastPlaces(std::ostream& svg, const RunRecord& run, const std::vector<LastPlace>& last,
                    const Panel& p, LabelLayout& layout) {
  for (const LastPlace& l : last) {
    const double x = p.view.X(l.point->longitudeDeg), y = p.view.Y(l.point->latitudeDeg);
    // The title is shown when the pointer rests on the dot, so the tail can still be found when
    // its label had no room. Tail and model are raw data and go through Escape as one string.
    svg << "<circle class=\"last-place\" cx=\"" << Num(x) << "\" cy=\"" << Num(y) << "\" r=\"" << kDotRadiusPx
        << "\" fill=\"" << PhaseColour(l.point->phase) << "\"><title>"
        << Escape(l.track->tail + " (" + l.track->model + ") at " +
                  ClockText(run.ClockAt(l.point->frame), true))
        << "</title></circle>\n";
    layout.Block(MarkBox(x, y, kDotRadiusPx));
  }
}

void DrawTailLabels(std::ostream& svg, const std::vector<LastPlace>& last, const Panel& p,
                    LabelLayout& layout) {
  // Runs after every dot has been blocked by DrawLastPlaces, so a tail label avoids the dots of
  // the other aircraft as well as its own.
  for (const LastPlace& l : last) {
    const double x = p.view.X(l.point->longitudeDeg), y = p.view.Y(l.point->latitudeDeg);
    if (auto label = layout.Place(LabelRequest{l.track->tail, x, y, 10, kDotRadiusPx + 1, true})) {
      DrawLabel(svg, *label, l.track->tail, 10, (std::string("fill=\"#333\" ") + kHalo).c_str());
    }
  }
}

void DrawUser(std::ostream& svg, const RunRecord& run, const Panel& p, LabelLayout& layout) {
  // A line needs two points; with a single one only the triangle below is drawn. DrawLegend uses
  // the same test before it mentions the dashed path.
  if (run.user.size() > 1) {
    svg << "<polyline fill=\"none\" stroke=\"#7b2cbf\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" "
           "points=\"";
    for (const Keyframe& k : run.user)
      svg << Num(p.view.X(k.longitudeDeg)) << "," << Num(p.view.Y(k.latitudeDeg)) << " ";
    svg << "\"/>\n";
  }
  if (run.user.empty()) return;
  // The triangle marks the first recorded point, where the user began, not where the run ended.
  const Keyframe& u = run.user.front();
  const double ux = p.view.X(u.longitudeDeg), uy = p.view.Y(u.latitudeDeg);
  svg << "<path class=\"user\" d=\"M" << Num(ux) << "," << Num(uy - 7) << " L" << Num(ux + 6) << ","
      << Num(uy + 5) << " L" << Num(ux - 6) << "," << Num(uy + 5)
      << " Z\" fill=\"#7b2cbf\"><title>the user's aircraft</title></path>\n";
  // Only the triangle is kept free of labels; the dashed path may be crossed by them.
  layout.Block(Box{ux - 7, uy - 8, ux + 7, uy + 6});
}

// The data set's taxi paths that reach into the panel.
void DrawTaxiPaths(std::ostream& svg, const PictureData& data, const Panel& p) {
  for (const MapTaxiPath& path : data.paths) {
    Box bounds{1e18, 1e18, -1e18, -1e18};
    for (const auto& [lat, lon] : path.points) {
      const double x = p.view.X(lon), y = p.view.Y(lat);
      bounds =
          Box{std::min(bounds.x0, x), std::min(bounds.y0, y), std::max(bounds.x1, x), std::max(bounds.y1, y)};
    }
    // The test is on the path's bounding box, grown by a pixel so that a line along the panel's
    // edge is kept. A path whose box overlaps but whose line misses the panel is written too, and
    // clipped.
    if (!bounds.Grown(1).Intersects(p.box)) continue;
    svg << "<polyline " << kTaxiPathStyle << " points=\"";
    for (const auto& [lat, lon] : path.points) svg << Num(p.view.X(lon)) << "," << Num(p.view.Y(lat)) << " ";
    svg << "\"/>\n";
  }
}

// Holds the pixel place and state used for the arrow, so that DrawApronLabels puts the tail beside
// the same spot without computing it again. The track pointer refers into the RunRecord.
struct ShownAircraft {
  const AircraftTrack* track;
  double x, y;
  TrackState state;
};

double ApronArrowPx(const Panel& p) {
  // The arrow reaches this far from its centre, hence half the length. At 600 pixels per nm, 0.01
  // nm gives 6 pixels; below 450 the lower limit of 4.5 holds, and above 700 the upper limit of 7.
  return std::clamp(kAircraftLengthNm / 2 * p.view.PixelsPerNm(), kLeastArrowPx, kMostArrowPx);
}

// The aircraft in the apron view at its moment, each as an arrow on its heading.
std::vector<ShownAircraft> DrawApronAircraft(std::ostream& svg, const RunRecord& run, const PictureData& data,
                                             const Panel& p, LabelLayout& layout) {
  const double r = ApronArrowPx(p);
  using Shown = ShownAircraft;
  std::vector<Shown> shown;
  for (const AircraftTrack& track : run.aircraft) {
    const auto s = StateAt(track, data.apron.frame);
    // There is no state when the aircraft is not in the traffic at that frame. One parked high is
    // skipped as well, since its position over the airport is not a place on the ground.
    if (!s || OutOfSight(s->phase)) continue;
    const double x = p.view.X(s->longitudeDeg), y = p.view.Y(s->latitudeDeg);
    // The panel is widened by the arrow's reach, so an aircraft whose centre is just outside still
    // shows the part that sticks in.
    if (x < p.box.x0 - r || x > p.box.x1 + r || y < p.box.y0 - r || y > p.box.y1 + r) continue;
    shown.push_back(Shown{&track, x, y, *s});
  }
  for (const Shown& a : shown) {
    // The arrow's path points up, and SVG turns clockwise for positive angles, as a heading does,
    // so only radians to degrees is needed: a heading of pi / 2 becomes 90.0 and points right, to
    // the east.
    svg << "<g class=\"aircraft\" transform=\"translate(" << Num(a.x) << "," << Num(a.y) << ") rotate("
        << Num(a.state.headingRad * 180 / 3.141592653589793) << ")\" data-radius=\"" << Num(r)
        << "\"><path d=\"M0," << Num(-r) << " L" << Num(r * 0.65) << "," << Num(r * 0.8) << " L0,"
        << Num(r * 0.4) << " L" << Num(-r * 0.65) << "," << Num(r * 0.8) << " Z\" fill=\""
        << PhaseColour(a.state.phase) << "\"/><title>"
        << Escape(a.track->tail + " (" + a.track->model + "), " + PhaseName(a.state.phase))
        << "</title></g>\n";
    layout.Block(MarkBox(a.x, a.y, r));
  }
  return shown;
}

// Their tails where there is room, moving aircraft first: they are the ones a reader follows.
void DrawApronLabels(std::ostream& svg, std::vector<ShownAircraft> shown, const Panel& p,
                     LabelLayout& layout) {
  const double r = ApronArrowPx(p);
  using Shown = ShownAircraft;
  // Comparing the two truth values with > puts aircraft in phases other than kGround first. The
  // list is passed by value, so sorting it leaves the caller's order alone.
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    return (a.state.phase != Phase::kGround) > (b.state.phase != Phase::kGround);
  });
  for (const Shown& a : shown) {
    if (auto label = layout.Place(LabelRequest{a.track->tail, a.x, a.y, 10, r + 1, true})) {
      DrawLabel(svg, *label, a.track->tail, 10, (std::string("fill=\"#333\" ") + kHalo).c_str());
    }
  }
}

// Draws one panel from back to front and fills its own LabelLayout on the way. Shapes that must
// stay visible are blocked before the label functions that have to avoid them run, so moving a
// call changes which labels find room as well as what lies on top.
void DrawPanel(std::ostream& svg, const RunRecord& run, const PictureData& data, const Panel& p,
               const std::string& title) {
  const double size = p.box.x1 - p.box.x0;
  svg << "<clipPath id=\"" << p.id << "\"><rect x=\"" << p.box.x0 << "\" y=\"" << p.box.y0 << "\" width=\""
      << size << "\" height=\"" << size << "\"/></clipPath>\n";
  svg << "<rect x=\"" << p.box.x0 << "\" y=\"" << p.box.y0 << "\" width=\"" << size << "\" height=\"" << size
      << "\" fill=\"" << kPanelFill << "\" stroke=\"#444\"/>\n";
  // The title stands above the box, so it is written before the clipped group opens; inside it, it
  // would be cut away.
  svg << "<text class=\"title\" x=\"" << p.box.x0 << "\" y=\"" << p.box.y0 - 8
      << "\" font-size=\"15\" font-weight=\"bold\">" << Escape(title) << "</text>\n";
  svg << "<g class=\"panel-" << p.id << "\" clip-path=\"url(#" << p.id << ")\">\n";
  // What is drawn first, its marks kept free; then the labels, by importance.
  LabelLayout layout(p.box.Grown(-2));
  // The arrow and the bar claim their corners before anything else asks for room.
  DrawNorthArrow(svg, p, layout);
  DrawScaleBar(svg, p, layout);
  DrawGraticule(svg, p);
  DrawCells(svg, data, p);
  if (p.kind != PanelKind::kCells) DrawTaxiPaths(svg, data, p);
  if (p.kind == PanelKind::kApron) {
    DrawAirportMarks(svg, data, p, layout);
    // The aircraft found here are handed on to DrawApronLabels, so arrows and labels cover the
    // same set.
    const std::vector<ShownAircraft> shown = DrawApronAircraft(svg, run, data, p, layout);
    DrawGraticuleLabels(svg, p, layout);
    DrawAirportLabels(svg, data, p, layout);
    DrawApronLabels(svg, shown, p, layout);
    // This branch returns early and has to close the clipped group itself.
    svg << "</g>\n";
    return;
  }
  // Holds the panel by reference, which is enough because the function is used only during this
  // call.
  const PointOf at = [&p](const Keyframe& k, double* x, double* y) {
    *x = p.view.X(k.longitudeDeg);
    *y = p.view.Y(k.latitudeDeg);
  };
  // DrawTrack adds the box of each ring it draws, over all aircraft. They are blocked together
  // after the loop, before any label is placed.
  std::vector<Box> rings;
  for (const AircraftTrack& track : run.aircraft) {
    const bool seen = std::any_of(track.pieces.begin(), track.pieces.end(), [](const TrackPiece& piece) {
      return std::any_of(piece.points.begin(), piece.points.end(),
                         [](const Keyframe& k) { return !OutOfSight(k.phase); });
    });
    if (!seen) continue;  // parked high all along: listed beside the apron, drawn nowhere
    // The group's title serves every line of the track, so hovering over any stretch shows the
    // tail and model.
    svg << "<g><title>" << Escape(track.tail + " (" + track.model + ")") << "</title>\n";
    // The values follow the order of TrackStyle's members: width, skipParked, area, marks. Lines
    // are thinner in the close-up, and parked stretches are left out in both panels.
    DrawTrack(svg, track, at, TrackStyle{p.kind == PanelKind::kPattern ? 1.6 : 2.0, true, p.box, &rings});
    svg << "</g>\n";
  }
  for (const Box& ring : rings) layout.Block(ring);
  DrawUser(svg, run, p, layout);
  DrawAirportMarks(svg, data, p, layout);
  // One list serves the dots and later the tail labels, so both follow the same order and no label
  // lacks a dot.
  const std::vector<LastPlace> last = LastPlaces(run, p);
  DrawLastPlaces(svg, run, last, p, layout);
  // From here on only labels are added, and each gives way to those before it: grid values,
  // airport codes, cell names in the overview, and last the tails.
  DrawGraticuleLabels(svg, p, layout);
  DrawAirportLabels(svg, data, p, layout);
  if (p.kind == PanelKind::kCells) DrawCellLabels(svg, data, p, layout);
  DrawTailLabels(svg, last, p, layout);
  svg << "</g>\n";
}

// The aircraft that were out of sight (parked high) during the run, which no panel draws.
void DrawOutOfSight(std::ostream& svg, const RunRecord& run, double x, double y) {
  std::vector<std::string> tails;
  for (const AircraftTrack& track : run.aircraft) {
    // One parked point in any piece is enough, so an aircraft that was also in sight for part of
    // the run is listed too.
    const bool hidden = std::any_of(track.pieces.begin(), track.pieces.end(), [](const TrackPiece& piece) {
      return std::any_of(piece.points.begin(), piece.points.end(),
                         [](const Keyframe& k) { return OutOfSight(k.phase); });
    });
    if (hidden) tails.push_back(track.tail);
  }
  std::vector<std::string> lines = {std::to_string(tails.size()) +
                                    " aircraft parked high out of sight (no taxi path) during the run:"};
  lines.push_back(tails.empty() ? "none" : "not drawn at the airport, listed here");
  // At most six lines of six names are written. With 40 tails the list stops after 36 and the last
  // line says "and 4 more".
  constexpr std::size_t kPerLine = 6, kNamed = 36;
  for (std::size_t i = 0; i < tails.size() && i < kNamed; i += kPerLine) {
    std::string line;
    for (std::size_t j = i; j < tails.size() && j < i + kPerLine && j < kNamed; ++j)
      line += (j > i ? ", " : "") + tails[j];
    lines.push_back(line);
  }
  if (tails.size() > kNamed) lines.push_back("and " + std::to_string(tails.size() - kNamed) + " more");
  svg << "<g class=\"out-of-sight\" font-size=\"12\" fill=\"#6d6650\">";
  for (const std::string& line : lines) {
    svg << "<text x=\"" << x << "\" y=\"" << y << "\">" << Escape(line) << "</text>";
    // Each line is its own text element, because SVG does not break text; y is the function's own
    // copy and moves down 17 pixels a line.
    y += 17;
  }
  svg << "</g>\n";
}

void DrawLegend(std::ostream& svg, const RunRecord& run, double x, double y) {
  // Here y is the text baseline of the current row and moves down 19 pixels after each; the
  // swatches are placed relative to it, so a new row needs only the same step.
  for (Phase phase : kAllPhases) {
    svg << "<rect x=\"" << x << "\" y=\"" << y - 9 << "\" width=\"22\" height=\"6\" fill=\""
        << PhaseColour(phase) << "\"/><text x=\"" << x + 28 << "\" y=\"" << y << "\" font-size=\"12\">"
        << PhaseName(phase) << "</text>\n";
    y += 19;
  }
  svg << "<rect x=\"" << x << "\" y=\"" << y - 9
      << "\" width=\"22\" height=\"2\" fill=\"#a39a7e\"/><text x=\"" << x + 28 << "\" y=\"" << y
      << "\" font-size=\"12\">taxi paths of the data set</text>\n";
  y += 19;
  svg << "<line x1=\"" << x << "\" y1=\"" << y - 6 << "\" x2=\"" << x + 18 << "\" y2=\"" << y - 6
      << "\" stroke=\"" << kJumpColour << "\" stroke-dasharray=\"2 3\"/>";
  // Uses the map's own ring function, so the legend follows a change of its size or colour. The
  // dashed line ends a pixel short of the ring's centre, as if leading into it.
  DrawJumpRing(svg, x + 19, y - 6);
  svg << "<text x=\"" << x + 28 << "\" y=\"" << y
      << "\" font-size=\"12\">re-placed by the plug-in (an approach begun, a rebuild): the jump a user "
         "sees</text>\n";
  y += 19;
  svg << "<text x=\"" << x << "\" y=\"" << y
      << "\" font-size=\"12\" fill=\"#7b2cbf\">&#9650; the user's aircraft"
      << (run.user.size() > 1 ? " (dashed: its path)" : "") << "</text>\n";
  y += 19;
  svg << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"12\">Labels that find no room are left out: "
      << "hover over a line or a dot for its tail number.</text>\n";
}

}  // namespace

std::string TrafficMapSvg(const RunRecord& run, const PictureData& data) {
  // The overview and the close-up stand side by side, with the apron view and then the chart
  // below. The width is 40 * 3 + 760 + 560 = 1440. The apron view starts at 70 + 760 + 70 = 900
  // and the chart at 1730, which makes the height 1730 + 230 + 50 = 2010.
  const double width = kMargin * 3 + kOverview + kCloseUp, chartHeight = 230;
  const double apronTop = kTop + kOverview + kRowGap;
  const double chartTop = apronTop + kOverview + kRowGap;
  const double height = chartTop + chartHeight + 50;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg << "<text class=\"title\" x=\"" << kMargin << "\" y=\"28\" font-size=\"18\" font-weight=\"bold\">"
      << Escape("Traffic of a wendrel-sim run, " + TimeRangeText(run) + ": " +
                std::to_string(run.aircraft.size()) + " aircraft, " +
                std::to_string(run.rebuildFrames.size()) + " rebuilds")
      << "</text>\n";
  // The user's 3 x 3 cells fill the overview with a margin.
  double north = data.userLatitudeDeg + 1, south = data.userLatitudeDeg - 1;
  // Without cells the overview falls back to one degree on each side of the user.
  double west = data.userLongitudeDeg - 1, east = data.userLongitudeDeg + 1;
  if (!data.cells.empty()) {
    // The limits start inside out, so the first cell replaces all four.
    north = -90, south = 90, west = 1e9, east = -1e9;
    for (const CellBox& c : data.cells) {
      north = std::max(north, c.north);
      south = std::min(south, c.south);
      west = std::min(west, c.west);
      east = std::max(east, c.east);
    }
  }
  // Half the latitude span with a fifth added: cells from 46 to 49 give 1.5 * 1.2 = 1.8 degrees,
  // which leaves 0.3 free above and below. Longitude sets only the centre, not the scale.
  const double half = (north - south) / 2 * 1.2;
  Panel overview{MapView((north + south) / 2, (west + east) / 2, half, kMargin, kTop, kOverview),
                 Box{kMargin, kTop, kMargin + kOverview, kTop + kOverview}, "overview", PanelKind::kCells};
  DrawPanel(svg, run, data, overview, "The user's 3 x 3 cells at " + ClockText(run.ClockAt(0), false));
  // The right-hand column starts at 40 * 2 + 760 = 840 and is shared by the close-up, the legend
  // below it and the list beside the apron view.
  const double cx = kMargin * 2 + kOverview;
  Panel closeUp{MapView(data.closeUp.latitudeDeg, data.closeUp.longitudeDeg, kCloseUpHalfNm / kNmPerDegree,
                        cx, kTop, kCloseUp),
                Box{cx, kTop, cx + kCloseUp, kTop + kCloseUp}, "closeup", PanelKind::kPattern};
  // An empty code means that no airport was chosen, and the title then names the user's place
  // without a reason.
  const std::string where = data.closeUp.icao.empty() ? std::string("the user's place")
                                                      : data.closeUp.icao + " (" + data.closeUp.reason + ")";
  DrawPanel(svg, run, data, closeUp, "Close-up of " + where + ", 8 nm around");
  DrawLegend(svg, run, cx, kTop + kCloseUp + 28);
  Panel apron{MapView(data.apron.latitudeDeg, data.apron.longitudeDeg, data.apron.halfNm / kNmPerDegree,
                      kMargin, apronTop, kOverview),
              Box{kMargin, apronTop, kMargin + kOverview, apronTop + kOverview}, "apron", PanelKind::kApron};
  // Uses the same drawing function as the maps above, but kApron makes it show the one moment in
  // data.apron.frame.
  DrawPanel(svg, run, data, apron, ApronTitle(data.apron, run, data.closeUp.icao));
  DrawOutOfSight(svg, run, cx, apronTop + 14);
  svg << "<g class=\"panel-chart\">\n";
  DrawAltitudeChart(svg, run, Box{kMargin + 50, chartTop, width - kMargin, chartTop + chartHeight});
  svg << "</g>\n";
  svg << "</svg>\n";
  return svg.str();
}

bool WriteTrafficMapSvg(const RunRecord& run, const PictureData& data, const std::string& path,
                        std::string* error) {
  // The whole picture is built in memory before the file is opened, so the file receives a
  // complete document in one write.
  return WriteTextFile(path, TrafficMapSvg(run, data), error);
}

}  // namespace sim
