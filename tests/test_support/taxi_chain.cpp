/*
 * Walks the legs from a start point, turning each into a node placed at the leg's far end.
 */
#include "test_support/taxi_chain.h"

#include <cmath>

#include "host/host_types.h"
#include "sim/host/sphere.h"

namespace test_support {

std::vector<bgl::TaxiNode> Chain(double lat, double lon,
                                 const std::vector<std::tuple<uint16_t, double, double>>& legs) {
  std::vector<bgl::TaxiNode> nodes;
  wt::GeoPosition at{lat, lon, 0.0};
  for (const auto& [kind, heading, length] : legs) {
    // Heading 0 gives the offset (0, 0, length). Overwriting at makes the next leg start here.
    at = sim::OffsetPosition(at, {length * std::sin(heading), 0.0, length * std::cos(heading)});
    nodes.push_back({kind, 0, heading, length, at.latitude, at.longitude});
  }
  return nodes;
}

}  // namespace test_support
