#include "tools/bgl/schedule_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/schedule_time.h"
#include "data/units.h"
#include "motion/route_geometry.h"
#include "traffic/leg_selection.h"

using namespace wt;

namespace schedule {

// A piece of the period: from its start to the next piece's start, the plan
// is in one cell on one leg.
struct Piece {
  double start = 0;      // seconds on the circuit's running clock
  int64_t fraction = 0;  // the start in 1/8192 of the period on the same clock
  GridCell cell;
  int leg = 0;
  bool arrival = false;
  bool kept = true;
  int64_t mark = 0;  // with a window grid: the mark the start lies on, on the same clock
};

struct WindowScratch {
  std::vector<double> depart, arrive, arrivalStart, arrivalEnd;
  std::vector<Piece> pieces;
  std::vector<std::size_t> kept;
};

void WindowScratchDeleter::operator()(WindowScratch* scratch) const { delete scratch; }

WindowScratchPtr MakeWindowScratch() { return WindowScratchPtr(new WindowScratch); }

namespace {

constexpr int64_t kSteps = kScheduleTimeSteps;
// How far a boundary moves on, one packed step at a time, to start on its own leg.
constexpr int kMaxNudges = 4;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

uint32_t FractionWithin(int64_t fraction) {
  return static_cast<uint32_t>(((fraction % kSteps) + kSteps) % kSteps);
}

class CircuitWindows {
 public:
  CircuitWindows(const PlanCircuit& plan, WindowScratch& scratch)
      : plan_(plan),
        s_(scratch),
        period_(PeriodSecondsOfCode(plan.periodCode)),
        margins_(MarginsOfPeriod(period_)),
        milesPerSecond_(static_cast<double>(plan.cruiseSpeed) / kFeetPerNauticalMile),
        markSeconds_(GridMarkSeconds(plan.windowGridSeconds, period_)) {}

  int Build(std::vector<CellWindow>* out) {
    out->clear();
    const std::size_t n = plan_.legs.size();
    if (n < 2 || !(milesPerSecond_ > 0)) return 0;
    UnwrapTimes();
    PlaceArrivalWindows();
    CutPieces();
    const int merged = FitPackedTimes();
    Emit(out);
    StartOnBoundarySeconds(out);
    return merged;
  }

 private:
  uint32_t Unpacked(int64_t fraction) const {
    return UnpackScheduleTime(MakeScheduleTime(plan_.periodCode, FractionWithin(fraction)));
  }

  bool StartsOnLeg(int64_t fraction, int leg) const {
    return SelectedLeg(plan_.legs, period_, Unpacked(fraction)) == leg;
  }

  // Every time after the one before it, the first departure as the start.
  void UnwrapTimes() {
    s_.depart.clear();
    s_.arrive.clear();
    double last = plan_.legs.front().departSeconds;
    auto after = [&](uint32_t t) {
      double value = t;
      while (value < last) value += period_;
      last = value;
      return value;
    };
    for (const PlanLeg& leg : plan_.legs) {
      s_.depart.push_back(after(leg.departSeconds));
      s_.arrive.push_back(after(leg.arriveSeconds));
    }
    s_.depart.push_back(s_.depart.front() + period_);  // the circuit starts again
  }

  double CruiseStart(std::size_t k) const { return s_.depart[k] + kGroundAllowanceSeconds; }

  double TimeAtMiles(std::size_t k, double miles) const { return CruiseStart(k) + miles / milesPerSecond_; }

  // The previous leg's arrival window ends after the leg advance, unless this
  // leg's own arrival window has to begin before that (a very short leg).
  void PlaceArrivalWindows() {
    const std::size_t n = plan_.legs.size();
    s_.arrivalEnd.assign(n, 0);
    s_.arrivalStart.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      s_.arrivalEnd[k] = s_.depart[k + 1] + kGroundAllowanceSeconds + margins_.advance;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const double previousEnd = k == 0 ? s_.arrivalEnd[n - 1] - period_ : s_.arrivalEnd[k - 1];
      const RouteCells& route = *plan_.legs[k].route;
      const double enter = TimeAtMiles(k, route.crossings.back().fromNm);
      const double latest = s_.arrive[k] - margins_.inbound;
      if (latest >= previousEnd) {
        s_.arrivalStart[k] = std::clamp(enter, previousEnd, latest);
      } else {
        const double low = s_.depart[k] + margins_.guard;
        const double high = s_.arrive[k] - margins_.guard;
        s_.arrivalStart[k] = low <= high ? std::clamp(latest, low, high) : (s_.depart[k] + s_.arrive[k]) / 2;
      }
    }
    PlacePositioningWindows();
    for (std::size_t k = 0; k < n; ++k) {
      const double nextStart = k + 1 < n ? s_.arrivalStart[k + 1] : s_.arrivalStart[0] + period_;
      s_.arrivalEnd[k] = std::min(s_.arrivalEnd[k], nextStart);
    }
  }

  bool Unseen(std::size_t k) const { return plan_.legs[k % plan_.legs.size()].positioning; }

  // A positioning leg's arrival window opens a packed step before its
  // arrival, where the plug-in reads the leg as its own; only the last of a
  // chain has one (CutPieces), so the real leg before the chain keeps its
  // window until then.
  void PlacePositioningWindows() {
    const double step = static_cast<double>(period_) / kSteps;
    for (std::size_t k = 0; k < plan_.legs.size(); ++k) {
      if (Unseen(k)) s_.arrivalStart[k] = std::max(s_.arrive[k] - step, (s_.depart[k] + s_.arrive[k]) / 2);
    }
  }

  // Leg by leg: the cells of the cruise from the end of the previous arrival
  // window, then the arrival window in the destination's cell.
  void CutPieces() {
    const std::size_t n = plan_.legs.size();
    s_.pieces.clear();
    for (std::size_t k = 0; k < n; ++k) {
      if (Unseen(k)) {
        // No cruise windows; the arrival window of the last of a chain only.
        if (!Unseen(k + 1)) {
          s_.pieces.push_back(
              Piece{s_.arrivalStart[k], 0, plan_.legs[k].destinationCell, static_cast<int>(k), true, true});
        }
        continue;
      }
      const double from = k == 0 ? s_.arrivalEnd[n - 1] - period_ : s_.arrivalEnd[k - 1];
      const double until = s_.arrivalStart[k];
      const std::vector<CellCrossing>& crossings = plan_.legs[k].route->crossings;
      std::size_t first = 0;
      while (first + 1 < crossings.size() && TimeAtMiles(k, crossings[first + 1].fromNm) <= from) ++first;
      const int leg = static_cast<int>(k);
      if (from < until) s_.pieces.push_back(Piece{from, 0, crossings[first].cell, leg, false, true});
      for (std::size_t j = first + 1; j < crossings.size(); ++j) {
        const double at = TimeAtMiles(k, crossings[j].fromNm);
        if (at >= until) break;
        s_.pieces.push_back(Piece{at, 0, crossings[j].cell, leg, false, true});
      }
      s_.pieces.push_back(Piece{until, 0, plan_.legs[k].destinationCell, leg, true, true});
    }
  }

  // The packed time nearest to a mark of the grid.
  int64_t MarkFraction(int64_t mark) const {
    return static_cast<int64_t>(
        std::floor(static_cast<double>(mark) * markSeconds_ * kSteps / period_ + 0.5));
  }

  // The first packed time of each piece: the nearest one, or with a grid
  // the mark its kind rounds to (the header).
  void FirstFractions() {
    std::vector<Piece>& pieces = s_.pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      Piece& p = pieces[i];
      if (markSeconds_ == 0) {
        p.fraction = static_cast<int64_t>(std::floor(p.start * kSteps / period_ + 0.5));
        continue;
      }
      const double marks = p.start / markSeconds_;
      const bool afterArrival = pieces[(i + pieces.size() - 1) % pieces.size()].arrival && !p.arrival;
      p.mark = static_cast<int64_t>(p.arrival      ? std::floor(marks)
                                    : afterArrival ? std::ceil(marks)
                                                   : std::floor(marks + 0.5));
      p.fraction = MarkFraction(p.mark);
    }
    // Marks rounded different ways can come out of order where pieces lie
    // closer together than a mark; a piece never starts before the one
    // before it, so that the earlier of two on the same mark is left out
    // instead of holding the whole period.
    if (markSeconds_ == 0) return;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      if (pieces[i].fraction < pieces[i - 1].fraction) {
        pieces[i].fraction = pieces[i - 1].fraction;
        pieces[i].mark = pieces[i - 1].mark;
      }
    }
  }

  // The next packed time a start may move on to: the next step, or the next mark.
  void MoveOn(Piece& p) const {
    if (markSeconds_ == 0) {
      ++p.fraction;
    } else {
      p.fraction = MarkFraction(++p.mark);
    }
  }

  // Where no mark lets a piece start on its own leg (a leg shorter than the
  // marks around it: the hand-over of a positioning chain lasts seconds), the
  // piece starts on the packed times as without a grid, after the piece kept
  // before it and before the next.
  bool StartOffTheGrid(Piece& p, int64_t previousKept, int64_t limit) const {
    auto fraction = static_cast<int64_t>(std::floor(p.start * kSteps / period_ + 0.5));
    for (int nudge = 0; nudge <= kMaxNudges && fraction < limit; ++nudge, ++fraction) {
      if (fraction > previousKept && StartsOnLeg(fraction, p.leg)) {
        p.fraction = fraction;
        return true;
      }
    }
    return false;
  }

  // Each piece starts on its first packed time; a start that the plug-in
  // would read as another leg moves on a step (or mark) or two. A piece that
  // cannot start on its leg before the next one begins is left to the piece
  // before.
  int FitPackedTimes() {
    std::vector<Piece>& pieces = s_.pieces;
    FirstFractions();
    int merged = 0;
    int64_t previousKept = std::numeric_limits<int64_t>::min();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      Piece& p = pieces[i];
      const int64_t limit = i + 1 < pieces.size() ? pieces[i + 1].fraction : pieces[0].fraction + kSteps;
      if (p.fraction >= limit) {
        p.kept = false;  // shorter than a packed step: nothing to hold
        continue;
      }
      bool onLeg = false;
      for (int nudge = 0; nudge <= kMaxNudges && p.fraction < limit; ++nudge) {
        if (StartsOnLeg(p.fraction, p.leg)) {
          onLeg = true;
          break;
        }
        MoveOn(p);
      }
      if (!onLeg && markSeconds_ != 0) onLeg = StartOffTheGrid(p, previousKept, limit);
      if (!onLeg) {
        p.kept = false;
        if (p.fraction < limit) ++merged;
        continue;
      }
      previousKept = p.fraction;
    }
    return merged;
  }

  void Emit(std::vector<CellWindow>* out) {
    std::vector<std::size_t>& kept = s_.kept;
    kept.clear();
    for (std::size_t i = 0; i < s_.pieces.size(); ++i) {
      if (s_.pieces[i].kept) kept.push_back(i);
    }
    if (kept.empty()) return;
    const uint32_t code = plan_.periodCode;
    for (std::size_t a = 0; a < kept.size(); ++a) {
      const Piece& p = s_.pieces[kept[a]];
      const int64_t end =
          a + 1 < kept.size() ? s_.pieces[kept[a + 1]].fraction : s_.pieces[kept[0]].fraction + kSteps;
      // The plug-in reads a window across the period's end correctly only up
      // to that end. While the aircraft is still on the same leg there, the
      // part after the end is a window of its own from the period's start.
      const int64_t periodEnd = (FloorDiv(p.fraction, kSteps) + 1) * kSteps;
      const bool split = periodEnd < end && kept.size() > 1 && StartsOnLeg(0, p.leg);
      const int64_t firstEnd = split ? periodEnd : end;
      out->push_back(CellWindow{p.cell, MakeScheduleTime(code, FractionWithin(p.fraction)),
                                MakeScheduleTime(code, FractionWithin(firstEnd)), p.leg, p.arrival});
      if (split) {
        out->push_back(CellWindow{p.cell, MakeScheduleTime(code, 0),
                                  MakeScheduleTime(code, FractionWithin(end)), p.leg, p.arrival});
      }
    }
  }

  // A plain window ends before its end second and the next begins after its
  // start second, so the boundary second lies in neither. Where the period's
  // resolution has a packed time for the second before, the next window
  // starts there instead.
  void StartOnBoundarySeconds(std::vector<CellWindow>* out) const {
    if (out->size() < 2) return;
    for (std::size_t i = 0; i < out->size(); ++i) {
      const CellWindow& previous = (*out)[(i + out->size() - 1) % out->size()];
      CellWindow& window = (*out)[i];
      const uint32_t previousStart = UnpackScheduleTime(previous.start);
      const bool previousPlain = UnpackScheduleTime(previous.end) >= previousStart + 1;
      const uint32_t fraction = ScheduleTimeFraction(window.start);
      if (!previousPlain || fraction == 0) continue;
      const uint32_t boundary = UnpackScheduleTime(window.start);
      for (uint32_t step = 1; step <= 3 && step <= fraction; ++step) {
        const uint32_t earlier = fraction - step;
        if (earlier <= ScheduleTimeFraction(previous.start)) break;
        const uint16_t candidate = MakeScheduleTime(plan_.periodCode, earlier);
        const uint32_t seconds = UnpackScheduleTime(candidate);
        if (seconds + 1 < boundary) break;
        if (seconds + 1 == boundary && SelectedLeg(plan_.legs, period_, seconds) == window.leg) {
          window.start = candidate;
          break;
        }
      }
    }
  }

  // The grid a plan's boundaries lie on, in seconds; 0 for none.
  static double GridMarkSeconds(uint32_t gridSeconds, uint32_t period) {
    if (gridSeconds == 0 || period == 0) return 0;
    const double step = static_cast<double>(period) / kSteps;
    uint32_t mark = gridSeconds;
    while (mark <= period && (mark < step || period % mark != 0)) mark += gridSeconds;
    return mark <= period ? mark : 0;
  }

  const PlanCircuit& plan_;
  WindowScratch& s_;
  uint32_t period_;
  WindowMargins margins_;
  double milesPerSecond_;
  double markSeconds_;
};

}  // namespace

int SelectedLeg(std::span<const PlanLeg> legs, uint32_t periodSeconds, uint32_t entrySeconds) {
  LegClock clock(periodSeconds);
  int match = -1;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    if (clock.NextLegHolds(legs[i].departSeconds, legs[i].arriveSeconds, entrySeconds)) {
      match = static_cast<int>(i);
    }
  }
  return match;
}

WindowMargins MarginsOfPeriod(uint32_t periodSeconds) {
  const double q = static_cast<double>(periodSeconds) / kScheduleTimeSteps;
  return WindowMargins{std::max(60.0, 2.0 * q + 2.0), std::max(300.0, 4.0 * q + 4.0), q + 2.0};
}

int PlanWindows(const PlanCircuit& plan, std::vector<CellWindow>* out, WindowScratch& scratch) {
  return CircuitWindows(plan, scratch).Build(out);
}

int PlanWindows(const PlanCircuit& plan, std::vector<CellWindow>* out) {
  WindowScratchPtr scratch = MakeWindowScratch();
  return PlanWindows(plan, out, *scratch);
}

}  // namespace schedule
