// The per-frame update over a large synthetic slot table: aircraft spread
// over every phase of their windows (cruise, approach, taxi-in, standing,
// departure, climb-out, outbound), each with a host object and a taxi path at
// its airport. The host is a bare table whose entries do next to nothing, so
// the figures are the plug-in's own work per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/icao_code.h"
#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "plugin/traffic_manager.h"

using namespace wt;

namespace {

constexpr uint32_t kHour = 3600;

// The bare host: a clock, object blocks, and entries that answer without work.
struct BareHost {
  // Seconds since midnight. It is static because the host entries are plain function pointers and
  // carry no object to read it from.
  static inline int32_t clock = 0;
  // Owns the blocks that Create hands out as raw pointers. Growth of the vector moves the owners,
  // not the blocks, and the destroy entry frees nothing, so a pointer stays valid while the vector
  // holds its block.
  static inline std::vector<std::unique_ptr<unsigned char[]>> blocks;

  static void* Create(const char*, int32_t) {
    blocks.push_back(std::make_unique<unsigned char[]>(20));
    return blocks.back().get();
  }
  static void Ignore(ObjectRef) {}
  static void IgnoreBlock(void*) {}
  // Answers with the same point whatever SetPosition was given, so an object never moves as far as
  // the host reports.
  static void GetPosition(ObjectRef, GeoPosition* p) { *p = {180000.0, 36000.0, 500.0}; }
  static void SetPosition(ObjectRef, const GeoPosition*) {}
  static void SetOrientation(ObjectRef, const Orientation*) {}
  static void SetSpeed(ObjectRef, const float*) {}
  static void Part(ObjectRef, const char*) {}
  static void Names(ObjectRef, const char*, const char*) {}
  // Divides by fixed numbers in place of real geodesy, which keeps the call cheap: 202 north adds
  // 2 to the latitude. The altitude passes through unchanged.
  static GeoPosition Offset(const GeoPosition* start, const OffsetVector* v) {
    return {start->latitude + v->north / 101.0, start->longitude + v->east / 65.0, start->altitude};
  }
  static Orientation Between(const GeoPosition*, const GeoPosition*) { return {0.01, 1.0, 0.0}; }
  // Splits the clock into hours, minutes and seconds: 36615 gives 10, 10 and 15.
  static HostClock TimeOfDay() { return {clock / 3600, clock / 60 % 60, clock % 60, 0}; }

  static std::vector<HostEntry> Table() {
    std::vector<HostEntry> table(kHostEntryCount, nullptr);
    // The cast to HostEntry would accept any function, so each call below first casts to the
    // entry's own function type, where a wrong signature fails to compile. Entries not set here
    // stay null.
    auto set = [&table](std::size_t index, auto fn) { table[index] = reinterpret_cast<HostEntry>(fn); };
    set(host_entry::kCreateObject, static_cast<HostCreateObjectFn>(&Create));
    set(host_entry::kDestroyObject, static_cast<HostDestroyObjectFn>(&IgnoreBlock));
    set(host_entry::kGetPosition, static_cast<HostGetPositionFn>(&GetPosition));
    set(host_entry::kSetPosition, static_cast<HostSetPositionFn>(&SetPosition));
    set(host_entry::kSetOrientation, static_cast<HostSetOrientationFn>(&SetOrientation));
    set(host_entry::kSetSpeed, static_cast<HostSetSpeedFn>(&SetSpeed));
    set(host_entry::kShowPart, static_cast<HostPartFn>(&Part));
    set(host_entry::kHidePart, static_cast<HostPartFn>(&Part));
    set(host_entry::kSetObjectNames, static_cast<HostSetObjectNamesFn>(&Names));
    set(host_entry::kActivateObject, static_cast<HostActivateObjectFn>(&Ignore));
    set(host_entry::kOffsetPosition, static_cast<HostOffsetPositionFn>(&Offset));
    set(host_entry::kOrientationBetween, static_cast<HostOrientationBetweenFn>(&Between));
    set(host_entry::kGetTimeOfDay, static_cast<HostGetTimeOfDayFn>(&TimeOfDay));
    return table;
  }
};

// The nodes live in the manager's storage and the path only points at them, so that storage must
// outlast the path.
const TaxiNode* AddNodes(RecordStorage& storage, double heading, int count) {
  TaxiNode* nodes = storage.Allocate<TaxiNode>(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TaxiNode& node = nodes[i];
    // The test for the last node comes first: with 8 nodes, 1 and 4 get 22, while 7, which also
    // leaves remainder 1, gets 30.
    node.kind = static_cast<uint16_t>(i == count - 1 ? 30 : (i % 3 == 1 ? 22 : 0));
    node.extraCode = 0;
    node.heading = heading + 0.3 * i;
    node.length = 400.0 + 50.0 * i;
    node.latitude = 180000.0 + 3.0 * i;
    node.longitude = 36000.0 + 4.0 * i;
  }
  return nodes;
}

void AddPath(TrafficManager& manager, char code, uint16_t flight) {
  TaxiPath path{};
  // Copies the four letters alone, without a terminator.
  std::memcpy(path.icao, "AAAA", 4);
  path.pathCode = code;
  path.flightNumber = flight;
  path.latitude = 180000.0;
  path.longitude = 36000.0;
  path.nodes = AddNodes(manager.storage, 1.2, 8);
  path.nodeCount = 8;
  manager.taxiPaths.insert(manager.taxiPaths.begin(), path);
}

void AddAirport(TrafficManager& manager, const char* icao, int32_t latDeg, int32_t lonDeg) {
  AirportRecord airport{};
  airport.latDegrees = latDeg;
  airport.lonDegrees = lonDeg;
  airport.elevation = 100;
  CopyIcaoField(airport.icao, icao);
  manager.airports.insert(manager.airports.begin(), airport);
}

// Sets up one manager and its slots outside the timed loop, so only UpdateSlots and the clock step
// are measured. The order matters: airports go in before BuildAirportIndex and taxi paths before
// BuildLookups, so that both cover all the records.
void BM_UpdateSlots(benchmark::State& state) {
  const std::vector<HostEntry> table = BareHost::Table();
  HostServices services;
  services.Install(table.data(), 1);
  TrafficManager manager(services);
  AddAirport(manager, "AAAA", 50, 10);
  AddAirport(manager, "BBBB", 50, 11);
  manager.BuildAirportIndex();
  // Slots take flight numbers 0 to 15 in turn, so each one has a path under both codes, and large
  // tables share these 32 paths.
  for (uint16_t flight = 0; flight < 16; ++flight) {
    AddPath(manager, 'A', flight);
    AddPath(manager, 'D', flight);
  }
  manager.BuildLookups();

  const auto count = static_cast<int>(state.range(0));
  manager.slots.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TrafficSlot& slot = manager.slots[static_cast<size_t>(i)];
    // Runs from 0 to 3585 seconds and repeats after 240 slots. Arrivals thus fall from 10:10:00 to
    // 11:09:45 and departures from 11:00:00 to 11:59:45, always 50 minutes after the slot's own
    // arrival.
    const uint32_t shift = static_cast<uint32_t>(i % 240) * 15;  // arrivals over an hour
    slot.periodHours = 24;
    // The window of 10:00 to 15:00 encloses every time the frame loop sets, so no slot's window
    // ends during the run.
    slot.windowStart = 10 * kHour;
    slot.windowEnd = 15 * kHour;
    slot.arriveTime = 10 * kHour + 600 + shift;
    slot.nextDepartTime = 11 * kHour + shift;
    slot.flightNumber = static_cast<uint16_t>(i % 16);
    std::strcpy(slot.tailNumber, "N1");
    std::strcpy(slot.modelName, "Bench Jet");
    CopyIcaoField(slot.departIcao, "BBBB");
    CopyIcaoField(slot.arriveIcao, "AAAA");
    CopyIcaoField(slot.nextArriveIcao, "BBBB");
    slot.cruiseSpeed = 700.0f;
    // Arc seconds: 50 degrees of latitude, and 10 degrees of longitude plus one full turn of
    // 1296000.
    slot.position = {180000.0, 1296000.0 + 36000.0, 30000.0};
    CreateAircraftObject(slot, services);
  }
  // Done once the table has its final size and before the first update, the same place it has in a
  // rebuild.
  manager.ResetGroundSequences();

  // Frames one second apart through the window, restarting after three hours.
  uint32_t frame = 0;
  for (auto _ : state) {
    // Frame 10799 is 12:59:59 and frame 10800 is 10:00:00 again.
    BareHost::clock = static_cast<int32_t>(10 * kHour + (frame++ % (3 * kHour)));
    manager.UpdateSlots();
    // Makes the compiler treat the slots' memory as read here, so that it cannot drop the update's
    // stores.
    benchmark::ClobberMemory();
  }
  // Counts slots, not frames, so the rates for 100 and 2000 slots can be compared directly.
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_UpdateSlots)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
