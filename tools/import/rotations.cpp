#include "tools/import/rotations.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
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

// The pool's days by the airport each stands at, each airport's in the order
// the days began, so that a flight looks only at the days where it leaves.
class DaysByAirport {
 public:
  const std::set<std::size_t>& At(const std::string& airport) { return byAirport_[airport]; }
  void Add(const std::string& airport, std::size_t day) { byAirport_[airport].insert(day); }
  void Move(std::size_t day, const std::string& from, const std::string& to) {
    byAirport_[from].erase(day);
    byAirport_[to].insert(day);
  }

 private:
  std::map<std::string, std::set<std::size_t>> byAirport_;
};

// The pool's aircraft not yet given a day: a new day takes the first of them
// based where its flight leaves, else the first of all (pool order).
class UnusedMembers {
 public:
  UnusedMembers(const TrafficInput& input, const std::vector<std::size_t>& members) : used_(members.size()) {
    for (std::size_t m = 0; m < members.size(); ++m)
      byHome_[input.aircraft[members[m]].homePort].push_back(m);
  }

  // The member taken (marked used), or nothing when every one has a day.
  std::optional<std::size_t> Take(const std::string& airport) {
    std::optional<std::size_t> pick;
    const auto home = byHome_.find(airport);
    if (home != byHome_.end()) pick = FirstUnused(home->second, &homeCursor_[airport]);
    if (!pick) pick = FirstUnusedOfAll();
    if (pick) used_[*pick] = true;
    return pick;
  }

 private:
  std::optional<std::size_t> FirstUnused(const std::vector<std::size_t>& members, std::size_t* cursor) const {
    while (*cursor < members.size() && used_[members[*cursor]]) ++*cursor;
    if (*cursor == members.size()) return std::nullopt;
    return members[*cursor];
  }
  std::optional<std::size_t> FirstUnusedOfAll() {
    while (firstOfAll_ < used_.size() && used_[firstOfAll_]) ++firstOfAll_;
    if (firstOfAll_ == used_.size()) return std::nullopt;
    return firstOfAll_;
  }

  std::vector<bool> used_;
  std::map<std::string, std::vector<std::size_t>> byHome_;  // members by home airport, in pool order
  std::map<std::string, std::size_t> homeCursor_;           // before it, every member of that list is used
  std::size_t firstOfAll_ = 0;                              // before it, every member is used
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
    DaysByAirport standing;
    UnusedMembers unused(input, members->second);
    for (std::size_t f : poolFlights) {
      const DayFlight& flight = day.flights[f];
      // The aircraft is back on the ground a turnaround before its first departure of the next day.
      auto fitsDay = [&](int64_t start) {
        return flight.arrive + options.turnaroundSeconds <= start + kDaySeconds;
      };
      // Of the days standing where the flight leaves, in the order they began (ties go to
      // the first): one that closes its circuit with this flight, else the longest waiting.
      AircraftDay* chosen = nullptr;
      std::size_t chosenIndex = 0;
      for (const std::size_t i : standing.At(flight.from)) {
        AircraftDay& d = days[i];
        if (d.ready > flight.depart || !fitsDay(d.legs.front().depart)) continue;
        if (!chosen) {
          chosen = &d;
          chosenIndex = i;
          continue;
        }
        const bool closes = d.legs.front().from == flight.to;
        const bool chosenCloses = chosen->legs.front().from == flight.to;
        if (closes != chosenCloses ? closes : d.waiting < chosen->waiting) {
          chosen = &d;
          chosenIndex = i;
        }
      }
      if (!chosen) {
        // A new day: refused, as before, when the flight itself does not fit one.
        const std::optional<std::size_t> pick =
            fitsDay(flight.depart) ? unused.Take(flight.from) : std::optional<std::size_t>();
        if (!pick) {
          result.unplaced.push_back(Unplaced{
              f, "pool-busy",
              "pool '" + pool + "' has " + std::to_string(members->second.size()) +
                  " aircraft, all busy or elsewhere at " + Clock(flight.depart) + " at " + flight.from});
          continue;
        }
        chosenIndex = days.size();
        days.push_back(AircraftDay{members->second[*pick], flight.from, flight.depart, flight.depart, {}});
        standing.Add(flight.from, chosenIndex);
        chosen = &days.back();
      }
      chosen->legs.push_back(RotationLeg{f, flight.from, flight.to, flight.depart, flight.arrive});
      standing.Move(chosenIndex, flight.from, flight.to);
      chosen->at = flight.to;
      chosen->ready = flight.arrive + options.turnaroundSeconds;
      chosen->waiting = flight.arrive;
    }
    for (AircraftDay& d : days) result.rotations.push_back(Rotation{d.aircraft, std::move(d.legs)});
  }
  return result;
}

}  // namespace fgimport
