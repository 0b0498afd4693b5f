/*
 * Picks the airport and sampled moment with the most aircraft on the ground, and frames a view
 * around them. ChooseApron steps through the run; at each sample OnTheGround assigns grounded
 * aircraft to their nearest airport through AirportFinder, and the highest count is kept. The
 * winning frame is then gathered a second time for the extent of its traffic, which gives the
 * centre and half width. ApronTitle puts the result into words and takes an empty icao to mean
 * that no apron was found.
 */
#include "sim/picture/apron.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "sim/picture/map_view.h"
#include "sim/picture/svg_text.h"
#include "sim/picture/track_state.h"

namespace sim {
namespace {

constexpr double kSampleSeconds = 60.0;
// The view's half width: the ground traffic's extent and a margin for its labels, at least enough to
// show a small field's taxiways, at most the apron radius (a view of 3 nm across).
constexpr double kMarginNm = 0.12;
constexpr double kLeastHalfNm = 0.3;
constexpr double kMostHalfNm = 1.5;
constexpr double kDegrees = 3.141592653589793 / 180.0;

// Airports sorted by latitude, so that those near a point are a short range.
class AirportFinder {
 public:
  // Keeps a reference, so the vector must outlive the finder and stay unchanged. Only indices are
  // sorted, so what Near returns is an index into the caller's own order.
  explicit AirportFinder(const std::vector<MapAirport>& airports) : airports_(airports) {
    for (std::size_t i = 0; i < airports.size(); ++i) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return airports[a].latitudeDeg < airports[b].latitudeDeg;
    });
  }
  // The nearest airport within kApronRadiusNm, or -1.
  int Near(double lat, double lon) const {
    // An airport outside this latitude band is beyond the radius by latitude alone. Longitude is
    // left to DistanceNm.
    const double reach = kApronRadiusNm / kNmPerDegree;
    auto from = std::lower_bound(order_.begin(), order_.end(), lat - reach,
                                 [&](std::size_t i, double l) { return airports_[i].latitudeDeg < l; });
    int best = -1;
    // Starting at the radius with a strict comparison leaves out an airport exactly that far away.
    double bestNm = kApronRadiusNm;
    for (auto it = from; it != order_.end() && airports_[*it].latitudeDeg <= lat + reach; ++it) {
      const double d = DistanceNm(lat, lon, airports_[*it].latitudeDeg, airports_[*it].longitudeDeg);
      if (d < bestNm) {
        bestNm = d;
        best = static_cast<int>(*it);
      }
    }
    return best;
  }

 private:
  const std::vector<MapAirport>& airports_;
  std::vector<std::size_t> order_;
};

// A grounded aircraft and the index of the airport it counts for.
struct Standing {
  int airport;
  double lat, lon;
};

// Leaves out tracks without a state at this frame, those in another phase and those with no
// airport near.
std::vector<Standing> OnTheGround(const RunRecord& run, const AirportFinder& finder, int frame) {
  std::vector<Standing> out;
  for (const AircraftTrack& track : run.aircraft) {
    const auto s = StateAt(track, frame);
    if (!s || s->phase != Phase::kGround) continue;
    const int airport = finder.Near(s->latitudeDeg, s->longitudeDeg);
    if (airport >= 0) out.push_back(Standing{airport, s->latitudeDeg, s->longitudeDeg});
  }
  return out;
}

}  // namespace

Apron ChooseApron(const RunRecord& run, const std::vector<MapAirport>& airports, double latitudeDeg,
                  double longitudeDeg) {
  const AirportFinder finder(airports);
  // Frames between samples: a step of 0.5 s gives 120. A step of 150 s would round to 0 and the
  // loop would never advance, hence the minimum of 1.
  const int every = std::max(1, static_cast<int>(std::lround(kSampleSeconds / run.stepSeconds)));
  int bestCount = 0, bestAirport = -1, bestFrame = 0;
  for (int frame = 0; frame < run.frames; frame += every) {
    std::map<int, int> counts;
    for (const Standing& s : OnTheGround(run, finder, frame)) ++counts[s.airport];
    for (const auto& [airport, count] : counts) {
      // With equal counts the earliest sample wins, and within one sample the lowest airport
      // index, as the map is ordered by it.
      if (count > bestCount) {
        bestCount = count;
        bestAirport = airport;
        bestFrame = frame;
      }
    }
  }
  Apron apron;
  apron.latitudeDeg = latitudeDeg;
  apron.longitudeDeg = longitudeDeg;
  // Without ground traffic the given place is kept, with the default half width and an empty icao.
  if (bestAirport < 0) return apron;
  const MapAirport& airport = airports[static_cast<std::size_t>(bestAirport)];
  apron.icao = airport.icao;
  apron.frame = bestFrame;
  apron.aircraft = bestCount;
  // The box of that moment's ground traffic, in nautical miles east and north of the airport.
  const double cosLat = std::cos(airport.latitudeDeg * kDegrees);
  // Reversed limits, so the first aircraft sets all four. At least one follows, because the same
  // frame gave a count above zero.
  double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
  for (const Standing& s : OnTheGround(run, finder, bestFrame)) {
    if (s.airport != bestAirport) continue;
    // The remainder takes the short way round the 180 degree meridian: 179.99 against -179.99
    // gives -0.02, not 359.98.
    const double x = std::remainder(s.lon - airport.longitudeDeg, 360.0) * cosLat * kNmPerDegree;
    const double y = (s.lat - airport.latitudeDeg) * kNmPerDegree;
    west = std::min(west, x), east = std::max(east, x), south = std::min(south, y),
    north = std::max(north, y);
  }
  // The longer side decides: traffic 1.2 nm by 0.4 nm gives 0.6 + 0.12 = 0.72. A single aircraft
  // gives 0.12, raised to 0.3.
  apron.halfNm = std::clamp(std::max(east - west, north - south) / 2 + kMarginNm, kLeastHalfNm, kMostHalfNm);
  apron.latitudeDeg = airport.latitudeDeg + (north + south) / 2 / kNmPerDegree;
  // Undoes the projection above, so the division by cosLat has to match it.
  apron.longitudeDeg = airport.longitudeDeg + (west + east) / 2 / kNmPerDegree / cosLat;
  return apron;
}

std::string ApronTitle(const Apron& apron, const RunRecord& run, const std::string& closeUpIcao) {
  std::ostringstream across;
  // Two significant digits, not two decimals: a half width of 0.72 prints as 1.4.
  across.precision(2);
  across << apron.halfNm * 2;
  if (apron.icao.empty()) {
    return "Apron view of " + (closeUpIcao.empty() ? std::string("the user's place") : closeUpIcao) +
           " (no aircraft on the ground in the run), " + across.str() + " nm across";
  }
  return "Apron of " + apron.icao + " (busiest on the ground: " + std::to_string(apron.aircraft) +
         " aircraft at " + ClockText(run.ClockAt(apron.frame), false) + "), " + across.str() + " nm across";
}

}  // namespace sim
