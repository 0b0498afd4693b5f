/*
 * Walks the imported taxi paths on several threads, then sums up the results for each airport on
 * the calling thread. The workers write only the walks, so the totals and the issue log need no
 * lock, and misfits are logged in path order whatever the thread count. A path's index ties
 * together its walk and its stand name. Arrivals are judged by their distance from the stand,
 * departures by their distance from the centre line where the roll starts.
 */
#include "tools/import/path_walks.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "tools/bgl/workers.h"
#include "tools/walk/data_set_walk.h"
#include "tools/walk/model_path.h"

namespace fgimport {
namespace {

constexpr double kStandMissLimitMetres = 1.0;
constexpr double kRollOffCentreLimitMetres = 3.0;

// Every code other than these two is counted as a departure.
bool IsArrival(char code) { return code == 'A' || code == 'a'; }

double Median(std::vector<double> values) {
  // An airport with departures only has no stand misses and gets 0 here. For an even count the
  // upper middle value is taken: 1, 2, 3, 4 gives 3.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every path's walk, on as many threads as the process may use but no more
// than one for each pathsPerThread paths, each with a walk host of its own;
// the walks come back in the paths' order.
std::vector<walk::PathWalk> WalkEveryPath(const std::vector<schedule::Path>& paths,
                                          std::size_t pathsPerThread) {
  std::vector<walk::PathWalk> walks(paths.size());
  // A pathsPerThread of 0 would otherwise divide by zero below. The division rounds up: at 64
  // paths a thread, 64 paths ask for one worker and 65 for two.
  const std::size_t per = std::max<std::size_t>(pathsPerThread, 1);
  const unsigned workers = schedule::WorkerCount(0, (paths.size() + per - 1) / per);
  schedule::RunWorkers(workers, [&](unsigned worker) {
    const schedule::WorkRange range = schedule::RangeOfWorker(paths.size(), workers, worker);
    // Spares a worker without paths the making of a walk host.
    if (range.first == range.last) return;
    walk::WalkHost host;
    // The vector already has its full size, so workers fill separate slots and nothing is moved
    // under them.
    for (std::size_t i = range.first; i < range.last; ++i) walks[i] = walk::WalkModelPath(host, paths[i]);
  });
  return walks;
}

}  // namespace

std::vector<AirportWalk> WalkImportedPaths(const schedule::Schedule& schedule,
                                           const std::vector<std::string>& stands, IssueLog* issues,
                                           std::size_t pathsPerThread) {
  // Keyed by ICAO code, which also puts the returned airports in code order.
  std::map<std::string, AirportWalk> byAirport;
  std::map<std::string, std::vector<double>> standMisses;
  const std::vector<walk::PathWalk> walks = WalkEveryPath(schedule.paths, pathsPerThread);
  for (std::size_t i = 0; i < schedule.paths.size(); ++i) {
    const schedule::Path& path = schedule.paths[i];
    AirportWalk& a = byAirport[path.icao];
    a.icao = path.icao;
    const walk::PathWalk& w = walks[i];
    const double jump = walk::Metres(walk::WorstJumpFt(w));
    a.worstJumpMetres = std::max(a.worstJumpMetres, jump);
    a.jumpsOver30m += jump > 30 ? 1 : 0;
    // A list of stands shorter than the paths costs only the name in the message.
    const std::string stand = i < stands.size() ? stands[i] : std::string("?");
    const SourceRef at{"the importer's data for " + path.icao, 0};
    if (IsArrival(path.code)) {
      ++a.arrivals;
      const double miss = walk::Metres(walk::StandMissFt(w));
      standMisses[path.icao].push_back(miss);
      a.worstStandMissMetres = std::max(a.worstStandMissMetres, miss);
      // A walk that never ended is a misfit even if it stopped within the limit. A miss of exactly
      // the limit still passes.
      if (!walk::Ended(w) || miss > kStandMissLimitMetres) {
        ++a.misfits;
        issues->Add(
            "walk-misfit", at,
            fmt::format("{} stand {}: the plug-in's walk of its arrival path stops {:.1f} m from the stand",
                        path.icao, stand, miss));
      }
    } else {
      ++a.departures;
      const double off = walk::Metres(walk::RollOffCentreFt(w));
      a.worstRollOffCentreMetres = std::max(a.worstRollOffCentreMetres, off);
      a.worstLiftOffPastEndMetres =
          std::max(a.worstLiftOffPastEndMetres, walk::Metres(walk::LiftOffPastEndFt(w)));
      if (!walk::Ended(w) || off > kRollOffCentreLimitMetres) {
        ++a.misfits;
        issues->Add(
            "walk-misfit", at,
            fmt::format("{} stand {}: the plug-in's walk of its departure path starts the take-off roll "
                        "{:.1f} m off the centre line",
                        path.icao, stand, off));
      }
    }
  }
  std::vector<AirportWalk> out;
  for (auto& [icao, a] : byAirport) {
    a.medianStandMissMetres = Median(standMisses[icao]);
    out.push_back(a);
  }
  return out;
}

}  // namespace fgimport
