/*
 * Writes the chart as SVG text straight to the caller's stream. The title, plot box, time labels
 * and rebuild ticks come first and need no approach; a run in which no track arrives then gets a
 * note and ends there. Otherwise two mappings, tx from frame to x and ay from altitude to y, place
 * the lines and the tail numbers alike. The tracks are drawn before the tail numbers, because the
 * ring boxes gathered on the way must be blocked before the first label looks for room.
 */
#include "sim/picture/altitude_chart.h"

#include <algorithm>
#include <cmath>

#include "sim/picture/map_view.h"
#include "sim/picture/svg_text.h"
#include "sim/picture/track_drawing.h"

namespace sim {
namespace {

// Keyframes at or above this height do not count towards the scale, so they cannot squash the
// approaches into the bottom of the chart.
constexpr double kParkedAltitudeFt = 50000.0;

// Rounds the highest counted altitude of the arriving tracks up to a multiple of 5000 ft: 12300
// gives 15000. The start value of 1000 makes the least result 5000, so ay can divide by it.
double TopOfChart(const RunRecord& run) {
  double top = 1000;
  for (const AircraftTrack& track : run.aircraft) {
    if (!track.arrives) continue;
    for (const TrackPiece& piece : track.pieces) {
      for (const Keyframe& k : piece.points) {
        if (k.altitudeFt < kParkedAltitudeFt) top = std::max(top, k.altitudeFt);
      }
    }
  }
  return std::ceil(top / 5000.0) * 5000.0;
}

}  // namespace

// The second clock is that of the last frame, but the length is taken at run.frames, so a run that
// ends at 12:59:59 can still read as a full hour.
std::string TimeRangeText(const RunRecord& run) {
  return ClockText(run.ClockAt(0), true) + "\xE2\x80\x93" + ClockText(run.ClockAt(run.LastFrame()), true) +
         " (" + DurationText(run.SecondsAt(run.frames)) + ")";
}

void DrawAltitudeChart(std::ostream& svg, const RunRecord& run, const Box& a) {
  const double width = a.x1 - a.x0, height = a.y1 - a.y0;
  const int arriving = static_cast<int>(std::count_if(run.aircraft.begin(), run.aircraft.end(),
                                                      [](const AircraftTrack& t) { return t.arrives; }));
  svg << "<text class=\"title\" x=\"" << a.x0 << "\" y=\"" << a.y0 - 10
      << "\" font-size=\"15\" font-weight=\"bold\">"
      << Escape("Altitude over time of the " + std::to_string(arriving) +
                " aircraft that flew an approach, " + TimeRangeText(run))
      << "</text>\n";
  svg << "<rect x=\"" << a.x0 << "\" y=\"" << a.y0 << "\" width=\"" << width << "\" height=\"" << height
      << "\" fill=\"#fbfaf6\" stroke=\"#444\"/>\n";
  // At least one second, so that tx does not divide by zero when the last frame is also the first.
  const double span = std::max(run.SecondsAt(run.LastFrame()), 1.0);
  auto tx = [&](double frame) { return a.x0 + run.SecondsAt(frame) / span * width; };
  // Time labels on whole multiples of a round step of the clock.
  const double step = TimeTickStep(span, width, 64);
  // The clock at the left edge; t below counts seconds from there. With first 43210 and a step of
  // 600, the first tick is 73 x 600 - 43210 = 590 s into the run and reads 12:10.
  const double first = run.ClockAt(0);
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double t = std::ceil(first / step) * step - first; t <= span + 1e-6; t += step) {
    const double x = a.x0 + t / span * width;
    // Seconds appear in the labels only when the step is shorter than a minute.
    const std::string text = ClockText(first + t, step < 60);
    svg << "<line x1=\"" << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << a.y1 << "\" y2=\"" << a.y1 + 4
        << "\" stroke=\"#444\"/><text class=\"tick\" x=\"" << Num(x) << "\" y=\"" << a.y1 + 16
        << "\" font-size=\"10\" text-anchor=\"middle\" textLength=\"" << Num(TextWidth(text, 10))
        << "\" lengthAdjust=\"spacingAndGlyphs\">" << text << "</text>\n";
  }
  // Rebuilds: every object destroyed and made again, as ticks along the top.
  if (!run.rebuildFrames.empty()) {
    svg << "<g class=\"rebuilds\" stroke=\"#9a8f6a\" stroke-width=\"1\"><title>" << run.rebuildFrames.size()
        << " rebuilds: the plug-in destroyed its traffic and made it again</title>\n";
    for (int frame : run.rebuildFrames) {
      svg << "<line x1=\"" << Num(tx(frame)) << "\" x2=\"" << Num(tx(frame)) << "\" y1=\"" << a.y0
          << "\" y2=\"" << a.y0 + 6 << "\"/>";
    }
    svg << "</g>\n";
  }
  svg << "<text x=\"" << a.x1 << "\" y=\"" << a.y1 + 30
      << "\" font-size=\"10\" text-anchor=\"end\" fill=\"#6d6650\">"
      << "ticks along the top: the " << run.rebuildFrames.size() << " rebuilds; rings: aircraft re-placed"
      << "</text>\n";
  if (arriving == 0) {
    svg << "<text class=\"note\" x=\"" << a.x0 + width / 2 << "\" y=\"" << a.y0 + height / 2
        << "\" font-size=\"14\" text-anchor=\"middle\" fill=\"#6d6650\">"
        << Escape("No aircraft flew an approach between " + ClockText(run.ClockAt(0), true) + " and " +
                  ClockText(run.ClockAt(run.LastFrame()), true) + ": nothing to draw.")
        << "</text>\n";
    return;
  }
  const double top = TopOfChart(run);
  // SVG y grows downward, so height is subtracted from the bottom edge: with y1 300, height 200
  // and top 10000, 2500 ft lies at 250. The clamp draws altitudes below 0 or above top on the edge
  // of the plot instead of outside it.
  auto ay = [&](double alt) { return a.y1 - std::clamp(alt, 0.0, top) / top * height; };
  // Grid lines drawn step by step; a line more or less at the far edge is harmless.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (double alt = 0; alt <= top; alt += top / 5) {
    // Five steps make six lines. As top is a multiple of 5000, each step is a whole number of
    // thousands (15000 gives 3000) and the cast to int loses nothing.
    svg << "<line x1=\"" << a.x0 << "\" x2=\"" << a.x1 << "\" y1=\"" << Num(ay(alt)) << "\" y2=\""
        << Num(ay(alt)) << "\" stroke=\"#e2ddcc\"/><text x=\"" << a.x0 - 6 << "\" y=\"" << Num(ay(alt) + 4)
        << "\" font-size=\"10\" text-anchor=\"end\">" << static_cast<int>(alt) << " ft</text>\n";
  }
  // Shared by the lines and the tail numbers, so a label is placed from the very point where its
  // piece starts.
  const PointOf at = [&](const Keyframe& k, double* x, double* y) {
    *x = tx(k.frame);
    *y = ay(k.altitudeFt);
  };
  // Passed to DrawTrack through TrackStyle and read again once all tracks are drawn.
  std::vector<Box> rings;
  svg << "<g class=\"altitude-lines\">\n";
  for (const AircraftTrack& track : run.aircraft) {
    if (!track.arrives) continue;
    svg << "<g><title>" << Escape(track.tail + " (" + track.model + ")") << "</title>\n";
    DrawTrack(svg, track, at, TrackStyle{1.4, true, a, &rings});
    svg << "</g>\n";
  }
  svg << "</g>\n";
  // The tail number where each approach begins, where there is room: never over a ring.
  LabelLayout layout(a.Grown(-2));
  // Place only avoids what was registered before it, so all rings are blocked before the first
  // label.
  for (const Box& ring : rings) layout.Block(ring);
  for (const AircraftTrack& track : run.aircraft) {
    if (!track.arrives) continue;
    for (const TrackPiece& piece : track.pieces) {
      // Needs a piece with at least one keyframe. Only the first one is looked at: a piece that
      // begins in another phase gets no label, and a track with several approach pieces may get
      // several.
      const Keyframe& k = piece.points.front();
      if (k.phase != Phase::kApproach) continue;
      double x, y;
      at(k, &x, &y);
      // The clearance keeps the text outside a ring drawn at this point. Leader lines are not
      // allowed, so a label that fits in none of the places beside its point is left out. The font
      // size must be the one given to DrawLabel, since the reserved box is measured with it.
      if (auto label = layout.Place(LabelRequest{track.tail, x, y, 10, kJumpRingRadiusPx + 1, false})) {
        DrawLabel(svg, *label, track.tail, 10, "fill=\"#333\"");
      }
    }
  }
}

}  // namespace sim
