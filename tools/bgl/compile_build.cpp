/*
 * Turns a checked schedule into the traffic and taxi files. PrepareSchedule resolves airports,
 * brings times to the form the file can hold and works out each distinct route once.
 * DataFileBuilder then goes over the plans twice: the first pass counts windows per cell, which
 * fixes the layout and each entry's place, and the second writes the entries there in parallel.
 * Airport lookups are used without a test for failure, so CheckSchedule has to pass before
 * anything is built. CompileDataSet commits the pair when both files are complete; CompileToSinks
 * leaves the bytes with the caller.
 */
#include "tools/bgl/compile_build.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "data/coordinates.h"
#include "data/file_format.h"
#include "data/schedule_time.h"
#include "data/units.h"
#include "motion/route_geometry.h"
#include "tools/bgl/schedule_checks.h"
#include "tools/bgl/schedule_text.h"
#include "tools/bgl/shown_text.h"
#include "tools/bgl/taxi_path_record.h"
#include "tools/bgl/workers.h"
#include "tools/bgl_writer/data_set_write.h"

using namespace wt;

namespace schedule {
namespace {

constexpr std::size_t kCellCount = std::size_t{kGridColumns} * kGridRows;

// Numbers the cells row by row, which is also their order in the file. WriteTraffic undoes it with
// the remainder (column) and the quotient (row) by kGridColumns.
std::size_t CellIndex(const GridCell& cell) { return std::size_t{cell.row} * kGridColumns + cell.column; }

// One worker's tallies. Each worker has its own, so counting needs no locks; the price is one
// counter per grid cell for each worker.
struct CellCounts {
  std::vector<uint32_t> perCell = std::vector<uint32_t>(kCellCount, 0);
  int merged = 0;
  std::size_t windows = 0;
};

// Reports progress from the calling thread (worker 0) only.
class ProgressCounter {
 public:
  ProgressCounter(const CompileOptions& options, std::size_t total) : options_(options), total_(total) {}
  void Add(unsigned worker, std::size_t plans) {
    // fetch_add returns the value before the addition, so plans is added again to get the new
    // total. Relaxed order is enough because no other data is handed over through this counter.
    const std::size_t now = done_.fetch_add(plans, std::memory_order_relaxed) + plans;
    // Keeping to one thread spares the callback from being thread-safe. The other workers' plans
    // show up at worker 0's next report, and Finish brings the display to the full total.
    if (worker == 0 && options_.progress) options_.progress(now, total_);
  }
  void Finish() {
    if (options_.progress) options_.progress(total_, total_);
  }

 private:
  const CompileOptions& options_;
  std::size_t total_;
  std::atomic<std::size_t> done_{0};
};

class DataFileBuilder {
 public:
  // Members are set in the order they are declared, not in the order listed here: workers_ must
  // stay declared before prepared_, which uses it. The progress total is twice the plans because
  // both passes report.
  DataFileBuilder(const Schedule& schedule, const CompileOptions& options, CompileReport& report)
      : schedule_(schedule),
        report_(report),
        workers_(WorkerCount(options.jobs, schedule.plans.size())),
        windowGridSeconds_(options.windowGridSeconds),
        prepared_(PrepareSchedule(schedule, workers_)),
        lookup_(schedule.airports),
        progress_(options, 2 * schedule.plans.size()) {
    report_.workers = workers_;
  }

  // Throws std::length_error, before the cell section is made, when a file
  // would be longer than its 32-bit positions address.
  void Write(bgl::ByteSink& traffic, bgl::ByteSink& taxi) {
    // The order is fixed: the layout needs the cell starts from CountWindows, FillEntries needs
    // the worker positions and uses them up, and WriteTraffic needs both the layout and the
    // entries.
    CountWindows();
    trafficLayout_.emplace(TrafficLayout());
    FillEntries();
    WriteTraffic(traffic);
    // The entries can be the largest block held here. clear() alone would keep the memory, so
    // shrink_to_fit asks for its release before the taxi file is made.
    entries_.clear();
    entries_.shrink_to_fit();
    WriteTaxi(taxi);
    progress_.Finish();
  }

 private:
  // Gives the code as the airport's own line spells it, whatever spelling a leg or path used. The
  // lookup is dereferenced directly, so the code must belong to a listed airport.
  const std::string& AirportCode(const std::string& code) const {
    return schedule_.airports[*lookup_.Find(code)].icao;
  }

  // Both passes get their circuits here, so they use the same window grid. With different grids
  // the second pass would make other windows than the first one counted.
  PlanCircuit Circuit(std::size_t plan) const {
    PlanCircuit circuit = prepared_.Circuit(plan);
    circuit.windowGridSeconds = windowGridSeconds_;
    return circuit;
  }

  // Each worker takes a contiguous run of plans, so the runs one after the
  // other keep the plans' order within every cell.
  void CountWindows() {
    counts_.assign(workers_, CellCounts{});
    RunWorkers(workers_, [&](unsigned w) {
      CellCounts& counts = counts_[w];
      const WorkRange range = RangeOfWorker(prepared_.plans.size(), workers_, w);
      WindowScratchPtr scratch = MakeWindowScratch();
      std::vector<CellWindow> windows;
      for (std::size_t p = range.first; p < range.last; ++p) {
        // The counts take all that windows holds after this call, so PlanWindows has to replace
        // the contents and not add to them. It returns the number of merged windows.
        counts.merged += PlanWindows(Circuit(p), &windows, *scratch);
        for (const CellWindow& window : windows) ++counts.perCell[CellIndex(window.cell)];
        counts.windows += windows.size();
        if ((p & 255) == 255) progress_.Add(w, 256);
      }
      progress_.Add(w, (range.last - range.first) % 256);
    });
    // Where each worker's entries of each cell begin in the cell section.
    cellStart_.assign(kCellCount + 1, 0);
    positions_.assign(workers_, std::vector<uint64_t>(kCellCount, 0));
    // A running sum over cells and, within a cell, over workers, counted in entries and not bytes.
    // If cell 0 has 2 windows from worker 0 and 3 from worker 1, they start at 0 and 2, and cell 1
    // starts at 5.
    for (std::size_t c = 0; c < kCellCount; ++c) {
      uint64_t at = cellStart_[c];
      for (unsigned w = 0; w < workers_; ++w) {
        positions_[w][c] = at;
        at += counts_[w].perCell[c];
      }
      cellStart_[c + 1] = at;
    }
    // The workers are finished here, so their tallies are added up on one thread without locks.
    for (CellCounts& counts : counts_) {
      report_.mergedWindows += counts.merged;
      report_.windows += counts.windows;
    }
    counts_.clear();
    NoteTiming();
  }

  // The legs whose cruise does not fit their arrival: counted, then kept.
  void NoteTiming() {
    // Goes over the same legs twice, so that the list is reserved at its exact length before the
    // notes are kept.
    for (int keep = 0; keep < 2; ++keep) {
      std::size_t count = 0;
      for (std::size_t p = 0; p < prepared_.plans.size(); ++p) {
        const PreparedSchedule::PlanEntry& plan = prepared_.plans[p];
        const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
        for (uint32_t k = 0; k < plan.legCount; ++k) {
          const PlanLeg& leg = prepared_.legs[plan.firstLeg + k];
          if (leg.positioning) continue;  // never shown: its cruise has no windows
          // The leg times were packed and unpacked by PrepareSchedule, so the timing is judged on
          // what the file will hold and not on the schedule's own seconds.
          const LegTiming timing =
              TimeLeg(leg.route->distanceNm, plan.cruiseSpeed, leg.departSeconds, leg.arriveSeconds, period);
          if (!timing.OutsideTolerance()) continue;
          ++count;
          // Stores the plan's index and the leg's index within that plan, not the plan id;
          // FormatTimingWarning uses both to find the leg again.
          if (keep == 1) report_.timing.push_back(TimingNote{static_cast<uint32_t>(p), k, timing});
        }
      }
      if (keep == 0) report_.timing.reserve(count);
    }
  }

  // Every worker writes its windows straight to their place in the cell
  // section: cell after cell in grid order, plans in schedule order within a cell.
  void FillEntries() {
    entries_.assign(static_cast<std::size_t>(cellStart_.back()) * kCellEntryBytes, 0);
    RunWorkers(workers_, [&](unsigned w) {
      // Each worker moves its own positions through slots set aside for it, so all can write to
      // entries_ without locks. This holds because the worker ranges and the windows are the same
      // as in CountWindows; one window more in a cell would overwrite a neighbour's slot.
      std::vector<uint64_t>& next = positions_[w];
      const WorkRange range = RangeOfWorker(prepared_.plans.size(), workers_, w);
      WindowScratchPtr scratch = MakeWindowScratch();
      std::vector<CellWindow> windows;
      for (std::size_t p = range.first; p < range.last; ++p) {
        PlanWindows(Circuit(p), &windows, *scratch);
        const uint32_t planId = prepared_.plans[p].planId;
        for (const CellWindow& window : windows) {
          // Takes the worker's next free slot in this cell and moves on by one, which keeps the
          // plans in schedule order.
          const uint64_t at = next[CellIndex(window.cell)]++;
          bgl::EncodeCellEntry(entries_.data() + at * kCellEntryBytes,
                               bgl::CellEntry{planId, window.start, window.end});
        }
        if ((p & 255) == 255) progress_.Add(w, 256);
      }
      progress_.Add(w, (range.last - range.first) % 256);
    });
    // The positions now stand behind the last entries written and no longer mark where a run
    // begins; cellStart_ still does.
    positions_.clear();
  }

  bgl::Aircraft AircraftRecord(const Aircraft& a) const {
    return bgl::Aircraft{a.id, static_cast<uint16_t>(a.cruiseKnots), a.title, std::nullopt};
  }

  // Works out the section sizes from counts and lengths alone, before any record is made. They
  // must agree byte for byte with what WriteTraffic appends, since the head and its positions go
  // out first.
  bgl::FileLayout TrafficLayout() const {
    bgl::SectionSize airports{static_cast<uint32_t>(schedule_.airports.size()),
                              uint64_t{kAirportRecordBytes} * schedule_.airports.size()};
    bgl::SectionSize aircraft{static_cast<uint32_t>(schedule_.aircraft.size()), 0};
    for (const Aircraft& a : schedule_.aircraft) aircraft.bytes += bgl::AircraftRecordBytes(a.title.size());
    bgl::SectionSize plans{static_cast<uint32_t>(schedule_.plans.size()), 0};
    for (const Plan& plan : schedule_.plans) plans.bytes += bgl::FlightPlanRecordBytes(plan.legs.size());
    bgl::SectionSize cells;
    for (std::size_t c = 0; c < kCellCount; ++c) {
      const uint64_t n = cellStart_[c + 1] - cellStart_[c];
      // A cell without windows gets no record. WriteTraffic skips by the same test, and the two
      // must stay alike or the record count in the layout would be off.
      if (n == 0) continue;
      ++cells.records;
      cells.bytes += bgl::CellScheduleRecordBytes(static_cast<std::size_t>(n));  // entries held in memory
    }
    return bgl::FileLayout::Traffic(airports, aircraft, plans, cells);
  }

  void WriteTraffic(bgl::ByteSink& out) {
    const bgl::FileLayout& layout = *trafficLayout_;
    // Output goes forward: head, then each section header followed by its records. The section
    // numbers 0 to 3 follow the order of the arguments in TrafficLayout.
    out.Write(layout.Head());

    bgl::Bytes chunk;
    out.Write(layout.SectionHeader(0));
    for (std::size_t i = 0; i < schedule_.airports.size(); ++i) {
      const Airport& a = schedule_.airports[i];
      bgl::AppendAirport(chunk, bgl::Airport{a.icao, prepared_.rawLatitude[i], prepared_.rawLongitude[i],
                                             a.elevationMetres});
    }
    Flush(out, chunk);
    out.Write(layout.SectionHeader(1));
    for (const Aircraft& a : schedule_.aircraft) bgl::AppendAircraft(chunk, AircraftRecord(a));
    Flush(out, chunk);
    out.Write(layout.SectionHeader(2));
    for (std::size_t p = 0; p < schedule_.plans.size(); ++p) {
      bgl::AppendFlightPlan(chunk, PlanRecord(p));
      // Plans are handed on once more than 1 MiB (1048576 bytes) has gathered, so the buffer does
      // not grow with the size of the schedule.
      if (chunk.size() > (1u << 20)) Flush(out, chunk);
    }
    Flush(out, chunk);
    out.Write(layout.SectionHeader(3));
    for (std::size_t c = 0; c < kCellCount; ++c) {
      const uint64_t n = cellStart_[c + 1] - cellStart_[c];
      if (n == 0) continue;
      ++report_.cellSchedules;
      // The write below leaves chunk as it is, so it is emptied for each cell; otherwise the
      // earlier heads would be written again.
      chunk.clear();
      bgl::AppendCellScheduleHead(chunk, static_cast<uint16_t>(c % kGridColumns),
                                  static_cast<uint16_t>(c / kGridColumns), static_cast<uint32_t>(n));
      out.Write(chunk);
      // The entries of a cell already lie together in file order, so they go out straight from
      // entries_ without a copy.
      out.Write(entries_.data() + cellStart_[c] * kCellEntryBytes,
                static_cast<std::size_t>(n * kCellEntryBytes));
    }
    chunk.clear();
    report_.trafficBytes = layout.FileBytes();
  }

  // The same index serves the schedule's plan and its prepared entry, because PrepareSchedule adds
  // one entry per plan in order.
  bgl::FlightPlan PlanRecord(std::size_t p) const {
    const Plan& plan = schedule_.plans[p];
    const uint32_t code = prepared_.plans[p].periodCode;
    bgl::FlightPlan record;
    record.planId = plan.planId;
    record.aircraftId = plan.aircraftId;
    record.tailNumber = plan.tailNumber;
    record.percent = static_cast<uint8_t>(plan.percent);
    record.periodCode = static_cast<uint8_t>(code);
    record.planFlag = plan.planFlag;
    record.legs.reserve(plan.legs.size());
    for (const Leg& leg : plan.legs) {
      bgl::Leg out;
      // Packed with the plan's period code, the same one PrepareSchedule used, so the file holds
      // the times from which the windows were worked out.
      out.departTime = PackScheduleTime(leg.departSeconds, code);
      out.arriveTime = PackScheduleTime(leg.arriveSeconds, code);
      out.arriveIcao = AirportCode(leg.destination);
      out.flightLevel = static_cast<uint16_t>(leg.flightLevel);
      out.flightNumber = static_cast<uint16_t>(leg.flightNumber);
      out.legFlag = leg.legFlag;
      out.spareFlag = leg.positioning;  // bit 25, which the plug-in never reads: marks the leg for tools
      record.legs.push_back(std::move(out));
    }
    return record;
  }

  void WriteTaxi(bgl::ByteSink& out) {
    bgl::SectionSize paths;
    // A path becomes one record for each of its flight numbers: a path with 3 flights counts as 3
    // records and 3 times its record length. The sizes must be complete before the head is
    // written.
    for (const Path& path : schedule_.paths) {
      paths.records += static_cast<uint32_t>(path.flightNumbers.size());
      paths.bytes += bgl::TaxiPathRecordBytes(path.nodes.size()) * path.flightNumbers.size();
    }
    const bgl::FileLayout layout = bgl::FileLayout::Taxi(paths);
    out.Write(layout.Head());
    out.Write(layout.SectionHeader(4));
    bgl::Bytes chunk;
    for (const Path& path : schedule_.paths) {
      // The record is built once per path. Its flight number is then changed before each append,
      // so the records of one path differ in that field alone.
      bgl::TaxiPath record = BuildTaxiPathRecord(path, AirportCode(path.icao));
      for (uint32_t flight : path.flightNumbers) {
        record.flightNumber = static_cast<uint16_t>(flight);
        bgl::AppendTaxiPath(chunk, record);
        if (chunk.size() > (1u << 20)) Flush(out, chunk);
      }
    }
    Flush(out, chunk);
    report_.taxiPaths = paths.records;
    report_.taxiBytes = layout.FileBytes();
  }

  // Emptying the buffer after the write lets the next records reuse it and keeps these bytes from
  // going out twice.
  static void Flush(bgl::ByteSink& out, bgl::Bytes& chunk) {
    out.Write(chunk);
    chunk.clear();
  }

  const Schedule& schedule_;
  CompileReport& report_;
  unsigned workers_;
  uint32_t windowGridSeconds_;
  PreparedSchedule prepared_;
  AirportLookup lookup_;
  ProgressCounter progress_;
  std::vector<CellCounts> counts_;
  std::vector<uint64_t> cellStart_;               // per cell, and the total at the end
  std::vector<std::vector<uint64_t>> positions_;  // per worker and cell
  std::vector<uint8_t> entries_;                  // the cell section's entries, in file order
  std::optional<bgl::FileLayout> trafficLayout_;
};

// Replaces the errors of an earlier run and sets the three totals even when the check fails. The
// window and cell tallies are added to later and not reset here, so a report used twice would hold
// sums.
bool CheckSchedule(const Schedule& schedule, CompileReport* report) {
  report->errors.clear();
  ValidateSchedule(schedule, &report->errors);
  report->airports = schedule.airports.size();
  report->aircraft = schedule.aircraft.size();
  report->plans = schedule.plans.size();
  return report->errors.empty();
}

std::string Location(const SourceLine& at) {
  if (at.FileName().empty()) return "";
  return at.FileName() + ":" + std::to_string(at.line) + ": ";
}

}  // namespace

// Returns a reference, so the case without a file needs a string that outlives the call, hence the
// static one.
const std::string& SourceLine::FileName() const {
  static const std::string kNone;
  return file ? *file : kNone;
}

// The reason quotes words of the schedule, which may hold anything.
std::string FormatError(const Error& error) {
  const std::string& file = error.at.FileName();
  std::string reason = bgl_cli::ShownText(error.reason);
  if (file.empty()) return reason;
  if (error.at.line == 0) return file + ": " + reason;
  return file + ":" + std::to_string(error.at.line) + ": " + reason;
}

// The circuit views the plan's run within the shared leg list without copying it, so it is valid
// as long as this object lives and its legs are not resized.
PlanCircuit PreparedSchedule::Circuit(std::size_t plan) const {
  const PlanEntry& entry = plans[plan];
  return PlanCircuit{entry.planId, entry.periodCode, entry.cruiseSpeed,
                     std::span<const PlanLeg>(legs.data() + entry.firstLeg, entry.legCount)};
}

PreparedSchedule PrepareSchedule(const Schedule& schedule, unsigned workers) {
  PreparedSchedule prepared;
  const AirportLookup lookup(schedule.airports);
  for (const Airport& a : schedule.airports) {
    const int32_t lat = RawLatitudeOfDegrees(a.latitudeDeg);
    const int32_t lon = RawLongitudeOfDegrees(a.longitudeDeg);
    // These per-airport lists grow in step with schedule.airports, so the index from an airport
    // lookup fits each of them.
    prepared.rawLatitude.push_back(lat);
    prepared.rawLongitude.push_back(lon);
    // The plug-in's reader and its route setup, from the raw values on.
    const DegreesMinutes dm = ConvertCoordinates(lat, lon);
    const LatLon point = LatLonToRadians(dm.latDegrees, dm.latMinutes, dm.lonDegrees, dm.lonMinutes);
    prepared.airportPoints.push_back(point);
    prepared.airportCells.push_back(CellOfLatLon(point));
  }
  std::unordered_map<uint32_t, uint32_t> knots;
  // emplace keeps the first aircraft of an id and ignores later ones, the same choice
  // FormatTimingWarning makes by stopping at its first match.
  for (const Aircraft& a : schedule.aircraft) knots.emplace(a.id, a.cruiseKnots);

  // The distinct airport pairs of all legs, each route worked out once.
  std::unordered_map<uint64_t, uint32_t> routeOfPair;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  std::vector<uint32_t> legRoute;
  std::size_t legCount = 0;
  // Counts all legs first, so that the per-leg lists below are reserved in one go.
  for (const Plan& plan : schedule.plans) legCount += plan.legs.size();
  prepared.legs.reserve(legCount);
  prepared.legFrom.reserve(legCount);
  prepared.legTo.reserve(legCount);
  legRoute.reserve(legCount);
  prepared.plans.reserve(schedule.plans.size());
  for (const Plan& plan : schedule.plans) {
    PreparedSchedule::PlanEntry entry;
    entry.planId = plan.planId;
    // A plan's legs lie together in the shared list; the start and the count are all that is
    // needed to find them.
    entry.firstLeg = static_cast<uint32_t>(prepared.legs.size());
    entry.legCount = static_cast<uint32_t>(plan.legs.size());
    entry.periodCode = static_cast<uint32_t>(PeriodCodeOfHours(plan.periodHours));
    entry.knots = knots[plan.aircraftId];
    entry.cruiseSpeed = CruiseSpeedFeetPerSecond(entry.knots);
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
      const Leg& leg = plan.legs[i];
      // A plan is a closed circuit, so a leg departs from where the leg before it arrived, and the
      // first leg from the destination of the last. With 3 legs, i = 0 gives (0 + 3 - 1) % 3 = 2.
      // Adding the size first keeps the unsigned sum from going below zero.
      const Leg& previous = plan.legs[(i + plan.legs.size() - 1) % plan.legs.size()];
      const uint32_t from = *lookup.Find(previous.destination);
      const uint32_t to = *lookup.Find(leg.destination);
      // Origin in the upper 32 bits, destination in the lower, so the direction counts: 1 to 2
      // gives 4294967298 and 2 to 1 gives 8589934593, two separate routes.
      const uint64_t key = (uint64_t{from} << 32) | to;
      // The index offered is the place the pair takes if it is new. A known pair keeps its first
      // index, and pairs grows just for new ones, so the two stay in step.
      auto [it, fresh] = routeOfPair.emplace(key, static_cast<uint32_t>(pairs.size()));
      if (fresh) pairs.emplace_back(from, to);
      legRoute.push_back(it->second);
      PlanLeg out;
      // The round trip leaves the time as the packed form can hold it, so what is worked out from
      // it matches what a reader gets from the file.
      out.departSeconds = UnpackScheduleTime(PackScheduleTime(leg.departSeconds, entry.periodCode));
      out.arriveSeconds = UnpackScheduleTime(PackScheduleTime(leg.arriveSeconds, entry.periodCode));
      out.destinationCell = prepared.airportCells[to];
      out.positioning = leg.positioning;
      prepared.legs.push_back(out);
      prepared.legFrom.push_back(from);
      prepared.legTo.push_back(to);
    }
    prepared.plans.push_back(entry);
  }
  // Sized before the workers start: each then fills its own slots, and no growth moves the routes
  // while others write.
  prepared.routes.resize(pairs.size());
  // Counts one unit of work per 16 pairs plus one: 40 pairs make 3 units, and no pairs still make
  // 1.
  const unsigned routeWorkers = WorkerCount(workers, pairs.size() / 16 + 1);
  RunWorkers(routeWorkers, [&](unsigned w) {
    const WorkRange range = RangeOfWorker(pairs.size(), routeWorkers, w);
    for (std::size_t i = range.first; i < range.last; ++i) {
      prepared.routes[i] =
          CellsAlongRoute(prepared.airportPoints[pairs[i].first], prepared.airportPoints[pairs[i].second]);
    }
  });
  // Set last, when the routes no longer move. The pointers lead into prepared.routes, so they
  // survive a move of the whole object, while the legs of a copy would still point into the
  // original's routes.
  for (std::size_t i = 0; i < prepared.legs.size(); ++i)
    prepared.legs[i].route = &prepared.routes[legRoute[i]];
  return prepared;
}

// Writes both files; false with the error when one would be longer than its
// positions address (its cell schedules are known only once worked out).
bool BuildFiles(const Schedule& schedule, const CompileOptions& options, CompileReport* report,
                bgl::ByteSink& traffic, bgl::ByteSink& taxi) {
  // Turns just the length error into an entry in the report; other exceptions pass on to the
  // caller. The taxi layout is made after the traffic file is written, so false does not mean that
  // the sinks are still empty.
  try {
    DataFileBuilder(schedule, options, *report).Write(traffic, taxi);
  } catch (const std::length_error& e) {
    report->errors.push_back(Error{schedule.source, std::string("the data files cannot be written with "
                                                                "all their cell schedules: ") +
                                                        e.what()});
    return false;
  }
  return true;
}

bool CompileToSinks(const Schedule& schedule, bgl::ByteSink& traffic, bgl::ByteSink& taxi,
                    const CompileOptions& options, CompileReport* report) {
  if (!CheckSchedule(schedule, report)) return false;
  return BuildFiles(schedule, options, report, traffic, taxi);
}

bool CompileDataSet(const Schedule& schedule, const std::string& rootDir, const CompileOptions& options,
                    CompileReport* report) {
  // Checked before the write object exists, so a schedule with errors does not get as far as the
  // output folder.
  if (!CheckSchedule(schedule, report)) return false;
  bgl::DataSetWrite write(rootDir);
  if (!BuildFiles(schedule, options, report, write.Traffic(), write.Taxi())) return false;
  // The last step, reached when both files were built in full. An earlier return or exception
  // leaves the write uncommitted.
  write.Commit();
  return true;
}

bool CompileScheduleFile(const std::string& schedulePath, const std::string& rootDir,
                         std::vector<Error>* errors, const CompileOptions& options) {
  Schedule schedule;
  errors->clear();
  ReadScheduleFile(schedulePath, &schedule, errors);
  if (!errors->empty()) return false;
  CompileReport report;
  // The report stays local: its errors go back to the caller, while timing notes and totals are
  // dropped. A caller who wants those uses CompileDataSet.
  const bool written = CompileDataSet(schedule, rootDir, options, &report);
  *errors = std::move(report.errors);
  return written;
}

std::string FormatTimingWarning(const Schedule& schedule, const TimingNote& note) {
  const Plan& plan = schedule.plans[note.plan];
  const Leg& leg = plan.legs[note.leg];
  // Finds the departure airport as PrepareSchedule does: for the first leg it is the destination
  // of the plan's last leg.
  const Leg& previous = plan.legs[(note.leg + plan.legs.size() - 1) % plan.legs.size()];
  uint32_t knots = 0;
  for (const Aircraft& a : schedule.aircraft) {
    if (a.id == plan.aircraftId) {
      knots = a.cruiseKnots;
      break;
    }
  }
  const auto code = static_cast<uint32_t>(PeriodCodeOfHours(plan.periodHours));
  // Repeats the packing of PrepareSchedule, so the times named in the warning are those from which
  // the note was made.
  const uint32_t depart = UnpackScheduleTime(PackScheduleTime(leg.departSeconds, code));
  const uint32_t arrive = UnpackScheduleTime(PackScheduleTime(leg.arriveSeconds, code));
  // The airports under their own spelling, as the file holds them.
  const AirportLookup airports(schedule.airports);
  // An unknown code falls back on the first airport, so the text can be made without a failed
  // lookup being dereferenced; the airport list must not be empty.
  const std::string& from = schedule.airports[airports.Find(previous.destination).value_or(0)].icao;
  const std::string& to = schedule.airports[airports.Find(leg.destination).value_or(0)].icao;
  const TimingText text = DescribeTiming(note.timing, depart, arrive, PeriodSecondsOfCode(code), knots, from,
                                         to, leg.flightLevel);
  // The line starts with FILE:LINE when the leg's file is known; without a file name it starts at
  // "warning:".
  return Location(leg.at) + "warning: plan " + std::to_string(plan.planId) + " " + plan.tailNumber + ", " +
         from + " to " + to + ": " + text.problem + "; in the simulator: " + text.effect;
}

}  // namespace schedule
