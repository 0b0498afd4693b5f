/*
 * Gives each visit to an airport a stand, and counts how many aircraft are there at once. Visits
 * are taken in a fixed order; for each one StandFits rules stands out, VisitsOverlap rejects those
 * already held at that time, and Score ranks the rest. If nothing remains, a stand is added to the
 * caller's ground, where later visits may use it too. All times are compared on a clock that wraps
 * at midnight.
 */
#include "tools/import/stand_assignment.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "tools/import/day_flights.h"

namespace fgimport {
namespace {

int64_t Mod(int64_t t) { return ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; }

bool HasWord(const std::string& list, const std::string& word) {
  if (word.empty()) return false;
  std::size_t i = 0;
  while (i < list.size()) {
    // Commas, bars and blanks all separate items. Empty items between them match nothing, because
    // an empty word was turned away above.
    std::size_t j = list.find_first_of(",| ", i);
    if (j == std::string::npos) j = list.size();
    std::string item = list.substr(i, j - i);
    if (item.size() == word.size() && std::equal(item.begin(), item.end(), word.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return true;
    }
    i = j + 1;
  }
  return false;
}

// The lowest score wins. For an airline's flight with radius 18, its own stand of radius 36 scores
// -1000 + 18 = -982 and beats an unreserved stand of radius 18 at 0. Generated stands come last
// through their 5000.
double Score(const Stand& stand, const StandNeed& need) {
  double score = 0;
  if (!stand.airlines.empty()) score += HasWord(stand.airlines, need.airline) ? -1000 : 200;
  const bool cargoStand = stand.type == "cargo";
  if (need.flightType == "cargo")
    score += cargoStand ? -100 : 50;
  else if (cargoStand)
    score += 150;
  if (stand.radiusMetres > 0 && need.radiusMetres > 0) score += stand.radiusMetres - need.radiusMetres;
  if (stand.generated) score += 5000;
  return score;
}

}  // namespace

bool VisitsOverlap(const Visit& a, const Visit& b) {
  const int64_t lengthA = a.until - a.from, lengthB = b.until - b.from;
  if (lengthA >= kDaySeconds || lengthB >= kDaySeconds) return true;
  // They overlap when one begins while the other lasts. For 23:00-06:00 and 05:00-07:00, the
  // second begins 6 hours into a stay of 7. An end that equals the other's start does not count,
  // so a stand can be handed over at that moment.
  return Mod(b.from - a.from) < lengthA || Mod(a.from - b.from) < lengthB;
}

bool StandFits(const Stand& stand, const StandNeed& need) {
  const bool airliner = need.flightType != "ga";
  if (stand.type.rfind("mil", 0) == 0) return false;
  if (airliner && stand.type == "ga") return false;
  // Half a metre of shortfall is tolerated, and a size of 0 on either side means unknown and rules
  // nothing out.
  if (stand.radiusMetres > 0 && need.radiusMetres > 0 && stand.radiusMetres + 0.5 < need.radiusMetres)
    return false;
  if (!stand.classes.empty() && !HasWord(stand.classes, "all")) {
    // Heavy aircraft need the class "heavy"; lighter jets may use it as well, but turboprops and
    // props may not.
    const bool ok = need.heavy ? HasWord(stand.classes, "heavy")
                               : HasWord(stand.classes, need.engine) ||
                                     (need.engine == "jets" && HasWord(stand.classes, "heavy"));
    if (!ok) return false;
  }
  return true;
}

StandResult AssignStands(AirportGround* ground, const std::vector<Visit>& visits) {
  StandResult result;
  result.standOfVisit.assign(visits.size(), -1);
  // Visits that hold a stand over midnight first, then by the time they begin.
  std::vector<std::size_t> order(visits.size());
  std::iota(order.begin(), order.end(), 0);
  auto acrossMidnight = [&](const Visit& v) { return Mod(v.from) + (v.until - v.from) > kDaySeconds; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool wa = acrossMidnight(visits[a]), wb = acrossMidnight(visits[b]);
    if (wa != wb) return wa;
    return Mod(visits[a].from) < Mod(visits[b].from);
  });
  std::vector<std::vector<std::size_t>> held(ground->stands.size());
  for (std::size_t v : order) {
    const Visit& visit = visits[v];
    int best = -1;
    double bestScore = 0;
    for (std::size_t s = 0; s < ground->stands.size(); ++s) {
      const Stand& stand = ground->stands[s];
      if (!StandFits(stand, visit.need)) continue;
      const bool free = std::none_of(held[s].begin(), held[s].end(),
                                     [&](std::size_t other) { return VisitsOverlap(visits[other], visit); });
      if (!free) continue;
      const double score = Score(stand, visit.need);
      if (best < 0 || score < bestScore) {
        best = static_cast<int>(s);
        bestScore = score;
      }
    }
    if (best < 0) {
      best = ground->AddGeneratedStand(visit.need.radiusMetres);
      // held runs parallel to ground->stands, so a new stand needs its own empty list before the
      // visit is stored under its index.
      held.emplace_back();
      ++result.generated;
    }
    held[static_cast<std::size_t>(best)].push_back(v);
    result.standOfVisit[v] = best;
  }
  // The most visits on the ground at once: sweep the day's starts and ends.
  std::vector<std::pair<int64_t, int>> events;
  for (const Visit& visit : visits) {
    const int64_t from = Mod(visit.from), until = from + (visit.until - visit.from);
    events.push_back({from, 1});
    events.push_back({until, -1});
    // Each visit is entered for two days in a row and only the second day is counted, so a stay
    // from 23:00 to 06:00 is already on the ground when that day begins.
    events.push_back({from + kDaySeconds, 1});
    events.push_back({until + kDaySeconds, -1});
  }
  // At equal times -1 sorts before 1, so a departure frees its place before an arrival takes it.
  std::sort(events.begin(), events.end());
  int onGround = 0;
  for (auto& [time, change] : events) {
    onGround += change;
    if (time >= kDaySeconds && time < 2 * kDaySeconds) result.peak = std::max(result.peak, onGround);
  }
  return result;
}

}  // namespace fgimport
