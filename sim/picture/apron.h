#pragma once

// The apron view: the airport with the most aircraft on the ground at one
// moment of the run, framed to the ground traffic around it then (its stands
// and taxiways: about 1 to 3 nm across at a hub).

#include <string>
#include <vector>

#include "sim/picture/phase.h"
#include "sim/picture/run_record.h"

namespace sim {

struct Apron {
  std::string icao;  // empty: no aircraft stood on the ground near an airport during the run
  double latitudeDeg = 0, longitudeDeg = 0;  // the middle of that moment's ground traffic
  double halfNm = 1.0;                       // half the width of the view
  int frame = 0;                             // the busiest moment
  int aircraft = 0;                          // on the ground within kApronRadiusNm of the airport then
};

// Aircraft on the ground this close to an airport's reference point stand on its apron.
inline constexpr double kApronRadiusNm = 3.0;

// The busiest apron of the run, looked at once a minute; without ground traffic, an apron view
// of the given place (the close-up's) with no airport named.
Apron ChooseApron(const RunRecord& run, const std::vector<MapAirport>& airports, double latitudeDeg,
                  double longitudeDeg);

// The view's title, the same in both pictures: which airport, why, and how wide.
std::string ApronTitle(const Apron& apron, const RunRecord& run, const std::string& closeUpIcao);

}  // namespace sim
