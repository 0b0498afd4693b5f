/*
 * Sorts a run's movements by runway and works out counts, gaps and busiest hours for each.
 * RunwayUses first makes an entry for each runway of the airports that saw a movement, then goes
 * through the movements in time order, adding indices and flown counts, and last derives the
 * spacings and busiest hours from the finished lists. Movements are referred to by index into the
 * watch's list, and the gap and hour helpers rely on those indices being in time order.
 */
#include "sim/runway/runway_use.h"

#include <algorithm>
#include <map>
#include <set>

namespace sim {
namespace {

constexpr double kHourSeconds = 3600.0;

bool Flown(const Movement& m, MovementKind kind) { return !m.placed && m.kind == kind; }

// The gaps between flown touchdowns and rolls next to each other in time whose kinds `pairs` accepts.
template <typename Pairs>
std::vector<Gap> GapsBetween(const std::vector<Movement>& all, const std::vector<std::size_t>& order,
                             Pairs pairs) {
  std::vector<Gap> gaps;
  std::optional<std::size_t> last;
  for (std::size_t i : order) {
    const Movement& m = all[i];
    // Skipped movements leave last alone, so a gap reaches across them to the flown touchdown or
    // roll before.
    if (m.placed || m.kind == MovementKind::kLiftOff) continue;
    if (last && pairs(all[*last].kind, m.kind))
      gaps.push_back(Gap{m.runSeconds - all[*last].runSeconds, *last, i});
    // Moves on even when the pair was refused, so just direct neighbours are paired. A touchdown
    // at 0 s, a roll at 50 s and a touchdown at 120 s give touchdown-roll gaps of 50 and 70 s;
    // with the roll filtered out, the touchdown-touchdown gap is 120 s.
    last = i;
  }
  return gaps;
}

// Touchdown after touchdown and roll after roll among the movements of that kind; a touchdown and a
// roll next to each other among all (the closest such pair is one of them).
std::vector<Gap> Gaps(const std::vector<Movement>& all, const std::vector<std::size_t>& order, GapKind kind) {
  // The other kind has to go beforehand, or GapsBetween would pair a touchdown with the roll that
  // follows it.
  auto only = [&](MovementKind wanted) {
    std::vector<std::size_t> of;
    for (std::size_t i : order) {
      if (all[i].kind == wanted) of.push_back(i);
    }
    return of;
  };
  auto any = [](MovementKind, MovementKind) { return true; };
  switch (kind) {
    case GapKind::kTouchdowns:
      return GapsBetween(all, only(MovementKind::kTouchdown), any);
    case GapKind::kRolls:
      return GapsBetween(all, only(MovementKind::kRoll), any);
    case GapKind::kTouchdownAndRoll:
      return GapsBetween(all, order, [](MovementKind a, MovementKind b) { return a != b; });
  }
  return {};
}

// Thresholds are strict and each counts on its own: a gap of 45 s adds to the counts for 60 and
// 90, one of exactly 60 s just to that for 90. Of equal smallest gaps the earliest stays.
Spacing SpacingOf(const std::vector<Gap>& gaps) {
  Spacing spacing;
  spacing.pairs = static_cast<int>(gaps.size());
  for (const Gap& gap : gaps) {
    for (std::size_t k = 0; k < kSpacingSeconds.size(); ++k)
      spacing.below[k] += gap.seconds < kSpacingSeconds[k] ? 1 : 0;
    if (!spacing.smallest || gap.seconds < spacing.smallest->seconds) spacing.smallest = gap;
  }
  return spacing;
}

// Tries an hour from each wanted movement and keeps the fullest. Other starting points are not
// needed: an hour that begins earlier can be moved up to its first wanted movement without losing
// a wanted one.
std::optional<BusiestHour> Busiest(const std::vector<Movement>& all, const std::vector<std::size_t>& order,
                                   HourKind kind) {
  std::vector<std::size_t> counted;
  for (std::size_t i : order) {
    if (Flown(all[i], MovementKind::kTouchdown) || Flown(all[i], MovementKind::kRoll)) counted.push_back(i);
  }
  // The list holds just touchdowns and rolls, so for take-offs a roll makes both sides false and
  // the comparison true.
  auto wanted = [&](const Movement& m) {
    return kind == HourKind::kBoth || (kind == HourKind::kLandings) == (m.kind == MovementKind::kTouchdown);
  };
  std::optional<BusiestHour> best;
  int bestCount = 0;
  for (std::size_t a = 0; a < counted.size(); ++a) {
    if (!wanted(all[counted[a]])) continue;
    BusiestHour hour{counted[a], 0, 0};
    for (std::size_t b = a; b < counted.size(); ++b) {
      const Movement& m = all[counted[b]];
      // The hour is half open: a movement exactly 3600 s later is left out. Stopping here relies
      // on the time order.
      if (m.runSeconds - all[counted[a]].runSeconds >= kHourSeconds) break;
      (m.kind == MovementKind::kTouchdown ? hour.landings : hour.takeOffs) += 1;
    }
    const int count = kind == HourKind::kLandings   ? hour.landings
                      : kind == HourKind::kTakeOffs ? hour.takeOffs
                                                    : hour.landings + hour.takeOffs;
    // Strictly greater keeps the earliest of equal hours. A starting movement counts itself, so
    // best stays empty only when there is no wanted movement.
    if (count > bestCount) {
      best = hour;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

const char* GapName(GapKind kind) {
  switch (kind) {
    case GapKind::kTouchdowns:
      return "touchdown-touchdown";
    case GapKind::kRolls:
      return "roll-roll";
    case GapKind::kTouchdownAndRoll:
      return "touchdown-roll";
  }
  return "";
}

const char* HourName(HourKind kind) {
  switch (kind) {
    case HourKind::kLandings:
      return "landings";
    case HourKind::kTakeOffs:
      return "take-offs";
    case HourKind::kBoth:
      return "both";
  }
  return "";
}

std::vector<RunwayUse> RunwayUses(const RunwayWatch& watch) {
  const std::vector<Movement>& all = watch.Movements();
  const std::vector<Runway>& runways = watch.Runways();
  std::set<std::string> airports;
  for (const Movement& m : all) airports.insert(m.icao);
  // Keyed by airport, then runway label ("~" after every label: the movements on none).
  std::map<std::pair<std::string, std::string>, RunwayUse> uses;
  for (std::size_t r = 0; r < runways.size(); ++r) {
    if (airports.count(runways[r].icao) == 0) continue;
    RunwayUse use;
    use.icao = runways[r].icao;
    use.runway = r;
    uses.emplace(std::make_pair(runways[r].icao, runways[r].label), use);
  }
  std::vector<std::size_t> order(all.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so movements with the same run time, those of one frame, keep the order in which the
  // watch saw them.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return all[a].runSeconds < all[b].runSeconds; });
  for (std::size_t i : order) {
    const Movement& m = all[i];
    const std::string label = m.runway == kNoRunway ? "~" : runways[m.runway].label;
    // Finds the entry made above or creates the airport's "~" entry at its first such movement,
    // which is why icao and runway are set here as well.
    RunwayUse& use = uses[std::make_pair(m.icao, label)];
    use.icao = m.icao;
    use.runway = m.runway;
    use.movements.push_back(i);
    if (m.placed) continue;
    if (m.kind == MovementKind::kTouchdown) ++use.touchdowns;
    if (m.kind == MovementKind::kRoll) ++use.rolls;
    if (m.kind == MovementKind::kLiftOff) ++use.liftOffs;
  }
  std::vector<RunwayUse> out;
  for (auto& [key, use] : uses) {
    for (GapKind kind : kAllGapKinds)
      use.spacing[static_cast<std::size_t>(kind)] = SpacingOf(Gaps(all, use.movements, kind));
    for (HourKind kind : kAllHourKinds)
      use.busiest[static_cast<std::size_t>(kind)] = Busiest(all, use.movements, kind);
    out.push_back(std::move(use));
  }
  return out;
}

}  // namespace sim
