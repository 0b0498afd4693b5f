#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "sim/host/sim_host.h"

using namespace wt;

namespace sim_test {

// A simulated host with its table installed into a HostServices, as the plug-in holds it.
struct Rig {
  explicit Rig(sim::SimConfig config = Quiet()) : host(std::move(config)) {
    services.Install(host.Table(), host.ReferenceNumber());
  }
  static sim::SimConfig Quiet() {
    sim::SimConfig config;
    config.printFaults = false;
    return config;
  }
  sim::SimHost host;
  HostServices services;
};

inline std::vector<nlohmann::json> ReadTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace sim_test
