/*
 * Groups the aircraft by pool and strings the day's flights into one chain of legs per aircraft.
 * PoolsOf runs first and settles which aircraft may fly at all; BuildRotations then treats each
 * pool on its own, taking its flights by departure time and giving each to an aircraft already
 * flying, or else to one not yet used. The choice is greedy: a placed flight is not moved later to
 * make room for another. Flights that find no aircraft are returned with a reason instead of being
 * dropped.
 */
#include "tools/import/rotations.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace fgimport {
namespace {

struct AircraftDay {
  std::size_t aircraft = 0;
  std::string at;       // where it stands
  int64_t ready = 0;    // when it may leave again
  int64_t waiting = 0;  // since when it stands there
  std::vector<RotationLeg> legs;
};

// The remainder keeps the sign of a negative time, so a day is added before the second one: -3600
// gives 23:00.
std::string Clock(int64_t seconds) {
  seconds = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
  return fmt::format("{:02}:{:02}", seconds / 3600, seconds / 60 % 60);
}

}  // namespace

std::map<std::string, std::vector<std::size_t>> PoolsOf(const TrafficInput& input, IssueLog* issues) {
  std::map<std::string, std::vector<std::size_t>> pools;
  std::map<std::string, SourceRef> seen;
  for (std::size_t i = 0; i < input.aircraft.size(); ++i) {
    const FgAircraft& aircraft = input.aircraft[i];
    if (aircraft.registration.empty()) {
      issues->Add("no-registration", aircraft.at,
                  "aircraft without a registration; left out of pool '" + aircraft.pool + "'");
      continue;
    }
    // Registrations are compared across all pools, and emplace keeps the first entry, so the
    // report can name where the registration was first given.
    auto [it, fresh] = seen.emplace(aircraft.registration, aircraft.at);
    if (!fresh) {
      issues->Add("duplicate-registration", aircraft.at,
                  "registration " + aircraft.registration + " was already given at " +
                      FormatSource(it->second) + "; this aircraft is left out of pool '" + aircraft.pool +
                      "'");
      continue;
    }
    // A pool gets its entry with its first accepted aircraft; one whose aircraft were all left out
    // is absent from the map.
    pools[aircraft.pool].push_back(i);
  }
  return pools;
}

RotationResult BuildRotations(const TrafficInput& input, const DaySelection& day,
                              const std::vector<std::size_t>& flights,
                              const std::map<std::string, std::vector<std::size_t>>& pools,
                              const RotationOptions& options) {
  RotationResult result;
  // Flights per pool, in departure order.
  std::map<std::string, std::vector<std::size_t>> byPool;
  for (std::size_t f : flights) byPool[day.flights[f].pool].push_back(f);

  for (auto& [pool, poolFlights] : byPool) {
    std::stable_sort(poolFlights.begin(), poolFlights.end(), [&](std::size_t a, std::size_t b) {
      return day.flights[a].depart < day.flights[b].depart;
    });
    auto members = pools.find(pool);
    if (members == pools.end() || members->second.empty()) {
      for (std::size_t f : poolFlights) {
        result.unplaced.push_back(Unplaced{f, "unknown-pool", "no aircraft belongs to pool '" + pool + "'"});
      }
      continue;
    }
    std::vector<AircraftDay> days;
    std::vector<bool> used(members->second.size(), false);
    for (std::size_t f : poolFlights) {
      const DayFlight& flight = day.flights[f];
      // The aircraft is back on the ground a turnaround before its first departure of the next day.
      auto fitsDay = [&](int64_t start) {
        // With a 30-minute turnaround, an aircraft whose day starts at 06:00 must arrive by 05:30
        // the next morning, or it could not repeat its day.
        return flight.arrive + options.turnaroundSeconds <= start + kDaySeconds;
      };
      AircraftDay* chosen = nullptr;
      for (AircraftDay& d : days) {
        // Every entry in days receives a leg as soon as it is made, so front() has a leg to
        // return.
        if (d.at != flight.from || d.ready > flight.depart || !fitsDay(d.legs.front().depart)) continue;
        if (!chosen) {
          chosen = &d;
          continue;
        }
        const bool closes = d.legs.front().from == flight.to;
        const bool chosenCloses = chosen->legs.front().from == flight.to;
        // Closing the circuit outranks waiting time. When both candidates close it or neither
        // does, the earlier arrival wins, and a tie keeps the aircraft that began its day first.
        if (closes != chosenCloses ? closes : d.waiting < chosen->waiting) chosen = &d;
      }
      if (!chosen) {
        // The pool size stands for "none found". The first unused aircraft is the fallback, and
        // the search stops at the first one based at the departure airport.
        std::size_t pick = used.size();
        for (std::size_t m = 0; m < used.size(); ++m) {
          if (used[m]) continue;
          if (pick == used.size()) pick = m;
          if (input.aircraft[members->second[m]].homePort == flight.from) {
            pick = m;
            break;
          }
        }
        if (pick == used.size() || !fitsDay(flight.depart)) {
          result.unplaced.push_back(Unplaced{f, "pool-busy",
                                             "pool '" + pool + "' has " + std::to_string(used.size()) +
                                                 " aircraft, all busy or elsewhere at " +
                                                 Clock(flight.depart) + " at " + flight.from});
          continue;
        }
        used[pick] = true;
        // The aircraft is taken to stand at the departure airport already, whatever its home port,
        // and no leg is added to bring it there.
        days.push_back(AircraftDay{members->second[pick], flight.from, flight.depart, flight.depart, {}});
        // Taken after push_back, which may move the elements and leave earlier pointers dangling.
        chosen = &days.back();
      }
      chosen->legs.push_back(RotationLeg{f, flight.from, flight.to, flight.depart, flight.arrive});
      chosen->at = flight.to;
      chosen->ready = flight.arrive + options.turnaroundSeconds;
      chosen->waiting = flight.arrive;
    }
    for (AircraftDay& d : days) result.rotations.push_back(Rotation{d.aircraft, std::move(d.legs)});
  }
  return result;
}

}  // namespace fgimport
