#pragma once

// Cell windows: when each flight plan is under way in which grid cell. The
// plug-in rebuilds its traffic from the windows of the 3 x 3 cells around the
// user, picks each window's leg by the window's start and runs the arrival,
// stand and departure only inside a window that holds the leg's arrival.
//
// A plan's windows cut its period into consecutive pieces: each window ends
// with the packed time the next one starts with, so under the plug-in's
// window test (a slot holds the seconds from its entry's start + 1 up to, not
// including, its end; a window across the period's end holds both ends) no
// second lies in two windows and a rebuild never places a plan twice. Where
// the packed times can name the second before a boundary (periods of 1 and
// 2 hours, some boundaries of 4 hours), the next window starts one packed
// step earlier and every second lies in exactly one window; elsewhere the
// boundary second itself lies in none.
//
// With a window grid of G seconds, every boundary lies on a packed time
// nearest to a multiple of G seconds of the period (a plan whose packed step
// is longer than G uses the smallest multiple of G at least that long that
// divides its period): the windows of all the plans of one period end on the
// same seconds, so the windows around the user that end together force one
// rebuild. An arrival window starts on the mark before the time it would
// start without the grid, the window after it on the mark after, so that it
// still holds the approach margin and the leg advance; a boundary between
// two cells of a cruise moves to its nearest mark. A piece that no mark lets
// start on its own leg (the seconds-long legs of a positioning hand-over)
// starts where it would without the grid. The windows still cut the period
// into consecutive pieces as above.
//
// Positioning legs are flown unseen: they have no cruise windows. The leg
// before them keeps its arrival window until the last of them has its own,
// which begins one packed step before that leg's arrival (the next real
// departure, or earlier) and holds that departure as an arrival window does;
// the positioning legs in between have none. The plug-in rebuilds as a window
// ends, so the aircraft is handed over from the one window to the other.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "plugin/grid_cell.h"
#include "tools/bgl/route_cells.h"

using namespace wt;

namespace schedule {

// One leg of a plan as the plug-in reads it back.
struct PlanLeg {
  uint32_t departSeconds = 0;         // unpacked from the packed departure time
  uint32_t arriveSeconds = 0;         // unpacked from the packed arrival time
  const RouteCells* route = nullptr;  // from the previous leg's destination to this one's
  GridCell destinationCell;           // the cell of the destination airport
  bool positioning = false;           // flown unseen (below)
};

struct PlanCircuit {
  uint32_t planId = 0;
  uint32_t periodCode = 6;         // 0..7
  float cruiseSpeed = 0;           // feet per second, as the plug-in computes it from the knots
  std::span<const PlanLeg> legs;   // a closed circuit, in flying order
  uint32_t windowGridSeconds = 0;  // 0: no grid; otherwise it divides kWindowGridDivides
};

struct CellWindow {
  GridCell cell;
  uint16_t start = 0;  // packed schedule times; end < start runs across the period's end
  uint16_t end = 0;
  int leg = 0;           // the leg the start selects
  bool arrival = false;  // holds the leg's arrival, the stand and the next departure + 900 s
};

// A window grid divides this many seconds, so that it divides every period.
inline constexpr uint32_t kWindowGridDivides = 3600;
// The window grid of a compile that is not given one, in seconds. Measured
// with FlightGear's whole world (a Wednesday) an hour from 12:00 at EHAM,
// KDFW and EGLL: without a grid 170, 165 and 222 rebuilds; with 30 s 99,
// 107 and 119; with 60 s 59, 67 and 65; with 120 s 32, 43 and 35, while half
// the aircraft come into view no later than without one and 95 % at most
// 53 s later (docs/tools.md).
inline constexpr uint32_t kDefaultWindowGridSeconds = 120;

// The leg the plug-in selects for a window starting at entrySeconds (the
// entry's start as unpacked): the last leg whose flight time holds it
// strictly, or -1.
int SelectedLeg(std::span<const PlanLeg> legs, uint32_t periodSeconds, uint32_t entrySeconds);

// The margins around the ground phases, from the period's packed-time
// resolution q = period / 8192 seconds.
struct WindowMargins {
  double advance;  // an arrival window lasts this long past the next departure + 900 s (leg advance)
  double inbound;  // an arrival window begins at least this long before the arrival
  double guard;    // a boundary stays this far inside its leg
};
WindowMargins MarginsOfPeriod(uint32_t periodSeconds);

// Reusable working space of PlanWindows.
struct WindowScratch;
struct WindowScratchDeleter {
  void operator()(WindowScratch* scratch) const;
};
using WindowScratchPtr = std::unique_ptr<WindowScratch, WindowScratchDeleter>;
WindowScratchPtr MakeWindowScratch();

// Replaces *out with the windows of one plan, in time order from the end of
// its last leg's arrival window. Returns the number of pieces the packed
// times were too coarse to start on their own leg, which the window before
// takes over. The plan must have passed the schedule checks.
int PlanWindows(const PlanCircuit& plan, std::vector<CellWindow>* out, WindowScratch& scratch);
int PlanWindows(const PlanCircuit& plan, std::vector<CellWindow>* out);

}  // namespace schedule
