#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/host_services.h"
#include "sim/host/sim_host.h"

namespace test_support {

// The host the suites run the plug-in's code against: a simulated host whose
// table is installed into a HostServices, as the plug-in holds it. Faults are
// kept, not printed.
struct StubHost {
  explicit StubHost(sim::SimConfig config = Quiet()) : host(std::move(config)) {
    services.Install(host.Table(), host.ReferenceNumber());
  }
  static sim::SimConfig Quiet() {
    sim::SimConfig config;
    config.printFaults = false;
    return config;
  }
  sim::SimHost host;
  wt::HostServices services;
};

// Every line of a JSON Lines trace file, parsed.
inline std::vector<nlohmann::json> ReadTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace test_support
