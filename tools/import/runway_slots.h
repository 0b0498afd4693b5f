#pragma once

// A runway's movements over the day, kept apart: a touchdown at least 90 s
// after the one before (about 2.5 nm at the approach speed), a take-off roll
// at least 60 s after the one before, and a touchdown and a roll on the same
// runway at least 60 s apart, either way round. The day is the plug-in's
// 24-hour clock: a movement at 23:59:30 and one at 00:00:30 are 60 s apart.
//
// Where the schedule's times break the spacing the importer holds the
// departure on its stand by the least delay that frees a slot for its roll
// and for its touchdown at the other end, up to kLargestDelaySeconds
// (movement_spacing).

#include <cstddef>
#include <cstdint>
#include <map>

namespace fgimport {

enum class Movement { kTouchdown, kRoll };

inline constexpr int64_t kTouchdownSpacingSeconds = 90;  // touchdown after touchdown
inline constexpr int64_t kRollSpacingSeconds = 60;       // take-off roll after roll
inline constexpr int64_t kMixedSpacingSeconds = 60;      // a touchdown and a roll, either order
inline constexpr int64_t kLargestDelaySeconds = 3600;    // a flight held longer is left out
// A roll as planned (its stand's route timed as the plug-in steps it, on the
// times the data file keeps) can come a second off the one the plug-in flies
// in frames of a second. Planned rolls keep a little more apart. On the rush
// hour of tests/import/runway_world_flight_test.cpp rolls planned 60 s apart
// were flown 59 s apart.
inline constexpr int64_t kRollTimingMarginSeconds = 2;

// Seconds between a movement of kind `a` and one of kind `b` on one runway.
int64_t SpacingSeconds(Movement a, Movement b);

class RunwayTimeline {
 public:
  // `rollMarginSeconds` more between a roll and any other movement.
  explicit RunwayTimeline(int64_t rollMarginSeconds = kRollTimingMarginSeconds)
      : rollMargin_(rollMarginSeconds) {}
  // The earliest time at or after `seconds` (any day's clock) at which a
  // movement of `kind` keeps the spacing to every movement reserved.
  int64_t EarliestFree(Movement kind, int64_t seconds) const;
  bool Free(Movement kind, int64_t seconds) const { return EarliestFree(kind, seconds) == seconds; }
  void Reserve(Movement kind, int64_t seconds);
  // Takes back one movement of `kind` reserved at `seconds`, if there is one.
  void Release(Movement kind, int64_t seconds);
  std::size_t Size() const { return byTime_.size(); }
  // Movements in each clock hour (0..23).
  std::map<int, std::size_t> ByHour() const;

 private:
  // The latest time, at or after `seconds`, that a movement of `kind` must wait
  // for because of one reserved movement, or `seconds` when none is in the way.
  int64_t PastConflicts(Movement kind, int64_t seconds) const;

  int64_t Spacing(Movement a, Movement b) const;

  int64_t rollMargin_;
  std::multimap<int64_t, Movement> byTime_;  // seconds of the day, 0 .. 86399
};

}  // namespace fgimport
