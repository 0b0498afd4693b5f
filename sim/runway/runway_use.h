#pragma once

// What a run's movements say about each runway: its movements in time order,
// the smallest gaps between them and its busiest hours. Gaps and hours count
// flown movements only: a placed one carries on a moment that an earlier
// object may have flown (and was counted then).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sim/runway/runway_watch.h"

namespace sim {

enum class GapKind { kTouchdowns = 0, kRolls = 1, kTouchdownAndRoll = 2 };
inline constexpr GapKind kAllGapKinds[] = {GapKind::kTouchdowns, GapKind::kRolls, GapKind::kTouchdownAndRoll};
// "touchdown-touchdown", "roll-roll", "touchdown-roll"
const char* GapName(GapKind kind);

struct Gap {
  double seconds = 0;
  std::size_t first = 0, second = 0;  // the two movements (indices into the watch's), in time order
};

// The gaps of one pair between flown movements next to each other in time: how many, how many of them
// are shorter than each of kSpacingSeconds, and the smallest.
inline constexpr std::array<double, 3> kSpacingSeconds = {30, 60, 90};
struct Spacing {
  int pairs = 0;
  std::array<int, 3> below = {0, 0, 0};  // by kSpacingSeconds
  std::optional<Gap> smallest;           // none when there is no pair
};

enum class HourKind { kLandings = 0, kTakeOffs = 1, kBoth = 2 };
inline constexpr HourKind kAllHourKinds[] = {HourKind::kLandings, HourKind::kTakeOffs, HourKind::kBoth};
const char* HourName(HourKind kind);  // "landings", "take-offs", "both"

// The hour (3600 s from a flown touchdown or roll) with the most landings, take-offs or both.
struct BusiestHour {
  std::size_t from = 0;  // its first movement
  int landings = 0, takeOffs = 0;
};

struct RunwayUse {
  std::string icao;
  std::size_t runway = kNoRunway;               // kNoRunway: the airport's movements on none of its runways
  std::vector<std::size_t> movements;           // in time order
  int touchdowns = 0, rolls = 0, liftOffs = 0;  // flown
  std::array<Spacing, 3> spacing;               // by GapKind
  std::array<std::optional<BusiestHour>, 3> busiest;  // by HourKind
};

// Per airport (by code) and runway (by label, the movements on none last): every runway of an airport
// that saw a movement, with or without movements of its own.
std::vector<RunwayUse> RunwayUses(const RunwayWatch& watch);

}  // namespace sim
