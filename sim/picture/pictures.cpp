/*
 * Writes a run as two self-contained pictures: an SVG with an overview map, a close-up and an
 * altitude strip, and an HTML page that replays the run from embedded JSON. Both writers first
 * collect the picture data from the run, then build the whole text in memory and pass it to
 * WriteText, whose result they return. In the SVG, a View turns degrees into pixels for one panel,
 * and DrawPanel and DrawTrack draw through it. Later elements cover earlier ones, so the order of
 * the drawing calls is the stacking order.
 */
#include "sim/picture/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/picture/picture_data.h"
#include "sim/picture/replay_page.h"

namespace sim {
namespace {

constexpr double kNmPerDegree = 60.0;
constexpr double kJumpNm = 3.0;  // consecutive samples further apart are a re-placement, not a flight

// Equirectangular view of a box around a centre, in pixels.
class View {
 public:
  View(double centreLat, double centreLon, double halfHeightDeg, double x, double y, double size)
      : lat0_(centreLat), lon0_(centreLon), x_(x), y_(y), size_(size) {
    cosLat_ = std::cos(centreLat * 3.141592653589793 / 180.0);
    // Pixels per degree of latitude. A half height of 1.6 degrees on 760 pixels gives 237.5;
    // longitudes are shrunk further by the cosine of the centre's latitude.
    scale_ = size / (2.0 * halfHeightDeg);
  }
  double X(double lon) const {
    // The remainder takes the short way round: with the centre at 179 and a point at -179, the
    // difference is 2 degrees and not -358.
    return x_ + size_ / 2 + std::remainder(lon - lon0_, 360.0) * cosLat_ * scale_;
  }
  double Y(double lat) const { return y_ + size_ / 2 - (lat - lat0_) * scale_; }
  double PixelsPerNm() const { return scale_ / kNmPerDegree; }

 private:
  double lat0_, lon0_, cosLat_ = 1, x_, y_, size_, scale_ = 1;
};

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Each input character is replaced once, so the ampersands written here are not escaped again.
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

double NmBetween(const TrackPoint& a, const TrackPoint& b) {
  // A flat approximation using the latitude of a. It is meant for neighbouring samples, where it
  // is compared with a limit of a few miles.
  double dLat = (a.latitudeDeg - b.latitudeDeg) * kNmPerDegree;
  double dLon = std::remainder(a.longitudeDeg - b.longitudeDeg, 360.0) * kNmPerDegree *
                std::cos(a.latitudeDeg * 3.141592653589793 / 180.0);
  return std::hypot(dLat, dLon);
}

// The track as polylines of one phase each, broken where the aircraft was re-placed.
void DrawTrack(std::ostream& svg, const Track& track, const View& view, double width) {
  std::size_t i = 0;
  while (i < track.points.size()) {
    // The piece runs from i up to, but not including, j, and ends at a change of phase, a jump or
    // the last point. After a mere change of phase, the line goes on to point j in the old colour;
    // after a jump it stops at j - 1, which leaves a gap.
    std::size_t j = i + 1;
    while (j < track.points.size() && track.points[j].phase == track.points[i].phase &&
           NmBetween(track.points[j - 1], track.points[j]) < kJumpNm) {
      ++j;
    }
    // Carry the line to the first point of the next piece so phases join up.
    std::size_t end =
        j < track.points.size() && NmBetween(track.points[j - 1], track.points[j]) < kJumpNm ? j : j - 1;
    svg << "<polyline fill=\"none\" stroke=\"" << PhaseColour(track.points[i].phase) << "\" stroke-width=\""
        << width << "\" stroke-linejoin=\"round\" points=\"";
    // Thins long pieces: 1000 steps give a stride of 2 and about 500 points, while pieces under
    // 800 steps are kept whole.
    std::size_t stride = std::max<std::size_t>(1, (end - i) / 400);
    for (std::size_t k = i; k <= end; k += stride) {
      svg << Num(view.X(track.points[k].longitudeDeg)) << "," << Num(view.Y(track.points[k].latitudeDeg))
          << " ";
    }
    // The stride can step over the end point, so it is written separately; without it, thinned
    // pieces would not meet. A repeated point draws nothing extra.
    svg << Num(view.X(track.points[end].longitudeDeg)) << "," << Num(view.Y(track.points[end].latitudeDeg));
    svg << "\"/>\n";
    // j is at least i + 1, so the loop advances even for a piece of one point.
    i = j;
  }
}

void DrawPanel(std::ostream& svg, const PictureData& data, const View& view, double x, double y, double size,
               const std::string& id, const std::string& title, bool detail) {
  // The id must be unique within the SVG, since the group below refers to its clip path by that
  // name.
  svg << "<clipPath id=\"" << id << "\"><rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << size
      << "\" height=\"" << size << "\"/></clipPath>\n";
  svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << size << "\" height=\"" << size
      << "\" fill=\"#f7f5ef\" stroke=\"#444\"/>\n";
  // Everything up to the closing tag of this group is cut at the panel's edge, so tracks and cells
  // may be drawn without checking whether they fit.
  svg << "<g clip-path=\"url(#" << id << ")\">\n";
  for (const CellBox& cell : data.cells) {
    // North has the smaller y, which keeps the height y1 - y0 positive.
    double x0 = view.X(cell.west), x1 = view.X(cell.east), y0 = view.Y(cell.north), y1 = view.Y(cell.south);
    svg << "<rect x=\"" << Num(x0) << "\" y=\"" << Num(y0) << "\" width=\"" << Num(x1 - x0) << "\" height=\""
        << Num(y1 - y0) << "\" fill=\"none\" stroke=\"#9a8f6a\" stroke-dasharray=\"6 4\"/>\n";
    if (!detail) {
      svg << "<text x=\"" << Num(x0 + 4) << "\" y=\"" << Num(y0 + 14)
          << "\" font-size=\"11\" fill=\"#9a8f6a\">cell " << cell.column << "," << cell.row << "</text>\n";
    }
  }
  // Drawn before the tracks, so that ground tracks stay visible on top of the taxi paths.
  if (detail) {
    for (const MapTaxiPath& path : data.paths) {
      svg << "<polyline fill=\"none\" stroke=\"#c9c2ad\" stroke-width=\"3\" points=\"";
      for (const auto& [lat, lon] : path.points) svg << Num(view.X(lon)) << "," << Num(view.Y(lat)) << " ";
      svg << "\"/>\n";
    }
  }
  for (const Track& track : data.tracks) DrawTrack(svg, track, view, detail ? 1.6 : 2.0);
  for (const MapAirport& airport : data.airports) {
    svg << "<circle cx=\"" << Num(view.X(airport.longitudeDeg)) << "\" cy=\""
        << Num(view.Y(airport.latitudeDeg))
        << "\" r=\"4\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
    svg << "<text x=\"" << Num(view.X(airport.longitudeDeg) + 6) << "\" y=\""
        << Num(view.Y(airport.latitudeDeg) - 6) << "\" font-size=\"12\" font-weight=\"bold\" fill=\"#222\">"
        << Escape(airport.icao) << "</text>\n";
  }
  // Tail numbers where each aircraft was last seen inside the panel.
  for (const Track& track : data.tracks) {
    // Searches from the newest point backwards and stops at the first one inside. A track that
    // never enters the panel gets no label here.
    for (auto it = track.points.rbegin(); it != track.points.rend(); ++it) {
      double px = view.X(it->longitudeDeg), py = view.Y(it->latitudeDeg);
      // Needed although the group clips: without it, the last point overall would be taken, and
      // its label could be cut away.
      if (px < x || px > x + size || py < y || py > y + size) continue;
      svg << "<circle cx=\"" << Num(px) << "\" cy=\"" << Num(py) << "\" r=\"2.5\" fill=\""
          << PhaseColour(it->phase) << "\"/>\n<text x=\"" << Num(px + 4) << "\" y=\"" << Num(py + 11)
          << "\" font-size=\"10\" fill=\"#333\">" << Escape(track.tail) << "</text>\n";
      break;
    }
  }
  // The user's marker comes last in the group, so no track or airport hides it.
  double ux = view.X(data.userLongitudeDeg), uy = view.Y(data.userLatitudeDeg);
  svg << "<path d=\"M" << Num(ux) << "," << Num(uy - 7) << " L" << Num(ux + 6) << "," << Num(uy + 5) << " L"
      << Num(ux - 6) << "," << Num(uy + 5) << " Z\" fill=\"#7b2cbf\"/>\n";
  svg << "</g>\n";
  // A scale bar.
  double bar = (detail ? 1.0 : 10.0) * view.PixelsPerNm();
  svg << "<line x1=\"" << x + 12 << "\" y1=\"" << y + size - 14 << "\" x2=\"" << Num(x + 12 + bar)
      << "\" y2=\"" << y + size - 14 << "\" stroke=\"#222\" stroke-width=\"2\"/><text x=\"" << x + 12
      << "\" y=\"" << y + size - 20 << "\" font-size=\"11\">" << (detail ? "1 nm" : "10 nm") << "</text>\n";
  // The title sits 8 pixels above the panel, outside the clipped group, or it would be cut off.
  svg << "<text x=\"" << x << "\" y=\"" << y - 8 << "\" font-size=\"15\" font-weight=\"bold\">"
      << Escape(title) << "</text>\n";
}

void DrawAltitudeStrip(std::ostream& svg, const PictureData& data, double x, double y, double width,
                       double height) {
  svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
      << "\" fill=\"#fbfaf6\" stroke=\"#444\"/>\n";
  svg << "<text x=\"" << x << "\" y=\"" << y - 8 << "\" font-size=\"15\" font-weight=\"bold\">"
      << "Altitude over time of the aircraft that arrive</text>\n";
  // Clocks are seconds of the day, and adding a day before the modulo carries the run over
  // midnight: from 86000 to 1000 gives 1400 seconds. The minimum of 60 keeps tx from dividing by
  // zero when the run has a single clock.
  double span = std::max(60.0, static_cast<double>((data.lastClock - data.firstClock + 86400) % 86400));
  double top = 1000;
  for (const Track& track : data.tracks) {
    if (!track.arrives) continue;
    for (const TrackPoint& p : track.points) {
      // Parked aircraft stand at 50000 ft or more and would squeeze the real flights into the
      // bottom of the strip.
      if (p.phase != Phase::kParked) top = std::max(top, p.altitudeFt);
    }
  }
  // Rounded up to a multiple of 5000, so 12300 ft gives 15000 and lines every 3000 ft. With no
  // arriving track the scale ends at 5000.
  top = std::ceil(top / 5000.0) * 5000.0;
  auto tx = [&](int32_t clock) { return x + ((clock - data.firstClock + 86400) % 86400) / span * width; };
  // Pixels grow downward, so altitude is subtracted from the bottom edge. The clamp holds points
  // outside the scale at the frame, including a line carried on to a parked point.
  auto ay = [&](double alt) { return y + height - std::clamp(alt, 0.0, top) / top * height; };
  // top / 5 is a whole multiple of 1000, so the sum is exact and the line at top itself is drawn
  // too.
  for (double alt = 0; alt <= top; alt += top / 5) {
    svg << "<line x1=\"" << x << "\" x2=\"" << x + width << "\" y1=\"" << Num(ay(alt)) << "\" y2=\""
        << Num(ay(alt)) << "\" stroke=\"#e2ddcc\"/><text x=\"" << x - 6 << "\" y=\"" << Num(ay(alt) + 4)
        << "\" font-size=\"10\" text-anchor=\"end\">" << static_cast<int>(alt) << " ft</text>\n";
  }
  // Labels count from the first clock, not from the full hour. A run of one hour gets seven, 10
  // minutes apart; beyond two hours they are 30 minutes apart.
  for (int32_t minute = 0; minute <= span / 60; minute += span > 7200 ? 30 : 10) {
    int32_t clock = (data.firstClock + minute * 60) % 86400;
    char label[16];
    std::snprintf(label, sizeof label, "%02d:%02d", clock / 3600, clock / 60 % 60);
    svg << "<text x=\"" << Num(tx(clock)) << "\" y=\"" << y + height + 14
        << "\" font-size=\"10\" text-anchor=\"middle\">" << label << "</text>\n";
  }
  for (const Track& track : data.tracks) {
    if (!track.arrives) continue;
    std::size_t i = 0;
    while (i < track.points.size()) {
      std::size_t j = i + 1;
      while (j < track.points.size() && track.points[j].phase == track.points[i].phase) ++j;
      // Joins up with the next phase as DrawTrack does, but without a test for jumps.
      std::size_t end = j < track.points.size() ? j : j - 1;
      if (track.points[i].phase != Phase::kParked) {
        svg << "<polyline fill=\"none\" stroke=\"" << PhaseColour(track.points[i].phase)
            << "\" stroke-width=\"1.5\" points=\"";
        // The same thinning as in DrawTrack with a lower limit; the end point is again added by
        // hand.
        std::size_t stride = std::max<std::size_t>(1, (end - i) / 300);
        for (std::size_t k = i; k <= end; k += stride) {
          svg << Num(tx(track.points[k].clock)) << "," << Num(ay(track.points[k].altitudeFt)) << " ";
        }
        svg << Num(tx(track.points[end].clock)) << "," << Num(ay(track.points[end].altitudeFt)) << "\"/>\n";
      }
      i = j;
    }
    // The tail number at the start of the approach.
    for (const TrackPoint& p : track.points) {
      if (p.phase == Phase::kApproach && p.altitudeFt > 0) {
        svg << "<text x=\"" << Num(tx(p.clock) + 3) << "\" y=\"" << Num(ay(p.altitudeFt) - 3)
            << "\" font-size=\"10\" fill=\"#333\">" << Escape(track.tail) << "</text>\n";
        // One label per track, at the first approach point above zero feet, even when the aircraft
        // flies several approaches.
        break;
      }
    }
  }
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  // Binary mode keeps the line ends as they are in the text on every platform.
  std::ofstream out(path, std::ios::binary);
  if (out) out << text;
  // A failed open and a failed write both leave the stream false, so one test covers them. The
  // caller may pass a null error.
  if (!out) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// The airport nearest to the user, for the close-up.
const MapAirport* NearestAirport(const PictureData& data) {
  // Stays null for an empty list, and the caller then centres the close-up on the user. Of two
  // equally near airports the first is kept.
  const MapAirport* best = nullptr;
  double bestDistance = 1e9;
  for (const MapAirport& airport : data.airports) {
    double d = std::hypot(airport.latitudeDeg - data.userLatitudeDeg,
                          std::remainder(airport.longitudeDeg - data.userLongitudeDeg, 360.0));
    if (d < bestDistance) {
      bestDistance = d;
      best = &airport;
    }
  }
  return best;
}

}  // namespace

bool WriteTrafficMapSvg(const RunRecord& run, const std::string& path, std::string* error) {
  PictureData data = CollectPictureData(run);
  const double overview = 760, detail = 560, margin = 40;
  // Three margins frame the two panels side by side: 120 + 760 + 560 makes 1440 pixels.
  const double width = margin * 3 + overview + detail, stripHeight = 220;
  // With the strip and its labels below the overview this comes to 1160.
  const double height = margin * 2 + overview + 60 + stripHeight + 40;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // The user's 3 x 3 cells fill the overview with a margin.
  double centreLat = data.userLatitudeDeg, centreLon = data.userLongitudeDeg, half = 1.6;
  if (!data.cells.empty()) {
    // The limits start the wrong way round, so that the first cell replaces both.
    double north = -90, south = 90;
    for (const CellBox& c : data.cells) {
      north = std::max(north, c.north);
      south = std::min(south, c.south);
    }
    centreLat = (north + south) / 2;
    // A quarter is added to half the block's height: three rows of 0.703 degrees give about 1.32.
    half = (north - south) / 2 * 1.25;
    // Relies on the cells being listed from west to east.
    centreLon = (data.cells.front().west + data.cells.back().east) / 2;
  }
  View overviewView(centreLat, centreLon, half, margin, margin, overview);
  DrawPanel(svg, data, overviewView, margin, margin, overview, "overview",
            "Traffic around the user: the 3 x 3 cells", false);
  const MapAirport* airport = NearestAirport(data);
  double detailLat = airport ? airport->latitudeDeg : data.userLatitudeDeg;
  double detailLon = airport ? airport->longitudeDeg : data.userLongitudeDeg;
  // Shows 8 nm north and south of the centre, turned into degrees of latitude.
  View detailView(detailLat, detailLon, 8.0 / kNmPerDegree, margin * 2 + overview, margin, detail);
  DrawPanel(svg, data, detailView, margin * 2 + overview, margin, detail, "detail",
            "Close-up of " + (airport ? airport->icao : std::string("the user")) +
                ": approach pattern, taxi paths, climb-outs",
            true);
  // Legend under the close-up.
  double ly = margin + detail + 30, lx = margin * 2 + overview;
  for (Phase phase : {Phase::kCruise, Phase::kApproach, Phase::kGround, Phase::kClimb, Phase::kParked}) {
    svg << "<rect x=\"" << lx << "\" y=\"" << ly - 9 << "\" width=\"22\" height=\"6\" fill=\""
        << PhaseColour(phase) << "\"/><text x=\"" << lx + 28 << "\" y=\"" << ly << "\" font-size=\"12\">"
        << PhaseName(phase) << "</text>\n";
    ly += 20;
  }
  svg << "<rect x=\"" << lx << "\" y=\"" << ly - 9
      << "\" width=\"22\" height=\"6\" fill=\"#c9c2ad\"/><text x=\"" << lx + 28 << "\" y=\"" << ly
      << "\" font-size=\"12\">taxi paths of the data set</text>\n";
  ly += 20;
  svg << "<text x=\"" << lx << "\" y=\"" << ly
      << "\" font-size=\"12\" fill=\"#7b2cbf\">&#9650; the user's aircraft; " << data.tracks.size()
      << " aircraft over the run</text>\n";
  // Moved 40 pixels to the right to leave room for the altitude labels, which end at the strip's
  // left side; the width is cut by the same amount, so the right edge lines up with the close-up.
  DrawAltitudeStrip(svg, data, margin + 40, margin * 2 + overview + 40, width - margin * 2 - 40, stripHeight);
  svg << "</svg>\n";
  return WriteText(path, svg.str(), error);
}

bool WriteReplayHtml(const RunRecord& run, const std::string& path, std::string* error) {
  PictureData data = CollectPictureData(run);
  // At most about 2000 moments, so that the page stays small.
  std::size_t frameCount = run.frames.size();
  // Divides rounding up: 5000 frames give a stride of 3 and 1667 moments, while 2000 frames are
  // all kept. The minimum of 1 keeps the loops moving.
  std::size_t stride = std::max<std::size_t>(1, (frameCount + 1999) / 2000);
  nlohmann::json j;
  j["user"] = {data.userLatitudeDeg, data.userLongitudeDeg};
  std::vector<int32_t> clocks;
  for (std::size_t i = 0; i < frameCount; i += stride) clocks.push_back(run.frames[i].clock);
  j["clocks"] = clocks;
  nlohmann::json cells = nlohmann::json::array();
  // Cells, airports, points and states are written as plain arrays without keys, so the order of
  // their values is part of the format the page reads.
  for (const CellBox& c : data.cells) cells.push_back({c.north, c.south, c.west, c.east, c.column, c.row});
  j["cells"] = cells;
  nlohmann::json airports = nlohmann::json::array();
  for (const MapAirport& a : data.airports) airports.push_back({a.icao, a.latitudeDeg, a.longitudeDeg});
  j["airports"] = airports;
  nlohmann::json paths = nlohmann::json::array();
  for (const MapTaxiPath& p : data.paths) {
    nlohmann::json points = nlohmann::json::array();
    for (const auto& [lat, lon] : p.points) points.push_back({lat, lon});
    paths.push_back(points);
  }
  j["paths"] = paths;
  // Per aircraft, its state at each kept moment (null while it does not exist).
  std::map<std::string, std::size_t> index;
  nlohmann::json aircraft = nlohmann::json::array();
  for (const Track& t : data.tracks) {
    // Remembers each aircraft's place in the array, so that samples can find it by tail number.
    index[t.tail] = aircraft.size();
    aircraft.push_back({{"tail", t.tail}, {"model", t.model}, {"states", nlohmann::json::array()}});
  }
  // Must use the same stride as the clocks above, because entry number kept of each state list
  // belongs to entry number kept of the clocks.
  for (std::size_t i = 0, kept = 0; i < frameCount; i += stride, ++kept) {
    // Every list grows by one at each moment before any sample is filled in, so the lists stay as
    // long as the clocks and states[kept] exists.
    for (auto& a : aircraft) a["states"].push_back(nullptr);
    for (const ObjectSample& s : run.frames[i].objects) {
      auto tail = run.tailNumbers.find(s.object);
      // An object without a tail number is looked up as # and its number, so its track must carry
      // the same name to be found.
      auto it = index.find(tail != run.tailNumbers.end() ? tail->second : "#" + std::to_string(s.object));
      if (s.object == 0 || it == index.end()) continue;
      Phase phase = PhaseOfSample(s, data.airports);
      // Rounding shortens the page: six decimals of a degree are about 0.1 m, and 0.001 radians
      // about 0.06 degrees. The last value is the phase as a number.
      aircraft[it->second]["states"][kept] = {
          std::round(s.latitudeDeg * 1e6) / 1e6, std::round(s.longitudeDeg * 1e6) / 1e6,
          std::round(s.altitudeFt), std::round(s.headingRad * 1000) / 1000, static_cast<int>(phase)};
    }
  }
  j["aircraft"] = aircraft;
  nlohmann::json phases = nlohmann::json::array();
  // The phase numbers in the states index this list, so it must follow the numeric order of the
  // enum, from 0 to 4.
  for (Phase phase : {Phase::kCruise, Phase::kApproach, Phase::kGround, Phase::kClimb, Phase::kParked}) {
    phases.push_back({PhaseName(phase), PhaseColour(phase)});
  }
  j["phases"] = phases;
  // In JSON an escaped slash means the same as a plain one, so the replacement below leaves the
  // parsed data unchanged.
  std::string json = j.dump();
  // Nothing in the data may close the script element.
  for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at))
    json.replace(at, 2, "<\\/");
  return WriteText(path, ReplayPage(json), error);
}

}  // namespace sim
