// Takes both data files the whole way through the plug-in: the readers, the
// airport index and the lookups, a rebuild in a cell the data names, and a
// simulated day of frames over the simulated host in large steps (expansion,
// placement, the per-frame update, arrivals and departures). It aborts on any
// fault the host sees (a reference that names no live object, a value that is
// not finite, an object left alive at unload), and when the host's live
// objects differ from the slots holding one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/byte_cursor.h"
#include "data/file_format.h"
#include "data/taxi_file.h"
#include "data/traffic_sections.h"
#include "fuzz/whole_path_input.h"
#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"

using namespace wt;

namespace {

// A run of a day, or this many frames when the steps are short.
constexpr double kDaySeconds = 86400.0;
constexpr int kMaxFrames = 1200;
// A folder that holds no data files: the manager starts empty and is filled from the input.
constexpr const char* kNoDataFolder = "/nonexistent/wendrel-fuzz";

[[noreturn]] void Fail(const char* what, const sim::SimHost& host) {
  std::fprintf(stderr, "whole_path_fuzz: %s\n", what);
  for (const sim::Fault& fault : host.Faults()) {
    std::fprintf(stderr, "  frame %d: %s: %s\n", fault.frame, fault.what.c_str(), fault.detail.c_str());
  }
  std::abort();
}

// The centre of the cell, in degrees, for a cell of the grid (others are taken to its edge).
sim::UserAircraft UserIn(const CellSchedule* cell, const fuzz::WholePathInput& in) {
  sim::UserAircraft user;
  const double column = cell != nullptr ? std::min<double>(cell->cellColumn, kGridColumns - 1) : 200;
  const double row = cell != nullptr ? std::min<double>(cell->cellRow, kGridRows - 1) : 60;
  user.longitudeDeg = -180.0 + (column + 0.5) * 360.0 / kGridColumns;
  user.latitudeDeg = 90.0 - (row + 0.5) * 180.0 / kGridRows;
  user.altitudeFt = 1500.0;
  user.speedKnots = in.speedKnots;
  user.headingDeg = in.headingDeg;
  return user;
}

int SlotsWithObject(const TrafficManager& manager) {
  int count = 0;
  for (const TrafficSlot& slot : manager.slots) count += slot.hostBlock != nullptr ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::WholePathInput in = fuzz::DecodeWholePathInput(data, size);
  HostServices services;
  auto manager = std::make_unique<TrafficManager>(services, kNoDataFolder);
  ReadTrafficData(ByteCursor(in.traffic.data(), in.traffic.size()), *manager, nullptr);
  manager->BuildAirportIndex();
  ReadTaxiData(ByteCursor(in.taxi.data(), in.taxi.size()), *manager, nullptr, nullptr);
  manager->BuildLookups();

  sim::SimConfig config;
  const std::size_t cells = manager->cellSchedules.size();
  config.user = UserIn(cells > 0 ? &manager->cellSchedules[in.cellPick % cells] : nullptr, in);
  config.startSecondsOfDay = static_cast<int32_t>(in.startSeconds);
  config.failCreateRate = in.failCreateRate;
  config.seed = in.cellPick;
  config.printFaults = false;
  sim::SimHost host(config);
  services.Install(host.Table(), host.ReferenceNumber());

  double run = 0.0;
  for (int frame = 1; frame <= kMaxFrames && run < kDaySeconds; ++frame) {
    if (frame > 1) {
      const double step = in.steps[(frame - 2) % 4];
      host.Advance(step);
      run += step;
    }
    host.BeginFrame(frame);
    manager->FrameTick();
    if (!host.Faults().empty()) Fail("the host saw a fault", host);
    if (host.LiveCount() != SlotsWithObject(*manager))
      Fail("live objects differ from slots holding one", host);
  }
  manager.reset();
  host.CheckUnload();
  if (!host.Faults().empty()) Fail("the host saw a fault at unload", host);
  return 0;
}
