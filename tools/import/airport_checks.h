#pragma once

// What of an airport's ground the importer cannot use, left out before
// anything is built on it, each with its file and line:
//  - a runway shorter than kMinRunwayFeet ("apt-short-runway");
//  - a runway end, stand or taxi node of the airport file, or a parking or
//    node of a ground network, farther than kMaxGroundReachNm from the
//    airport's reference point ("apt-far-ground", "groundnet-far");
//  - a ground network none of whose parkings is within that reach: another
//    airport's, so none of it is used ("groundnet-elsewhere").
// Two points within the reach lie at most twice it apart, which is the
// longest taxi path segment the compiler takes (10 nm): what is kept never
// makes the compiler refuse the import's schedule.

#include <string>

#include "tools/import/apt_dat.h"
#include "tools/import/ground_net.h"
#include "tools/import/import_issues.h"

namespace fgimport {

// Shorter than any runway an airliner or light aircraft of the traffic uses;
// the runway of the report that ended an import with a crash was 1 ft long.
inline constexpr double kMinRunwayFeet = 300;
// The largest airports stretch about 3 nm from their middle.
inline constexpr double kMaxGroundReachNm = 5;

void LeaveOutUnusableGround(AptAirport* airport, IssueLog* issues);

// The parts of a ground network out of reach of the airport's reference point.
void LeaveOutFarGround(GroundNet* net, const std::string& icao, double latitudeDeg, double longitudeDeg,
                       IssueLog* issues);

}  // namespace fgimport
