/*
 * Writes the fixture airport file and the hub's ground network to a scratch folder, reads both
 * back through the importer, and builds an airport's ground on request. Reading and building share
 * one issue log.
 */
#pragma once

// The fixture airports' grounds, built as the importer builds them.

#include <fstream>
#include <optional>
#include <string>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/ground_net.h"

namespace import_fixtures {

struct FixtureAirports {
  fgimport::AptData apt;
  std::optional<fgimport::GroundNet> hubNet;
  fgimport::IssueLog issues;

  FixtureAirports() {
    const std::string dir = ScratchDir("ground");
    std::ofstream(dir + "/apt.dat") << AptDatText();
    std::ofstream(dir + "/parking.xml") << HubGroundNetText();
    apt = fgimport::ReadAptDat(dir + "/apt.dat", nullptr, &issues);
    hubNet = fgimport::ReadGroundNet(dir + "/parking.xml", &issues);
  }

  // The reference points into apt, so it is valid only while this fixture lives.
  const fgimport::AptAirport& Airport(const std::string& icao) const {
    for (const fgimport::AptAirport& a : apt.airports) {
      if (a.icao == icao) return a;
    }
    throw std::runtime_error("no fixture airport " + icao);
  }

  // Only the hub has a network to pass on; other airports, or the hub with withNetwork false, are
  // built from the airport file alone.
  fgimport::AirportGround Ground(const std::string& icao, bool withNetwork = true,
                                 const std::string& runway = "") {
    const fgimport::GroundNet* net = withNetwork && icao == kHub ? &*hubNet : nullptr;
    return *fgimport::BuildAirportGround(Airport(icao), net, runway, &issues);
  }
};

}  // namespace import_fixtures
