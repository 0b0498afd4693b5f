/*
 * Walks the loaded data set's taxi paths, turns the limits a walk misses into findings, and sums
 * the walks up per airport. CheckWalk drives it: WalkPaths does the walking and reports its
 * progress back, then WalkFindings puts each walked path against the limits and hands its findings
 * to the sink, and FiguresByAirport condenses the same walks for AirportFiguresLine. Findings
 * start once the walking is over, so the progress line and the sink's output do not mix. Lengths
 * come in as feet and are turned into metres where text is made.
 */
#include "tools/bgl/check_walk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/bgl/dump_render.h"
#include "tools/bgl/terminal.h"

namespace bgl_cli {
namespace {

constexpr const char* kTaxiName = "taxipark.bgl";
// How many flight numbers a finding names.
constexpr std::size_t kNamedFlights = 10;

using walk::Metres;

std::string Figure(double feet) { return fmt::format("{:.1f} m", Metres(feet)); }

// "taxi path "EHAM" A flights 100, 101 and 12 more"
std::string PathName(const walk::WalkedPath& w) {
  std::string name =
      "taxi path \"" + PrintableField(w.path->icao, 4) + "\" " + std::string(1, w.path->pathCode);
  name += w.flightNumbers.size() == 1 ? " flight " : " flights ";
  // Names the first ten flights and counts the rest: 13 numbers give ten names and "and 3 more",
  // exactly ten give no tail.
  for (std::size_t i = 0; i < w.flightNumbers.size() && i < kNamedFlights; ++i)
    name += (i == 0 ? "" : ", ") + std::to_string(w.flightNumbers[i]);
  if (w.flightNumbers.size() > kNamedFlights)
    name += " and " + std::to_string(w.flightNumbers.size() - kNamedFlights) + " more";
  return name;
}

// "12.2 m past it, 0.3 m to the left"
std::string Where(const walk::Offset& offset, const char* ahead, const char* behind) {
  // The sign of each offset picks the word and fabs gives the size, so no minus sign is printed.
  // Zero counts as ahead and as right: -10 ft along and 0 ft across read "3.0 m short of it, 0.0 m
  // to the right" with the stand's words.
  return fmt::format("{:.1f} m {}, {:.1f} m to the {}", Metres(std::fabs(offset.alongFt)),
                     offset.alongFt >= 0 ? ahead : behind, Metres(std::fabs(offset.acrossFt)),
                     offset.acrossFt >= 0 ? "right" : "left");
}

// Words the findings; which limits a path misses is decided by MissedLimits. One path can give
// several findings, one for each limit it misses.
class WalkFindings {
 public:
  WalkFindings(const WalkLimits& limits, const FindingSink& sink) : limits_(limits), sink_(sink) {}

  void Check(const walk::WalkedPath& w) {
    const walk::LimitsMissed missed = walk::MissedLimits(w.walk, limits_);
    if (missed.unended) {
      Add("walk-unended", w, "the plug-in's walk does not use the path up within 6 hours of taxiing",
          "aircraft on it never reach its end");
    }
    if (missed.standMiss) StandMiss(w);
    if (missed.rebuildJump) RebuildJump(w);
    if (missed.rollOffCentre) RollOffCentre(w);
  }

 private:
  // Reads the stand offset of both step sizes without testing for it, so it may run just for walks
  // that have one; Check calls it on standMiss alone.
  void StandMiss(const walk::WalkedPath& w) {
    const double miss = walk::StandMissFt(w.walk);
    const walk::StepFigures& sixty = w.walk.sixtyFrames;
    Add("stand-miss", w,
        fmt::format(
            "the plug-in's walk stops {} from the stand at the path's end ({}) at 60 frames a second, {} "
            "at 1 s steps (more than {:.1f} m)",
            Figure(sixty.stand->distanceFt), Where(*sixty.stand, "past it", "short of it"),
            Figure(w.walk.wholeSeconds.stand->distanceFt), limits_.standMissMetres),
        "arriving aircraft stop up to " + Figure(miss) +
            " off their stand, and the next rebuild of the traffic moves them onto it");
  }

  void RebuildJump(const walk::WalkedPath& w) {
    // The effect quotes the one figure WorstJumpFt gives for the walk, while the problem text
    // shows both step sizes with the second at which each jump occurs.
    const double jump = walk::WorstJumpFt(w.walk);
    const walk::StepFigures& sixty = w.walk.sixtyFrames;
    const walk::StepFigures& whole = w.walk.wholeSeconds;
    Add("rebuild-jump", w,
        fmt::format(
            "a rebuild places the aircraft up to {} from where the plug-in's walk has it ({} s into the "
            "taxi at 60 frames a second; {} at {} s at 1 s steps; more than {:.1f} m)",
            Figure(sixty.worstJumpFt), sixty.worstJumpSecond, Figure(whole.worstJumpFt),
            whole.worstJumpSecond, limits_.jumpMetres),
        "a taxiing aircraft jumps by up to " + Figure(jump) + " when the traffic around it is rebuilt");
  }

  void RollOffCentre(const walk::WalkedPath& w) {
    const double off = walk::RollOffCentreFt(w.walk);
    const walk::StepFigures& sixty = w.walk.sixtyFrames;
    const walk::StepFigures& whole = w.walk.wholeSeconds;
    // The distance from the line is printed without its sign, since Where adds the side for the
    // walk at 60 frames. Both rollStart values are read untested, which rests on rollOffCentre
    // being set.
    Add("roll-off-centre", w,
        fmt::format("the take-off roll begins {} off the roll node's line ({} of its end) at 60 frames a "
                    "second, {} at 1 s steps (more than {:.1f} m)",
                    Figure(std::fabs(sixty.rollStart->acrossFt)), Where(*sixty.rollStart, "past", "short"),
                    Figure(std::fabs(whole.rollStart->acrossFt)), limits_.rollOffCentreMetres),
        "the aircraft takes off " + Figure(off) + " beside the runway's centre line");
  }

  void Add(const char* code, const walk::WalkedPath& w, std::string problem, std::string effect) {
    sink_(Finding{code, kTaxiName, PathName(w), std::move(problem), std::move(effect)});
  }

  // Both are references, so the limits and the sink must outlive this object; CheckWalk keeps it
  // within its own call.
  const WalkLimits& limits_;
  const FindingSink& sink_;
};

// "walking taxi paths  42%" on a terminal, for data sets of some size.
class WalkProgress {
 public:
  explicit WalkProgress(bool shown) : shown_(shown) {}
  void Show(std::size_t done, std::size_t total) {
    // Small sets show nothing, and the same test keeps a total of zero away from the division
    // below.
    if (!shown_ || total < 200) return;
    const int percent = static_cast<int>(done * 100 / total);
    // Redraws when the whole percentage changes, not on each path, which keeps terminal output
    // small on large sets.
    if (percent == last_) return;
    last_ = percent;
    width_ = std::max(width_, std::fprintf(stderr, "\rwalking taxi paths %3d%%", percent) - 1);
    std::fflush(stderr);
  }
  void Done() {
    // last_ is still -1 when no line was drawn, and then there is nothing to erase.
    if (shown_ && last_ >= 0) EraseProgressLine(width_);
  }

 private:
  bool shown_;
  int last_ = -1;
  int width_ = 0;
};

// "A flight 102": which path a worst figure comes from.
std::string ShortName(const walk::WalkedPath* w) {
  // A null pointer means no path stands behind the figure, and the name is left out. Otherwise
  // front() needs at least one flight number on the path.
  if (w == nullptr) return "";
  return fmt::format(" ({} flight {})", w->path->pathCode, w->flightNumbers.front());
}

}  // namespace

DataSetWalk CheckWalk(const DataSetLoad& set, const WalkLimits& limits, bool progress,
                      const FindingSink& sink) {
  DataSetWalk result;
  WalkProgress shown(progress);
  walk::WalkHost host;
  const TrafficManager& data = *set.manager;
  result.walked = walk::WalkPaths(host, data.taxiPaths, data.TaxiPaths(),
                                  [&shown](std::size_t done, std::size_t total) { shown.Show(done, total); });
  // The progress line has to go before the first finding reaches the sink, which may print to the
  // same terminal.
  shown.Done();
  WalkFindings findings(limits, sink);
  for (const walk::WalkedPath& w : result.walked) findings.Check(w);
  // The airport figures hold pointers into result.walked, so walked must not grow or be reordered
  // from here on. Moving the result keeps them valid; a copy's figures would still point into the
  // original.
  result.airports = walk::FiguresByAirport(result.walked);
  return result;
}

std::string AirportFiguresLine(const walk::AirportFigures& a) {
  std::string line = "walk " + PrintableField(a.icao.c_str(), 4) + ": ";
  line += fmt::format("{} arrival paths", a.arrivals);
  // Without arrivals there is no median or worst to show. back() is taken as the worst miss, which
  // relies on standMissFt being in ascending order.
  if (a.arrivals > 0) {
    line += fmt::format(", stop from the stand median {}, worst {}{}", Figure(a.MedianStandMissFt()),
                        Figure(a.standMissFt.back()), ShortName(a.worstStand));
  }
  line += fmt::format("; {} departure paths", a.departures);
  // Tests rolls and not departures, so an airport with departure paths but no roll figures shows
  // just their count.
  if (a.rolls > 0) {
    line +=
        fmt::format(", roll start off the centre line worst {}{}, lift-off past the roll node's end worst {}",
                    Figure(a.worstRollOffCentreFt), ShortName(a.worstRoll), Figure(a.worstLiftOffPastEndFt));
  }
  line += fmt::format("; rebuild jump worst {}{}, {} paths over 30 m", Figure(a.worstJumpFt),
                      ShortName(a.worstJump), a.jumpsOver30m);
  return line;
}

}  // namespace bgl_cli
