#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"

namespace test_support {

// Taxi nodes laid end to end from (lat, lon) (arc-seconds): each leg is
// (kind, heading in radians, length in feet), and each node's end point
// follows from its heading and length on the simulated host's sphere.
std::vector<bgl::TaxiNode> Chain(double lat, double lon,
                                 const std::vector<std::tuple<uint16_t, double, double>>& legs);

}  // namespace test_support
