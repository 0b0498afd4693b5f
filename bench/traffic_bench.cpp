/*
 * Times the traffic manager's rebuild and per-frame update in this process, with a bare host
 * installed in place of a simulator. Loaded ties a world's host, services and manager together and
 * finds the cell of its hub, where every rebuild takes place. The rebuild measurement first checks
 * that its variants agree on the table, then times them in separate rounds and compares medians.
 * The frame measurement records the host calls of each update once, then times the update against
 * a replay of those calls. Clock setting, recording and state restoring stay outside the timed
 * bodies.
 */
#include "bench/traffic_bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "bench/bare_host.h"
#include "bench/child_process.h"
#include "bench/compact_calls.h"
#include "bench/quiet_output.h"
#include "bench/rebuild_variants.h"
#include "data/airport_index.h"
#include "host/host_services.h"
#include "plugin/grid_cell.h"
#include "plugin/traffic_manager.h"

using namespace wt;

namespace bench {
namespace {

constexpr int32_t kNoon = 12 * 3600;

using Clock = std::chrono::steady_clock;

// The body is a lambda that captures by reference, so what it changes stays changed after the
// timing. The steady clock cannot be set back, so a span is never negative.
template <typename Body>
double Seconds(Body body) {
  const auto start = Clock::now();
  body();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A manager that has loaded a world, with the bare host installed and the
// user's cell at the hub.
struct Loaded {
  explicit Loaded(const World& world) : name(world.name) {
    // The host's table goes in before the manager is built on these services.
    services.Install(host.Table(), 1);
    {
      const QuietStandardOutput quiet;
      manager = std::make_unique<TrafficManager>(services, world.root);
    }
    AirportRecord* hub = nullptr;
    if (FindAirport("YHUB", manager->airportIndex, manager->airportCount, &hub) != kAirportFound) {
      throw std::runtime_error(world.name + " has no hub YHUB");
    }
    // Degrees and minutes become seconds of arc. West longitudes are negative and are moved up by
    // a full turn of 1296000: -122.5 degrees is -441000, which becomes 855000.
    const double lat = (hub->latDegrees + hub->latMinutes / 60.0) * 3600.0;
    double lon = (hub->lonDegrees + hub->lonMinutes / 60.0) * 3600.0;
    if (lon < 0) lon += 1296000.0;
    CellOfPosition(GeoPosition{lat, lon, 0.0}, &row, &column);
    host.SetClock(kNoon);
  }
  ~Loaded() {
    // The manager destroys its objects through the host at its end.
    manager.reset();
  }
  int Placed() const {
    int placed = 0;
    for (const TrafficSlot& slot : manager->slots) placed += slot.hostBlock != nullptr ? 1 : 0;
    return placed;
  }

  std::string name;
  // Members are destroyed in reverse order, so if the constructor throws for a missing hub, the
  // manager still goes before the services and the host it works through.
  BareHost host;
  HostServices services;
  std::unique_ptr<TrafficManager> manager;
  uint16_t column = 0;
  uint16_t row = 0;
};

}  // namespace

void MeasureRebuild(const std::vector<World>& worlds, int rounds, std::vector<Result>& results) {
  // Long walks get fewer rounds, so that a world's walks take at most about this long.
  constexpr double kWalkBudgetSeconds = 40.0;
  constexpr int kWarmUps = 2;
  // One world with its samples in seconds. slots and placed hold the counts the plug-in's own
  // rebuild gave, which the other variants must reach.
  struct Case {
    const World* world;
    std::unique_ptr<Loaded> loaded;
    ResolvedRebuild resolved;
    std::size_t slots = 0;
    int placed = 0;
    int walkRounds = 1;
    std::vector<double> indexed, walk, floor;
  };
  // Every world is loaded first, and the rounds go through them all in turn.
  std::vector<Case> cases;
  for (const World& world : worlds) {
    Case c;
    c.world = &world;
    c.loaded = std::make_unique<Loaded>(world);
    TrafficManager& m = *c.loaded->manager;
    const uint16_t column = c.loaded->column, row = c.loaded->row;
    c.resolved = Resolve(m, column, row);
    // Each variant before the clock runs, and all three must leave the same table.
    for (int w = 0; w < kWarmUps; ++w) IndexedRebuild(m, column, row);
    c.slots = m.slots.size();
    c.placed = c.loaded->Placed();
    const double firstWalk = Seconds([&] { WalkRebuild(m, column, row); });
    // The comparison is by the number of slots and of placed objects, not slot by slot.
    if (m.slots.size() != c.slots || c.loaded->Placed() != c.placed) {
      throw std::runtime_error("the walks built another table in " + world.name);
    }
    for (int w = 0; w < kWarmUps; ++w) FloorRebuild(m, c.resolved);
    if (m.slots.size() != c.slots || c.loaded->Placed() != c.placed) {
      throw std::runtime_error("the floor built another table in " + world.name);
    }
    // The first walk sets the number of rounds: 8 s gives 40 / 8 = 5, and 100 s gives 0, raised to
    // 1. rounds must be at least 1, or the clamp's bounds would cross.
    c.walkRounds = std::clamp(static_cast<int>(kWalkBudgetSeconds / std::max(firstWalk, 1e-9)), 1, rounds);
    // The Loaded is held by pointer, so it keeps its address when the Case moves or the vector
    // grows.
    cases.push_back(std::move(c));
  }
  // The plug-in's rebuild and the floor take turns in every world, round
  // after round; the long walks, which would leave every cache cold for what
  // follows them, have rounds of their own.
  for (int r = 0; r < rounds; ++r) {
    for (Case& c : cases) {
      TrafficManager& m = *c.loaded->manager;
      c.indexed.push_back(Seconds([&] { IndexedRebuild(m, c.loaded->column, c.loaded->row); }));
      c.floor.push_back(Seconds([&] { FloorRebuild(m, c.resolved); }));
    }
  }
  for (int r = 0; r < rounds; ++r) {
    for (Case& c : cases) {
      // A world whose walks are slow drops out early while the others go on, so its sample count
      // is its own walkRounds.
      if (r >= c.walkRounds) continue;
      TrafficManager& m = *c.loaded->manager;
      c.walk.push_back(Seconds([&] { WalkRebuild(m, c.loaded->column, c.loaded->row); }));
      IndexedRebuild(m, c.loaded->column, c.loaded->row);  // as the walk found it, for the next round
    }
  }
  std::vector<double> indexedMedians;
  for (const Case& c : cases) {
    const double own = Median(c.indexed) * 1e3;
    indexedMedians.push_back(own);
    char name[128];
    std::snprintf(name, sizeof name, "rebuild %s bg, hub %s (%zu slots, %d placed)",
                  PlansText(c.world->background).c_str(), c.world->hubFirst ? "first" : "last", c.slots,
                  c.placed);
    results.push_back(Compared("rebuild", name, own, "ms", "linear walks, ms", Median(c.walk) * 1e3, NAN,
                               static_cast<int>(c.walk.size())));
    results.push_back(Compared("rebuild", std::string(name) + " vs floor", own, "ms", "touch-only floor, ms",
                               Median(c.floor) * 1e3, 3.0, rounds));
  }
  // With a single world there is no spread to report.
  if (indexedMedians.size() > 1) {
    const auto [low, high] = std::minmax_element(indexedMedians.begin(), indexedMedians.end());
    results.push_back(Compared("rebuild", "slowest rebuild of all worlds vs the fastest", *high, "ms",
                               "fastest, ms", *low, 1.5, rounds));
  }
}

namespace {

// Nearest rank on a sorted copy, so the caller's samples keep their order. For 250 samples and a
// share of 0.99, ceil(247.5) is 248, which is index 247.
double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return NAN;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1;
  return samples[std::min(at, samples.size() - 1)];
}

// The update in the frame of a rebuild, at rebuilds spread over the day
// from noon, against its calls replayed from the compact list.
void MeasureFramesAfterRebuilds(Loaded& loaded, int rebuilds, int rounds, std::vector<Result>& results) {
  TrafficManager& m = *loaded.manager;
  // Steps of 331 s from noon: k = 49 gives 43200 + 16219 = 59419, about 16:30. The remainder wraps
  // past midnight from k = 131 on.
  const auto clockOf = [](int k) { return (kNoon + k * 331) % 86400; };
  std::vector<std::vector<RecordedCall>> recorded(static_cast<std::size_t>(rebuilds));
  for (int k = 0; k < rebuilds; ++k) {
    loaded.host.SetClock(clockOf(k));
    IndexedRebuild(m, loaded.column, loaded.row);
    // Recording starts after the rebuild, so only the update's calls are kept, and stops before
    // anything is timed.
    loaded.host.Record(&recorded[static_cast<std::size_t>(k)]);
    m.UpdateSlots();
    loaded.host.Record(nullptr);
  }
  const CompactCalls calls = Compact(recorded);
  std::vector<double> update, replay;
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < rebuilds; ++k) {
      loaded.host.SetClock(clockOf(k));
      // The rebuild is repeated untimed before every sample, since the update being measured is
      // the first one after it.
      IndexedRebuild(m, loaded.column, loaded.row);
      update.push_back(Seconds([&] { m.UpdateSlots(); }) * 1e6);
      replay.push_back(Seconds([&] { ReplayCompact(calls, static_cast<std::size_t>(k), loaded.services); }) *
                       1e6);
    }
  }
  const int samples = static_cast<int>(update.size());
  results.push_back(Compared("frame", "update after a rebuild, median", Median(update), "us",
                             "compact replay, median, us", Median(replay), NAN, samples));
  results.push_back(Compared("frame", "update after a rebuild, p99", Percentile(update, 0.99), "us",
                             "compact replay, p99, us", Percentile(replay, 0.99), NAN, samples));
  // Taking the largest element needs at least one sample, so rebuilds and rounds must both be
  // above zero.
  results.push_back(Compared(
      "frame", "update after a rebuild, worst", *std::max_element(update.begin(), update.end()), "us",
      "compact replay, worst, us", *std::max_element(replay.begin(), replay.end()), NAN, samples));
}

}  // namespace

void MeasureFrame(const World& world, int frames, int rounds, std::vector<Result>& results) {
  Loaded loaded(world);
  TrafficManager& m = *loaded.manager;
  IndexedRebuild(m, loaded.column, loaded.row);
  // The state just after the rebuild. The recording run and each timed round move the slots on, so
  // every round starts again from these copies and meets the frames that were recorded.
  const std::vector<TrafficSlot> slots = m.slots;
  const std::vector<GroundSequence> sequences = m.groundSequences;
  const auto restore = [&] {
    m.slots = slots;
    m.groundSequences = sequences;
  };
  // The calls of every frame, as the update makes them, held compactly.
  std::vector<std::vector<RecordedCall>> recorded(static_cast<std::size_t>(frames));
  std::size_t callCount = 0;
  for (int k = 0; k < frames; ++k) {
    loaded.host.SetClock(kNoon + k);
    loaded.host.Record(&recorded[static_cast<std::size_t>(k)]);
    m.UpdateSlots();
    loaded.host.Record(nullptr);
    callCount += recorded[static_cast<std::size_t>(k)].size();
  }
  const CompactCalls calls = Compact(recorded);
  // Swapping with an empty vector frees the memory at once, where clear() would keep the outer
  // vector's capacity.
  std::vector<std::vector<RecordedCall>>().swap(recorded);
  std::vector<double> update, replay;
  for (int r = 0; r < rounds; ++r) {
    restore();
    double total = 0;
    for (int k = 0; k < frames; ++k) {
      loaded.host.SetClock(kNoon + k);
      total += Seconds([&] { m.UpdateSlots(); });
    }
    // One sample is the mean over a round's frames, so a single slow frame is averaged out here;
    // the measurement after rebuilds keeps each update as its own sample.
    update.push_back(total / frames);
    total = 0;
    for (int k = 0; k < frames; ++k) {
      loaded.host.SetClock(kNoon + k);
      total += Seconds([&] { ReplayCompact(calls, static_cast<std::size_t>(k), loaded.services); });
    }
    replay.push_back(total / frames);
  }
  char name[128];
  std::snprintf(name, sizeof name, "per-frame update, %d placed of %zu slots, %zu calls a frame",
                loaded.Placed(), m.slots.size(), callCount / static_cast<std::size_t>(frames));
  results.push_back(Compared("frame", name, Median(update) * 1e6, "us", "compact call replay, us",
                             Median(replay) * 1e6, 1.2, rounds));
  // This comes last because it rebuilds the table at other times of day, while the figures above
  // describe the table from noon.
  MeasureFramesAfterRebuilds(loaded, 50, rounds, results);
}

}  // namespace bench
