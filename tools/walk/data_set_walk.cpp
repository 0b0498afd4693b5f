/*
 * Walks each distinct path that the plug-in would select and condenses the results into figures
 * per airport. WalkPaths filters the records through the set's lookup, merges identical ones by
 * key and leaves the walking itself to WalkPath. FiguresByAirport then reads that vector and keeps
 * pointers into it, so the vector must outlive the figures and must not grow or be reordered
 * meanwhile. The measuring functions reduce the two frame steps to the worse one, in feet;
 * MissedLimits converts to metres before it compares.
 */
#include "tools/walk/data_set_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

namespace walk {

namespace {

constexpr double kThirtyMetresFt = 30.0 * kMetresToFeet;

// What makes two records the same walk: the code, the reference point and
// the nodes, byte for byte (not the flight number).
std::string WalkKey(const TaxiPath& path) {
  // The fields go in one at a time, so padding between a node's members never reaches the key.
  // Their widths are fixed, so no separators are needed, and the string may hold zero bytes.
  std::string key(path.icao, sizeof path.icao);
  key += path.pathCode;
  key.append(reinterpret_cast<const char*>(&path.latitude), sizeof path.latitude);
  key.append(reinterpret_cast<const char*>(&path.longitude), sizeof path.longitude);
  for (const TaxiNode& node : path.Nodes()) {
    key.append(reinterpret_cast<const char*>(&node.kind), sizeof node.kind);
    for (const double value : {node.heading, node.length, node.latitude, node.longitude})
      key.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return key;
}

// The path the plug-in takes for this record's airport, flight number and direction is the record itself.
bool TakenByPlugin(const TaxiPath& path, const TaxiPathSet& set) {
  const SequenceKind kind = KindOfPath(path);
  if (kind == SequenceKind::kNone || path.outOfRange != 0) return false;
  const std::string icao = PathIcao(path);
  const TaxiDirection direction =
      kind == SequenceKind::kArrival ? TaxiDirection::kArrival : TaxiDirection::kDeparture;
  // Addresses are compared, not contents: a second record filed under the same airport, number and
  // direction is not the one Find returns. So path must be an element of the very records the set
  // looks up; a copy would never match.
  return set.Find(icao.c_str(), path.flightNumber, direction) == &path;
}

// Takes the larger value, so a figure must grow as the walk gets worse.
template <typename Figure>
double Worse(const PathWalk& walk, Figure figure) {
  return std::max(figure(walk.sixtyFrames), figure(walk.wholeSeconds));
}

}  // namespace

std::string PathIcao(const TaxiPath& path) {
  return std::string(path.icao, strnlen(path.icao, sizeof path.icao));
}

double StandMissFt(const PathWalk& walk) {
  return Worse(walk, [](const StepFigures& f) { return f.stand ? f.stand->distanceFt : 0.0; });
}

double WorstJumpFt(const PathWalk& walk) {
  return Worse(walk, [](const StepFigures& f) { return f.worstJumpFt; });
}

double RollOffCentreFt(const PathWalk& walk) {
  return Worse(walk,
               [](const StepFigures& f) { return f.rollStart ? std::fabs(f.rollStart->acrossFt) : 0.0; });
}

double LiftOffPastEndFt(const PathWalk& walk) {
  // A lift-off short of the roll node's end is negative, so 0 for an unmeasured step would beat
  // it. With -200 ft at one step and nothing at the other the result is -200; only when both are
  // missing does it become 0.
  const auto past = [](const StepFigures& f) { return f.liftOff ? f.liftOff->alongFt : -HUGE_VAL; };
  const double worst = Worse(walk, past);
  return worst == -HUGE_VAL ? 0.0 : worst;
}

bool Ended(const PathWalk& walk) { return walk.sixtyFrames.ended && walk.wholeSeconds.ended; }

LimitsMissed MissedLimits(const PathWalk& walk, const WalkLimits& limits) {
  LimitsMissed missed;
  if (walk.outcome != WalkOutcome::kWalked) return missed;
  // A walk that did not end has no stand figure, and StandMissFt would give 0 for it and seem to
  // meet the limit.
  if (!Ended(walk)) {
    missed.unended = true;
    return missed;
  }
  missed.standMiss =
      walk.kind == SequenceKind::kArrival && Metres(StandMissFt(walk)) > limits.standMissMetres;
  missed.rebuildJump = Metres(WorstJumpFt(walk)) > limits.jumpMetres;
  missed.rollOffCentre =
      walk.kind == SequenceKind::kDeparture && Metres(RollOffCentreFt(walk)) > limits.rollOffCentreMetres;
  return missed;
}

double AirportFigures::MedianStandMissFt() const {
  if (standMissFt.empty()) return 0.0;
  // Relies on the sorting at the end of FiguresByAirport. Five values give index 2; four give the
  // mean of indices 1 and 2.
  const std::size_t half = standMissFt.size() / 2;
  if (standMissFt.size() % 2 == 1) return standMissFt[half];
  return (standMissFt[half - 1] + standMissFt[half]) / 2.0;
}

std::vector<WalkedPath> WalkPaths(WalkHost& host, std::span<const TaxiPath> paths, const TaxiPathSet& set,
                                  const std::function<void(std::size_t, std::size_t)>& progress) {
  std::vector<WalkedPath> walked;
  std::map<std::string, std::size_t> byKey;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const TaxiPath& path = paths[i];
    if (progress && i % 64 == 0) progress(i, paths.size());
    if (!TakenByPlugin(path, set)) continue;
    // The key maps to the index this path's result will get, which is the size before the push. An
    // index stays valid when the vector reallocates, where a pointer would not. For a key already
    // present, only the flight number is added and no second walk is made.
    const auto [entry, added] = byKey.emplace(WalkKey(path), walked.size());
    if (!added) {
      walked[entry->second].flightNumbers.push_back(path.flightNumber);
      continue;
    }
    WalkedPath result;
    result.path = &path;
    result.flightNumbers.push_back(path.flightNumber);
    result.walk = WalkPath(host, path);
    walked.push_back(std::move(result));
  }
  if (progress) progress(paths.size(), paths.size());
  return walked;
}

std::vector<AirportFigures> FiguresByAirport(const std::vector<WalkedPath>& walked) {
  std::vector<AirportFigures> airports;
  std::map<std::string, std::size_t> index;
  for (const WalkedPath& w : walked) {
    if (w.walk.outcome != WalkOutcome::kWalked) continue;
    const std::string icao = PathIcao(*w.path);
    const auto [entry, added] = index.emplace(icao, airports.size());
    if (added) {
      airports.emplace_back();
      airports.back().icao = icao;
    }
    AirportFigures& a = airports[entry->second];
    const double jump = WorstJumpFt(w.walk);
    // The null test lets the first path stand as the worst even when its jump is 0; on a tie the
    // earlier path stays.
    if (a.worstJump == nullptr || jump > a.worstJumpFt) {
      a.worstJumpFt = jump;
      a.worstJump = &w;
    }
    if (jump > kThirtyMetresFt) ++a.jumpsOver30m;
    if (w.walk.kind == SequenceKind::kArrival) {
      ++a.arrivals;
      const double miss = StandMissFt(w.walk);
      a.standMissFt.push_back(miss);
      if (a.worstStand == nullptr || miss > StandMissFt(a.worstStand->walk)) a.worstStand = &w;
      continue;
    }
    ++a.departures;
    // A departure without a measured roll start still counts as a departure, but must not enter
    // the roll figures as a perfect 0.
    if (!w.walk.sixtyFrames.rollStart && !w.walk.wholeSeconds.rollStart) continue;
    const double off = RollOffCentreFt(w.walk);
    if (a.rolls == 0 || off > a.worstRollOffCentreFt) {
      a.worstRollOffCentreFt = off;
      a.worstRoll = &w;
    }
    const double past = LiftOffPastEndFt(w.walk);
    // The first roll sets the value outright, since the maximum with the initial 0 would hide a
    // lift-off before the end. That is why rolls is raised only after both comparisons.
    a.worstLiftOffPastEndFt = a.rolls == 0 ? past : std::max(a.worstLiftOffPastEndFt, past);
    ++a.rolls;
  }
  for (AirportFigures& a : airports) std::sort(a.standMissFt.begin(), a.standMissFt.end());
  return airports;
}

}  // namespace walk
