/*
 * Finds runway slots for flights in two greedy passes over each airport's RunwayTimelines.
 * SpaceMovements runs a Spacer, which takes legs in order of departure and delays them or leaves
 * them out; RespaceMovements runs a Respacer, which shifts movements already placed a little
 * either way inside their windows. Both convert times through the written clock, look for free
 * times on the timelines and reserve the roll and touchdown they settle on, so what is placed
 * early constrains what comes later. Both build up state as they go, so an object serves for a
 * single Run.
 */
#include "tools/import/movement_spacing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "tools/import/day_flights.h"
#include "tools/import/hidden_legs.h"
#include "tools/import/timing_fit.h"

namespace fgimport {
namespace {

struct LegRef {
  std::size_t day = 0, leg = 0;
};

// slots_ mirrors days_ index for index and is filled in as legs are placed. The delay of a leg
// depends on the earlier legs of its day, so these must be placed first; Run's order ensures that
// as long as departures do not decrease along a day.
class Spacer {
 public:
  Spacer(const std::vector<SpacedDay>& days, const std::map<std::string, SpacedAirport>& airports,
         int64_t turnaroundSeconds, const WrittenClock& clock)
      : days_(days), airports_(airports), turnaround_(turnaroundSeconds), clock_(clock) {
    slots_.resize(days.size());
    for (std::size_t d = 0; d < days.size(); ++d) slots_[d].resize(days[d].legs.size());
    for (const auto& [code, a] : airports) {
      int timelines = 0;
      // The indices in both lists refer to one set of timelines, so the largest index gives the
      // count: landing {0, 1} and take-off {1} make two timelines, the second shared by landings
      // and take-offs.
      for (int t : a.landingTimeline) timelines = std::max(timelines, t + 1);
      for (int t : a.takeoffTimeline) timelines = std::max(timelines, t + 1);
      timelines_[code].resize(static_cast<std::size_t>(timelines));
    }
  }

  std::vector<std::vector<LegSlot>> Run() {
    std::vector<LegRef> order;
    for (std::size_t d = 0; d < days_.size(); ++d) {
      for (std::size_t l = 0; l < days_[d].legs.size(); ++l) order.push_back({d, l});
    }
    // Legs equal in both departure and tail keep their input order, so the result is the same on
    // every run.
    std::stable_sort(order.begin(), order.end(), [&](const LegRef& a, const LegRef& b) {
      return std::tie(Leg(a).depart, days_[a.day].tail) < std::tie(Leg(b).depart, days_[b.day].tail);
    });
    for (const LegRef& ref : order) Place(ref);
    return slots_;
  }

 private:
  const SpacedLeg& Leg(const LegRef& r) const { return days_[r.day].legs[r.leg]; }

  // The last leg before this one of its day that was kept, or -1.
  int PreviousKept(const LegRef& r) const {
    for (std::size_t l = r.leg; l-- > 0;) {
      if (!slots_[r.day][l].leftOut) return static_cast<int>(l);
    }
    return -1;
  }

  // When all the legs before the one being placed were left out, this gives that leg itself, as a
  // slot counts as kept until Place marks it.
  int FirstKept(std::size_t day) const {
    for (std::size_t l = 0; l < slots_[day].size(); ++l) {
      if (!slots_[day][l].leftOut) return static_cast<int>(l);
    }
    return -1;
  }

  // The least delay the aircraft's day allows: carried from its previous leg.
  int64_t LeastDelay(const LegRef& r) const {
    const int previous = PreviousKept(r);
    if (previous < 0) return 0;
    const SpacedLeg& leg = Leg(r);
    const SpacedLeg& before = days_[r.day].legs[static_cast<std::size_t>(previous)];
    const int64_t carried = slots_[r.day][static_cast<std::size_t>(previous)].delay;
    // Slack is measured on FlightGear's own times. With a turnaround of 2400 s, an arrival at
    // 10000 and a departure at 13000 it is 600 s, so a carried delay of 900 s leaves 300 s.
    // Negative slack counts as zero: a tight schedule passes the delay on but does not enlarge it.
    const int64_t slack = leg.depart - before.scheduledArrive - turnaround_;
    int64_t least = std::max<int64_t>(0, carried - std::max<int64_t>(0, slack));
    // Parked its minimum first, and flown unseen to here when it is elsewhere.
    const auto& at = airports_.at(before.to);
    // This bound uses the plug-in's arrival, not FlightGear's. `arrive` is the end of the cruise,
    // so the approach, the taxi in and the minimum stand time all come on top.
    int64_t ready = before.arrive + carried + kApproachSeconds +
                    static_cast<int64_t>(std::ceil(at.taxiInSeconds)) + kMinimumStandSeconds;
    if (before.to != leg.from) ready += kPositioningRoomSeconds;
    least = std::max(least, ready - leg.depart);
    return least;
  }

  // The most: the largest delay, and back a turnaround before the day's first departure comes round.
  int64_t MostDelay(const LegRef& r) const {
    // The day repeats, so the last arrival must leave a turnaround before the first kept
    // departure, with its own delay, comes round. For an opening at 21600 with no delay, a
    // turnaround of 2400 s and an arrival at 105000, that allows 108000 - 2400 - 105000 = 600 s.
    // The result can be negative; Place then tries nothing and leaves the leg out.
    int64_t most = kLargestDelaySeconds;
    const int first = FirstKept(r.day);
    if (first >= 0 && static_cast<std::size_t>(first) != r.leg) {
      const SpacedLeg& leg = Leg(r);
      const SpacedLeg& opening = days_[r.day].legs[static_cast<std::size_t>(first)];
      const int64_t again =
          opening.depart + slots_[r.day][static_cast<std::size_t>(first)].delay + kDaySeconds;
      most = std::min(most, again - turnaround_ - leg.scheduledArrive);
    }
    return most;
  }

  // `index` is a timeline number taken from landingTimeline or takeoffTimeline, not a runway's
  // position in those lists.
  RunwayTimeline& Timeline(const std::string& code, int index) {
    return timelines_.at(code)[static_cast<std::size_t>(index)];
  }

  // The delay to try next for a movement at `at` (the time it keeps with
  // `delay`): `delay` itself when the runway is free then.
  static int64_t NextDelay(const RunwayTimeline& t, Movement kind, int64_t at, int64_t delay) {
    const int64_t free = t.EarliestFree(kind, at);
    // For a movement at 1000 with delay 30 and the runway free from 1060, the next delay is 90. It
    // is only a proposal, since the clock may round the new time elsewhere, so Place tests it
    // again. The step of at least one second keeps Place's loop moving forward.
    return free == at ? delay : delay + std::max<int64_t>(1, free - at);
  }

  int64_t RollAt(const SpacedLeg& leg, int64_t delay, int runway) const {
    const SpacedAirport& a = airports_.at(leg.from);
    // Only the departure is a written time, so the clock is applied before the taxi is added.
    return clock_(leg.depart + delay) +
           static_cast<int64_t>(std::lround(a.taxiOutSeconds[static_cast<std::size_t>(runway)]));
  }

  int64_t TouchdownAt(const SpacedLeg& leg, int64_t delay) const {
    return clock_(leg.arrive + delay) + kApproachSeconds;
  }

  // The least delay to try next for the roll, and the runway (fewest movements of the free).
  int64_t RollDelay(const SpacedLeg& leg, int64_t delay, int* runway) {
    const SpacedAirport& a = airports_.at(leg.from);
    // -1 means no runway has been looked at yet; real delays start at zero or more. The runway's
    // timeline is compared by size only on equal delays, by which time *runway has been set in
    // this call.
    int64_t best = -1;
    for (std::size_t r = 0; r < a.takeoffTimeline.size(); ++r) {
      const RunwayTimeline& t = Timeline(leg.from, a.takeoffTimeline[r]);
      const int64_t d = NextDelay(t, Movement::kRoll, RollAt(leg, delay, static_cast<int>(r)), delay);
      if (best < 0 || d < best ||
          (d == best &&
           t.Size() < Timeline(leg.from, a.takeoffTimeline[static_cast<std::size_t>(*runway)]).Size())) {
        best = d;
        *runway = static_cast<int>(r);
      }
    }
    return best;
  }

  // The counterpart of RollDelay at the destination. The touchdown time is the same for each
  // landing runway, so only their timelines make a difference.
  int64_t TouchdownDelay(const SpacedLeg& leg, int64_t delay, int* runway) {
    const SpacedAirport& a = airports_.at(leg.to);
    int64_t best = -1;
    for (std::size_t r = 0; r < a.landingTimeline.size(); ++r) {
      const RunwayTimeline& t = Timeline(leg.to, a.landingTimeline[r]);
      const int64_t d = NextDelay(t, Movement::kTouchdown, TouchdownAt(leg, delay), delay);
      if (best < 0 || d < best ||
          (d == best &&
           t.Size() < Timeline(leg.to, a.landingTimeline[static_cast<std::size_t>(*runway)]).Size())) {
        best = d;
        *runway = static_cast<int>(r);
      }
    }
    return best;
  }

  // Settles one leg for good: nothing placed here is moved again by a later leg. The delay only
  // grows from round to round, so the loop ends either with both slots free or beyond `most`.
  void Place(const LegRef& r) {
    const SpacedLeg& leg = Leg(r);
    LegSlot& slot = slots_[r.day][r.leg];
    const int64_t most = MostDelay(r);
    int64_t delay = LeastDelay(r);
    // Each round tries a later delay until the roll and the touchdown are both free.
    while (delay <= most) {
      const int64_t roll = RollDelay(leg, delay, &slot.takeoff);
      if (roll != delay) {
        delay = roll;
        continue;
      }
      const int64_t touchdown = TouchdownDelay(leg, delay, &slot.landing);
      // A later touchdown also moves the roll, so the roll has to be checked again. If the roll
      // asks for delay 40 and the touchdown then for 100, the next round starts with the roll at
      // 100.
      if (touchdown != delay) {
        delay = touchdown;
        continue;
      }
      slot.delay = delay;
      // The times reserved are computed just as those tested, with the delay and runway of this
      // round.
      Timeline(leg.from, airports_.at(leg.from).takeoffTimeline[static_cast<std::size_t>(slot.takeoff)])
          .Reserve(Movement::kRoll, RollAt(leg, delay, slot.takeoff));
      Timeline(leg.to, airports_.at(leg.to).landingTimeline[static_cast<std::size_t>(slot.landing)])
          .Reserve(Movement::kTouchdown, TouchdownAt(leg, delay));
      return;
    }
    // The rounds above may have written runways into the slot, so it is reset. Nothing has been
    // reserved, and PreviousKept and FirstKept pass over the leg, so the next one is measured from
    // the last kept leg.
    slot = LegSlot{};
    slot.leftOut = true;
  }

  // The inputs are held by reference and must outlive the object, which they do for a Spacer used
  // within one call.
  const std::vector<SpacedDay>& days_;
  const std::map<std::string, SpacedAirport>& airports_;
  int64_t turnaround_;
  const WrittenClock& clock_;
  std::vector<std::vector<LegSlot>> slots_;
  std::map<std::string, std::vector<RunwayTimeline>> timelines_;
};

// Works on movement indices throughout: shifts_[i] is the outcome for movements_[i], whatever the
// order of placing. Each movement has a touchdown reserved from the start, and Place exchanges it
// for the final one.
class Respacer {
 public:
  Respacer(const std::vector<PlacedMovement>& movements, const std::map<std::string, SpacedAirport>& airports,
           const WrittenClock& clock)
      : movements_(movements), airports_(airports), clock_(clock), shifts_(movements.size()) {
    for (const auto& [code, a] : airports) {
      int timelines = 0;
      for (int t : a.landingTimeline) timelines = std::max(timelines, t + 1);
      for (int t : a.takeoffTimeline) timelines = std::max(timelines, t + 1);
      timelines_[code].resize(static_cast<std::size_t>(timelines));
    }
  }

  std::vector<MovementShift> Run() {
    std::vector<std::size_t> order(movements_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Those that cannot move first, so that no other takes their time.
    auto fixed = [&](std::size_t i) {
      const PlacedMovement& m = movements_[i];
      // A movement is fixed when its stand is unknown or its window has no width.
      return m.rollSeconds.empty() || m.earliestShift >= m.latestShift;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (fixed(a) != fixed(b)) return fixed(a);
      return movements_[a].depart < movements_[b].depart;
    });
    // The first pass's touchdowns are exact and spaced: each holds its slot
    // until its own movement is placed, so that no other moves into it.
    for (std::size_t i = 0; i < movements_.size(); ++i) {
      const PlacedMovement& m = movements_[i];
      Timeline(m.to, airports_.at(m.to).landingTimeline[static_cast<std::size_t>(m.landing)])
          .Reserve(Movement::kTouchdown, TouchdownAt(m, 0));
    }
    for (std::size_t i : order) Place(i);
    return shifts_;
  }

 private:
  RunwayTimeline& Timeline(const std::string& code, int index) {
    return timelines_.at(code)[static_cast<std::size_t>(index)];
  }

  int64_t RollAt(const PlacedMovement& m, int takeoff, int64_t shift) const {
    // Without a known stand there is no route to time, so the airport's typical taxi time stands
    // in.
    const double seconds = m.rollSeconds.empty()
                               ? airports_.at(m.from).taxiOutSeconds[static_cast<std::size_t>(takeoff)]
                               : m.rollSeconds[static_cast<std::size_t>(takeoff)];
    return clock_(m.depart + shift) + static_cast<int64_t>(std::lround(seconds));
  }

  int64_t TouchdownAt(const PlacedMovement& m, int64_t shift) const {
    return clock_(m.arrive + shift) + kApproachSeconds;
  }

  // Of the runways free at that moment, the one of the first pass, else the one with the fewest movements.
  int FreeRunway(const std::string& code, const std::vector<int>& timelines, int preferred, Movement kind,
                 const std::function<int64_t(int)>& at) {
    int best = -1;
    for (std::size_t r = 0; r < timelines.size(); ++r) {
      const int runway = static_cast<int>(r);
      RunwayTimeline& t = Timeline(code, timelines[r]);
      // `at` is asked per runway because the roll time depends on the taxi to it. -1 comes back
      // when none is free.
      if (!t.Free(kind, at(runway))) continue;
      if (runway == preferred) return runway;
      if (best < 0 || t.Size() < Timeline(code, timelines[static_cast<std::size_t>(best)]).Size())
        best = runway;
    }
    return best;
  }

  // Reserves movement i at the smallest shift that keeps the spacing; without one, at its own time, marked.
  void Place(std::size_t i) {
    const PlacedMovement& m = movements_[i];
    const SpacedAirport& from = airports_.at(m.from);
    const SpacedAirport& to = airports_.at(m.to);
    // Its own placeholder must go first, or the movement would find its own touchdown in the way.
    // The time is computed as when it was reserved, at shift 0.
    Timeline(m.to, to.landingTimeline[static_cast<std::size_t>(m.landing)])
        .Release(Movement::kTouchdown, TouchdownAt(m, 0));
    int64_t earliest = m.earliestShift, latest = m.latestShift;
    if (m.rollSeconds.empty()) earliest = latest = 0;
    if (m.previous >= 0) {
      const PlacedMovement& before = movements_[static_cast<std::size_t>(m.previous)];
      // `ready` is a shift, not a time: if the leg before touches down at 5000, the aircraft needs
      // 1800 s and this departure is 6790, the shift must be at least 10. shifts_ starts at zero,
      // so a leg before that is not placed yet counts at its first-pass time.
      const int64_t ready = TouchdownAt(before, shifts_[static_cast<std::size_t>(m.previous)].shift) +
                            m.readyAfterTouchdown - m.depart;
      earliest = std::max(earliest, ready);
    }
    // The smallest move first, later before earlier.
    for (int64_t step = 0; step <= std::max(-earliest, latest); ++step) {
      for (int64_t sign : {1, -1}) {
        const int64_t shift = sign * step;
        if (shift < earliest || shift > latest || (step == 0 && sign < 0)) continue;
        const int takeoff = FreeRunway(m.from, from.takeoffTimeline, m.takeoff, Movement::kRoll,
                                       [&](int r) { return RollAt(m, r, shift); });
        if (takeoff < 0) continue;
        const int landing = FreeRunway(m.to, to.landingTimeline, m.landing, Movement::kTouchdown,
                                       [&](int) { return TouchdownAt(m, shift); });
        if (landing < 0) continue;
        Reserve(i, MovementShift{shift, takeoff, landing, true});
        return;
      }
    }
    // None: two touchdowns together show worst, so the nearest time the touchdown alone is free.
    for (int64_t step = 0; step <= std::max(-earliest, latest); ++step) {
      for (int64_t sign : {1, -1}) {
        const int64_t shift = sign * step;
        if (shift < earliest || shift > latest || (step == 0 && sign < 0)) continue;
        const int landing = FreeRunway(m.to, to.landingTimeline, m.landing, Movement::kTouchdown,
                                       [&](int) { return TouchdownAt(m, shift); });
        if (landing < 0) continue;
        // The roll keeps its first-pass runway although no slot was found for it, so the movement
        // is marked as not spaced.
        Reserve(i, MovementShift{shift, m.takeoff, landing, false});
        return;
      }
    }
    // No touchdown was free either: the first-pass times and runways stay.
    Reserve(i, MovementShift{0, m.takeoff, m.landing, false});
  }

  // Books both movements even when the spacing is not kept, so that later ones still take them
  // into account.
  void Reserve(std::size_t i, const MovementShift& shift) {
    const PlacedMovement& m = movements_[i];
    shifts_[i] = shift;
    Timeline(m.from, airports_.at(m.from).takeoffTimeline[static_cast<std::size_t>(shift.takeoff)])
        .Reserve(Movement::kRoll, RollAt(m, shift.takeoff, shift.shift));
    Timeline(m.to, airports_.at(m.to).landingTimeline[static_cast<std::size_t>(shift.landing)])
        .Reserve(Movement::kTouchdown, TouchdownAt(m, shift.shift));
  }

  const std::vector<PlacedMovement>& movements_;
  const std::map<std::string, SpacedAirport>& airports_;
  const WrittenClock& clock_;
  std::vector<MovementShift> shifts_;
  std::map<std::string, std::vector<RunwayTimeline>> timelines_;
};

}  // namespace

std::vector<MovementShift> RespaceMovements(const std::vector<PlacedMovement>& movements,
                                            const std::map<std::string, SpacedAirport>& airports,
                                            const WrittenClock& clock) {
  // The result is indexed like `movements`, not in the order of placing.
  return Respacer(movements, airports, clock).Run();
}

std::vector<std::vector<LegSlot>> SpaceMovements(const std::vector<SpacedDay>& days,
                                                 const std::map<std::string, SpacedAirport>& airports,
                                                 int64_t turnaroundSeconds, const WrittenClock& clock) {
  // The result has an entry for each leg, including those left out, so callers can index it by day
  // and leg as in `days`.
  return Spacer(days, airports, turnaroundSeconds, clock).Run();
}

}  // namespace fgimport
