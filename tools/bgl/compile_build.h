#pragma once

// From a schedule to the two data files: the compiler's library entry point.
//
//   schedule::Schedule schedule = ...;            // read from text, or built in code
//   schedule::CompileReport report;
//   if (!schedule::CompileDataSet(schedule, root, {}, &report)) { report.errors ... }
//
// writes ROOT/database/traffic.bgl and ROOT/database/taxipark.bgl together, or
// neither. Every airport position, route, cell and leg selection is worked out
// with the plug-in's own functions, so the windows in the file are those the
// plug-in will find.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "motion/lat_lon.h"
#include "plugin/grid_cell.h"
#include "tools/bgl/leg_timing.h"
#include "tools/bgl/route_cells.h"
#include "tools/bgl/schedule_cells.h"
#include "tools/bgl/schedule_model.h"
#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

namespace schedule {

struct CompileOptions {
  // Worker threads; 0: one for each CPU this process may run on.
  unsigned jobs = 0;
  // Seconds of the grid the cell windows' ends fall on (schedule_cells.h); 0: none.
  uint32_t windowGridSeconds = kDefaultWindowGridSeconds;
  // Called now and then on the calling thread with the plans done so far
  // (each plan counts twice: its windows are worked out, then written).
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// A leg whose cruise ends too far from its scheduled arrival (leg_timing.h).
struct TimingNote {
  uint32_t plan = 0;  // index into schedule.plans
  uint32_t leg = 0;   // index into its legs
  LegTiming timing;
};

struct CompileReport {
  // The schedule's problems; nothing is written when there is one.
  std::vector<Error> errors;
  // Legs whose cruise ends more than kArrivalToleranceSeconds before or after
  // their scheduled arrival, in schedule order. They are written all the same.
  std::vector<TimingNote> timing;
  std::size_t airports = 0, aircraft = 0, plans = 0, cellSchedules = 0, windows = 0, taxiPaths = 0;
  // Pieces of plans too short for the packed times, held by the window before them.
  int mergedWindows = 0;
  uint64_t trafficBytes = 0, taxiBytes = 0;
  unsigned workers = 0;
};

// Checks the schedule and, when it has no errors, writes both data files of
// ROOT (rootDir) together: under temporary names first, renamed only when
// both are complete. Returns false with report->errors when the schedule has
// errors, writing nothing; throws std::runtime_error when the files cannot be
// written, leaving the previous pair as it was.
bool CompileDataSet(const Schedule& schedule, const std::string& rootDir, const CompileOptions& options,
                    CompileReport* report);

// Reads the text schedule at schedulePath and compiles it into rootDir as
// CompileDataSet does. Returns false with the errors (a file that cannot be
// read, the schedule's problems); throws std::runtime_error as CompileDataSet.
bool CompileScheduleFile(const std::string& schedulePath, const std::string& rootDir,
                         std::vector<Error>* errors, const CompileOptions& options = {});

// The same into any two byte sinks (memory, for tests). Returns false with
// report->errors when the schedule has errors; nothing is written then.
bool CompileToSinks(const Schedule& schedule, bgl::ByteSink& traffic, bgl::ByteSink& taxi,
                    const CompileOptions& options, CompileReport* report);

// "file:line: warning: plan 1000 HB-JLA leg 2, LSGG to LSZH: <problem>; in the simulator: <effect>".
std::string FormatTimingWarning(const Schedule& schedule, const TimingNote& note);

// A checked schedule as the plug-in will see it: airport positions and cells,
// the route of every distinct airport pair, and each plan's legs with their
// packed times read back. Tests use it to look at the windows of every plan.
struct PreparedSchedule {
  struct PlanEntry {
    uint32_t planId = 0;
    uint32_t firstLeg = 0;
    uint32_t legCount = 0;
    uint32_t periodCode = 0;
    uint32_t knots = 0;
    float cruiseSpeed = 0;  // feet per second
  };
  std::vector<int32_t> rawLatitude, rawLongitude;  // per airport
  std::vector<LatLon> airportPoints;               // as the plug-in converts the raw values
  std::vector<GridCell> airportCells;
  std::vector<RouteCells> routes;  // one per distinct (from, to) airport pair
  std::vector<PlanLeg> legs;       // all plans' legs, plan after plan
  std::vector<uint32_t> legFrom;   // the airport each leg departs from (index into airports)
  std::vector<uint32_t> legTo;     // the airport each leg flies to
  std::vector<PlanEntry> plans;

  PlanCircuit Circuit(std::size_t plan) const;
};

// The schedule must have passed ValidateSchedule.
PreparedSchedule PrepareSchedule(const Schedule& schedule, unsigned workers);

}  // namespace schedule
