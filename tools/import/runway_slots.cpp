/*
 * Keeps one runway's movements in a multimap keyed by second of the day and finds the next moment
 * a new one fits. EarliestFree repeats PastConflicts until the time stops moving. Searching
 * reserves nothing, so a caller must Reserve the time it settles on for later searches to see it.
 */
#include "tools/import/runway_slots.h"

#include <algorithm>

#include "tools/import/day_flights.h"

namespace fgimport {
namespace {

constexpr int64_t kWidestSpacing = std::max(kTouchdownSpacingSeconds, kRollSpacingSeconds);

// The second modulo lifts negative remainders: -30 becomes 86370.
int64_t OfTheDay(int64_t seconds) { return ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds; }

}  // namespace

int64_t SpacingSeconds(Movement a, Movement b) {
  if (a != b) return kMixedSpacingSeconds;
  return a == Movement::kTouchdown ? kTouchdownSpacingSeconds : kRollSpacingSeconds;
}

int64_t RunwayTimeline::Spacing(Movement a, Movement b) const {
  // The margin counts once, even between two rolls: 60 + 2 = 62 s by default.
  return SpacingSeconds(a, b) + (a == Movement::kRoll || b == Movement::kRoll ? rollMargin_ : 0);
}

int64_t RunwayTimeline::PastConflicts(Movement kind, int64_t seconds) const {
  const int64_t clock = OfTheDay(seconds);
  int64_t latest = seconds;
  // Movements within the widest spacing either side, on this day and the ones before and after.
  for (int64_t shift : {-kDaySeconds, int64_t{0}, kDaySeconds}) {
    // Shift -86400 lets a movement at 86390 meet one at 10, with offset -20.
    const int64_t widest = kWidestSpacing + rollMargin_;
    const int64_t from = clock - widest + 1 - shift, to = clock + widest - 1 - shift;
    if (to < 0 || from >= kDaySeconds) continue;
    for (auto it = byTime_.lower_bound(from); it != byTime_.end() && it->first <= to; ++it) {
      const int64_t offset = it->first + shift - clock;  // the reserved movement, relative to this one
      const int64_t spacing = Spacing(kind, it->second);
      // Strict bounds: movements exactly the spacing apart don't conflict. A touchdown tried at 50
      // against one at 100 moves to 190.
      if (offset > -spacing && offset < spacing) latest = std::max(latest, seconds + offset + spacing);
    }
  }
  return latest;
}

int64_t RunwayTimeline::EarliestFree(Movement kind, int64_t seconds) const {
  int64_t t = seconds;
  // Each step moves past a reserved movement; a full day of them bounds the search.
  for (std::size_t step = 0; step <= byTime_.size(); ++step) {
    const int64_t next = PastConflicts(kind, t);
    if (next == t) return t;
    t = next;
  }
  return t;
}

void RunwayTimeline::Reserve(Movement kind, int64_t seconds) { byTime_.emplace(OfTheDay(seconds), kind); }

void RunwayTimeline::Release(Movement kind, int64_t seconds) {
  const auto [from, to] = byTime_.equal_range(OfTheDay(seconds));
  for (auto it = from; it != to; ++it) {
    if (it->second != kind) continue;
    // Erases one entry only, so an equal duplicate stays reserved.
    byTime_.erase(it);
    return;
  }
}

std::map<int, std::size_t> RunwayTimeline::ByHour() const {
  std::map<int, std::size_t> hours;
  // Hours without movements get no entry.
  for (const auto& [seconds, kind] : byTime_) ++hours[static_cast<int>(seconds / 3600)];
  return hours;
}

}  // namespace fgimport
