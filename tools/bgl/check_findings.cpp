#include "tools/bgl/check_findings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/airport_index.h"
#include "data/byte_cursor.h"
#include "data/file_bytes.h"
#include "data/schedule_time.h"
#include "data/section_index.h"
#include "data/taxi_file.h"
#include "data/traffic_sections.h"
#include "data/value_limits.h"
#include "motion/route_geometry.h"
#include "motion/taxi_path_match.h"
#include "motion/traffic_slot.h"
#include "tools/bgl/dump_render.h"
#include "tools/bgl/entries_by_plan.h"
#include "tools/bgl/leg_timing.h"
#include "tools/bgl/overlap_pairs.h"
#include "tools/bgl/terminal.h"
#include "tools/bgl_writer/pair_stamp.h"
#include "traffic/leg_selection.h"
#include "traffic/schedule_window.h"

using namespace wt;

namespace bgl_cli {
namespace {

constexpr const char* kTrafficName = "traffic.bgl";
constexpr const char* kTaxiName = "taxipark.bgl";
// The longest model title a slot keeps.
constexpr std::size_t kModelNameLimit = sizeof(TrafficSlot::modelName) - 1;

// The most cell entries a 3 x 3 block of cells may hold before a rebuild
// there is slow: a rebuild fills a slot for every entry and places them all
// in one frame. Measured with wendrel-soak (release build, in-process
// simulated host, an idle machine) at the generated hub (bench/gen_schedule.py
// --hub 1100 and --hub 2200): 5,130 slots in 3.6 ms, 10,266 in 7.2 ms, about
// 0.7 us a slot with its creation. 8,000 is then some 5.6 ms, a third of a
// frame at 60 frames a second, before the simulator's own, far dearer, cost
// of creating each of those objects.
constexpr std::size_t kMaxBlockEntries = 8000;
// How many plan ids an unscheduled-plans finding names.
constexpr std::size_t kNamedPlans = 5;

std::string Quoted(const char* field, std::size_t maxBytes) {
  return "\"" + PrintableField(field, maxBytes) + "\"";
}

std::string PlanName(const FlightPlan& plan) {
  return "flight plan " + std::to_string(plan.planId) + " " + Quoted(plan.tailNumber, sizeof plan.tailNumber);
}

std::string CellName(const CellSchedule& cell) {
  return "cell " + std::to_string(cell.cellColumn) + "," + std::to_string(cell.cellRow);
}

std::string LowerCode(const char* code) {
  std::string text;
  for (std::size_t i = 0; i < 4 && code[i] != '\0'; ++i) {
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
  }
  return text;
}

// A code field up to its first NUL, at most four characters, as the taxi
// path match compares them.
std::string CodeText(const char* field) { return std::string(field, strnlen(field, 4)); }

// One held stretch of a window, in seconds of the period, both ends held.
// Progress on standard error while a large data set is checked, on a terminal only.
class CheckProgress {
 public:
  explicit CheckProgress(bool shown) : shown_(shown) {}
  void Show(const char* what, std::size_t done, std::size_t total) {
    if (!shown_ || total < 2000) return;
    const int percent = static_cast<int>(done * 100 / total);
    if (percent == last_ && what == lastWhat_) return;
    last_ = percent;
    lastWhat_ = what;
    width_ = std::max(width_, std::fprintf(stderr, "\rchecking %s %3d%%", what, percent) - 1);
    std::fflush(stderr);
  }
  void Done() {
    if (shown_ && last_ >= 0) EraseProgressLine(width_);
  }

 private:
  bool shown_;
  int last_ = -1;
  int width_ = 0;
  const char* lastWhat_ = nullptr;
};

// A cell entry of a first cell schedule, with where it lies: its position
// among all the entries of the first schedules in file order, its schedule
// (an index into the first schedules) and its index there.
struct EntryRef {
  CellEntry entry{};
  uint32_t position = 0;
  uint32_t cell = 0;
  uint32_t index = 0;
};

enum class EntryProblem : uint8_t { kMissingPlan, kNoLeg };

// A finding of one cell entry, kept until the findings before it are out.
struct EntryNote {
  EntryRef ref;
  EntryProblem problem = EntryProblem::kMissingPlan;
  char tail[8] = {};  // the plan's tail number, for kNoLeg
};

// A plan's overlapping windows: its first pair and how many pairs there are.
struct OverlapNote {
  uint32_t position = 0;  // the plan's first entry
  const FlightPlan* plan = nullptr;
  HeldSpan first;
  HeldSpan second;
  std::size_t pairs = 0;
};

class Checker {
 public:
  Checker(const DataSetLoad& set, const CheckOptions& options, const FindingSink& sink)
      : set_(set), data_(*set.manager), options_(options), progress_(options.progress), sink_(sink) {}

  void Run() {
    CheckFile(set_.traffic, kTrafficName);
    CheckFile(set_.taxi, kTaxiName);
    CheckPair();
    CheckTrafficSizes();
    CheckTaxiSizes();
    IndexRecords();
    CheckAirports();
    CheckAircraft();
    CheckPlans();
    CheckCells();
    progress_.Done();
  }

 private:
  void Add(const char* code, const char* file, std::string record, std::string problem, std::string effect) {
    sink_(Finding{code, file, std::move(record), std::move(problem), std::move(effect)});
  }

  // --- the files themselves -------------------------------------------------

  void CheckFile(const FileLoad& load, const char* name) {
    const std::string shown = load.messages.empty() ? "" : "the message \"" + load.messages.front() + "\"";
    const std::string effect =
        shown + (load.kind == DataFileKind::kTaxi ? ", no taxi paths: every arriving and departing aircraft "
                                                    "is parked at 50050 ft"
                                                  : ", no traffic at all");
    if (!load.unreadable.empty() || load.report.status == kLoadNotOpened) {
      Add("not-opened", name, load.path, load.unreadable.empty() ? "cannot be opened" : load.unreadable,
          effect);
      return;
    }
    if (load.report.status == kLoadOk) return;
    const std::string where = load.report.failed ? DescribeFailure(load.report.failure) : "read error";
    Add("read-error", name, load.path, where,
        shown + ", and nothing from that point on is loaded (records before it are used)");
  }

  // Both files stamped by the writer with one pair id (pair_stamp.h).
  void CheckPair() {
    const std::string problem =
        bgl::MixedPairProblem(bgl::ReadPairStamp(set_.traffic.path), bgl::ReadPairStamp(set_.taxi.path));
    if (problem.empty()) return;
    Add("mixed-pair", kTaxiName, set_.taxi.path, problem,
        "the plug-in flies one write's flight plans over the other write's taxi paths: aircraft taxi and "
        "park on ground that is not theirs, or out of sight where no path matches");
  }

  // A cursor over the file at the section's first record, as its header
  // names it; nothing when the header or its pointer is cut short.
  static std::optional<ByteCursor> AtFirstRecord(const std::vector<uint8_t>& bytes,
                                                 const SectionDescriptor& section,
                                                 uint32_t sectionHeaderBytes) {
    ByteCursor cursor(bytes.data(), bytes.size());
    cursor.Seek(section.headerPosition);
    auto header = cursor.Take(sectionHeaderBytes);
    if (!header) return std::nullopt;
    header->Skip(4);
    auto first = header->ReadU32();
    if (!first) return std::nullopt;
    cursor.Seek(*first);
    return cursor;
  }

  // Walks the records of a section the way the reader's stream moves through
  // them (head plus whole sub-records; a remainder is left in the stream) and
  // reports the first record whose size leaves one.
  void CheckSection(const std::vector<uint8_t>& bytes, const SectionDescriptor& section,
                    uint32_t sectionHeaderBytes, uint32_t recordsRead, uint32_t headBytes, uint32_t subBytes,
                    const char* file, const char* sectionName, const char* subName) {
    std::optional<ByteCursor> records = AtFirstRecord(bytes, section, sectionHeaderBytes);
    if (!records) return;
    ByteCursor& cursor = *records;
    for (uint32_t i = 0; i < recordsRead && i < section.recordCount; ++i) {
      const uint64_t at = cursor.Position();
      auto size = cursor.ReadU32();
      if (!size || *size < headBytes) return;
      const uint32_t subRecords = (*size - headBytes) / subBytes;
      const uint32_t remainder = (*size - headBytes) % subBytes;
      if (remainder != 0) {
        Add("size-remainder", file,
            std::string(sectionName) + " record " + std::to_string(i) + " at offset " + std::to_string(at),
            "record size " + std::to_string(*size) + " is not " + std::to_string(headBytes) + " + " +
                std::to_string(subBytes) + " x " + subName + "s (" + std::to_string(remainder) +
                " bytes left over)",
            "those bytes are read as the start of the next record, so every record after it is misread");
        return;
      }
      cursor.Seek(at + headBytes + static_cast<uint64_t>(subRecords) * subBytes);
    }
  }

  void CheckTrafficSizes() {
    const FileLoad& load = set_.traffic;
    if (!load.unreadable.empty() || !load.report.indexRead) return;
    const std::vector<uint8_t> bytes = ReadBytes(load.path);
    const SectionIndex& index = load.report.index;
    CheckSection(bytes, index.flightPlans, kTrafficSectionHeaderBytes, load.report.flightPlansRead,
                 kFlightPlanHeadBytes, kFlightLegBytes, kTrafficName, "flight plans", "leg");
    ReadPositioningMarks(bytes, index.flightPlans, load.report.flightPlansRead);
    CheckSection(bytes, index.cellSchedules, kTrafficSectionHeaderBytes, load.report.cellSchedulesRead,
                 kCellScheduleHeadBytes, kCellEntryBytes, kTrafficName, "cell schedules", "entry");
  }

  void CheckTaxiSizes() {
    const FileLoad& load = set_.taxi;
    if (!load.unreadable.empty() || !load.report.indexRead) return;
    const std::vector<uint8_t> bytes = ReadBytes(load.path);
    CheckSection(bytes, load.report.index.taxiPaths, kTaxiSectionHeaderBytes, load.report.taxiPathsRead,
                 kTaxiPathHeadBytes, kTaxiNodeBytes, kTaxiName, "taxi paths", "node");
  }

  // The spare bit of each leg word (the plug-in never reads it; the compiler
  // sets it on positioning legs), per flight plan record in file order.
  void ReadPositioningMarks(const std::vector<uint8_t>& bytes, const SectionDescriptor& section,
                            uint32_t recordsRead) {
    std::optional<ByteCursor> records = AtFirstRecord(bytes, section, kTrafficSectionHeaderBytes);
    if (!records) return;
    ByteCursor& cursor = *records;
    for (uint32_t i = 0; i < recordsRead && i < section.recordCount; ++i) {
      const uint64_t at = cursor.Position();
      auto size = cursor.ReadU32();
      if (!size || *size < kFlightPlanHeadBytes) return;
      const uint32_t legs = (*size - kFlightPlanHeadBytes) / kFlightLegBytes;
      std::vector<bool>& marks = positioning_.emplace_back();
      for (uint32_t k = 0; k < legs; ++k) {
        cursor.Seek(at + kFlightPlanHeadBytes + uint64_t{k} * kFlightLegBytes + 8);
        auto word = cursor.ReadU32();
        if (!word) return;
        marks.push_back(DecodeLegWord(*word).spareFlag != 0);
      }
      cursor.Seek(at + *size);
    }
  }

  bool Positioning(std::size_t plan, std::size_t leg) const {
    return plan < positioning_.size() && leg < positioning_[plan].size() && positioning_[plan][leg];
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    try {
      return ReadFileBytes(path).bytes;
    } catch (const std::bad_alloc&) {
      return {};
    }
  }

  // --- lookups ---------------------------------------------------------------

  // Plans, aircraft and taxi paths are found by the plug-in's own lookups,
  // which answer with the first match in file order; the records as they
  // would match ignoring case are indexed here for the hints.
  void IndexRecords() {
    for (const TaxiPath& p : data_.taxiPaths) {
      const char direction = DirectionOf(p.pathCode);
      if (direction == 0) continue;
      firstPathIgnoringCase_.emplace(PathKey(p.icao, p.flightNumber, direction), &p);
    }
    for (const AirportRecord& a : data_.airports) airportIgnoringCase_.emplace(LowerCode(a.icao), &a);
  }

  static char DirectionOf(char pathCode) {
    if (pathCode == 'A' || pathCode == 'a') return 'A';
    if (pathCode == 'D' || pathCode == 'd') return 'D';
    return 0;
  }

  // The code up to its first NUL (at most four characters) in lower case, the
  // flight number and the direction, in one number.
  static uint64_t PathKey(const char* code, uint16_t flight, char direction) {
    uint64_t key = uint64_t{flight} << 32 | uint64_t{static_cast<unsigned char>(direction)} << 48;
    for (std::size_t i = 0; i < 4 && code[i] != '\0'; ++i) {
      key |= uint64_t{static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(code[i])))}
             << (8 * i);
    }
    return key;
  }

  const AircraftRecord* AircraftHead(uint32_t aircraftId) const { return data_.FindAircraft(aircraftId); }
  const FlightPlan* PlanHead(uint32_t planId) const { return data_.FindFlightPlan(planId); }

  // --- traffic schedule records --------------------------------------------

  void CheckAirports() {
    std::map<std::string, std::vector<const AirportRecord*>> byCode;
    for (const AirportRecord& a : data_.airports) {
      byCode[LowerCode(a.icao)].push_back(&a);
      if (!AirportUsable(a)) {
        Add("unusable-airport", kTrafficName, "airport " + Quoted(a.icao, 4),
            "its latitude lies beyond a pole",
            "no route goes to or from it: aircraft of such legs do not appear");
      }
    }
    for (const TaxiPath& path : data_.taxiPaths) {
      if (path.outOfRange == 0) continue;
      Add("unusable-taxi-path", kTaxiName,
          "taxi path " + Quoted(path.icao, 4) + " " + std::string(1, path.pathCode) + " flight " +
              std::to_string(path.flightNumber),
          "a position, heading or segment length is not a finite number within the world",
          "the path is never used: aircraft of that flight are parked at 50050 ft as without a path");
    }
    for (const auto& [code, airports] : byCode) {
      if (airports.size() < 2) continue;
      std::string spellings;
      for (const AirportRecord* a : airports)
        spellings += (spellings.empty() ? "" : ", ") + Quoted(a->icao, 4);
      Add("duplicate-airport", kTrafficName, "airport " + Quoted(airports.front()->icao, 4),
          "the code appears " + std::to_string(airports.size()) + " times (" + spellings + ")",
          "routes to and from it use whichever of them the index search ends on");
    }
  }

  void CheckAircraft() {
    std::map<uint16_t, std::vector<const AircraftRecord*>> byId;
    for (const AircraftRecord& record : data_.aircraft) {
      const AircraftRecord* a = &record;
      byId[a->id].push_back(a);
      const std::size_t length = strnlen(a->title, sizeof a->title);
      if (length > kModelNameLimit) {
        Add("long-title", kTrafficName,
            "aircraft " + std::to_string(a->id - 1) + " " + Quoted(a->title, 24) + "...",
            "the title has " + std::to_string(length) + " characters; only the first " +
                std::to_string(kModelNameLimit) + " are kept",
            "the shortened title names no model, so the aircraft does not appear");
      }
    }
    if (options_.knownTitles) {
      for (const AircraftRecord& record : data_.aircraft) {
        const AircraftRecord* a = &record;
        const std::string title(a->title, strnlen(a->title, sizeof a->title));
        if (options_.knownTitles->count(title.substr(0, kModelNameLimit))) continue;
        Add("unknown-title", kTrafficName,
            "aircraft " + std::to_string(a->id - 1) + " " + Quoted(a->title, 40),
            "no model of this title is in the model list",
            "the simulator refuses to create it: its plans show no aircraft");
      }
    }
    for (const auto& [id, records] : byId) {
      if (records.size() < 2) continue;
      Add("duplicate-aircraft", kTrafficName, "aircraft " + std::to_string(static_cast<uint16_t>(id - 1)),
          "the id appears " + std::to_string(records.size()) + " times",
          "every plan naming it flies the first, " +
              Quoted(records.front()->title, sizeof records.front()->title));
    }
  }

  void CheckPlans() {
    std::map<uint32_t, std::vector<const FlightPlan*>> duplicates;
    const std::size_t total = data_.flightPlans.size();
    std::size_t done = 0;
    for (const FlightPlan& record : data_.flightPlans) {
      const FlightPlan* plan = &record;
      if (PlanHead(plan->planId) != plan) {
        auto& list = duplicates[plan->planId];
        if (list.empty()) list.push_back(PlanHead(plan->planId));
        list.push_back(plan);
      }
      CheckPlan(*plan, done);
      if ((++done & 1023) == 0) progress_.Show("flight plans", done, total);
    }
    for (const auto& [id, plans] : duplicates) {
      std::string tails;
      for (const FlightPlan* p : plans) tails += (tails.empty() ? "" : ", ") + Quoted(p->tailNumber, 8);
      Add("duplicate-plan", kTrafficName, "flight plan " + std::to_string(id),
          "the plan id appears " + std::to_string(plans.size()) + " times (" + tails + ")",
          "cell entries take the first, " + Quoted(plans.front()->tailNumber, 8) + "; the others never fly");
    }
  }

  // A positioning leg (marked by the compiler) is never shown: it needs no
  // arrival path and no timing, and the leg before it is meant to leave its
  // stand without a departure path (the plug-in lifts it out of sight); the
  // departure path of the last one before a real leg is that leg's.
  void CheckPlan(const FlightPlan& plan, std::size_t planIndex) {
    char model[sizeof(TrafficSlot::modelName)];
    if (FindModelName(AircraftHead(plan.aircraftId), model, sizeof model) != 0) {
      Add("unknown-aircraft", kTrafficName, PlanName(plan),
          "aircraft " + std::to_string(plan.aircraftId - 1) + " is not in the file",
          "model \"NULL\" and cruise speed 0: the simulator has no such model, so the aircraft does not "
          "appear");
    }
    const bool periodKnown = PeriodHoursOfCode(plan.periodCode) != 0;
    if (!periodKnown) {
      Add("period-code", kTrafficName, PlanName(plan),
          "period code " + std::to_string(plan.periodCode) + " names no repeat period (0 to 7 do)",
          "the plan never flies: none of its slots shows");
    }
    const std::span<const FlightLeg> legs = plan.Legs();
    const std::string planName = PlanName(plan);
    for (std::size_t index = 0; index < legs.size(); ++index) {
      const FlightLeg& leg = legs[index];
      // The first leg departs from where the last one arrives.
      const FlightLeg& previous = legs[index > 0 ? index - 1 : legs.size() - 1];
      const std::string name = planName + " leg " + std::to_string(index);
      const bool unseen = Positioning(planIndex, index);
      const bool leavesUnseen = Positioning(planIndex, (index + 1) % legs.size());
      CheckLegAirport(leg, name);
      if (!unseen) {
        CheckLegTaxiPath(leg, name, TaxiDirection::kArrival, 'A', "arrival",
                         "on arrival it is parked at 50050 ft over where it is");
      }
      if (!leavesUnseen) {
        CheckLegTaxiPath(leg, name, TaxiDirection::kDeparture, 'D', "departure",
                         "when it departs it is parked at 50050 ft over where it stands");
      }
      if (periodKnown && !unseen) CheckLegTiming(plan, previous, leg, name);
    }
  }

  void CheckLegAirport(const FlightLeg& leg, const std::string& name) {
    AirportRecord* found = nullptr;
    if (FindAirport(leg.arriveIcao, data_.airportIndex, data_.airportCount, &found) == kAirportFound) return;
    const std::string code = Quoted(leg.arriveIcao, 4);
    const char* effect = "no aircraft on this leg or the next one (its route cannot be set up)";
    auto it = airportIgnoringCase_.find(LowerCode(leg.arriveIcao));
    if (it != airportIgnoringCase_.end()) {
      Add("airport-case", kTrafficName, name,
          "airport " + code + " is filed as " + Quoted(it->second->icao, 4) +
              " and the index search, which tells case apart, does not find it",
          effect);
      return;
    }
    Add("unknown-airport", kTrafficName, name, "airport " + code + " is not in the file", effect);
  }

  void CheckLegTaxiPath(const FlightLeg& leg, const std::string& name, TaxiDirection way, char code,
                        const char* direction, const char* effect) {
    if (data_.TaxiPaths().Find(leg.arriveIcao, leg.flightNumber, way) != nullptr) return;
    std::string problem = std::string("no ") + direction + " taxi path for " + Quoted(leg.arriveIcao, 4) +
                          " flight " + std::to_string(leg.flightNumber);
    auto other = firstPathIgnoringCase_.find(PathKey(leg.arriveIcao, leg.flightNumber, code));
    if (other != firstPathIgnoringCase_.end()) {
      problem += " (one is filed under " + Quoted(other->second->icao, sizeof other->second->icao) +
                 "; codes are matched with case)";
    }
    Add(direction[0] == 'a' ? "no-arrival-path" : "no-departure-path", kTaxiName, name, problem, effect);
  }

  // The leg's route as the plug-in sets it up, from the previous leg's
  // destination, and its cruise at the aircraft's speed.
  void CheckLegTiming(const FlightPlan& plan, const FlightLeg& previous, const FlightLeg& leg,
                      const std::string& name) {
    AirportRecord* from = nullptr;
    AirportRecord* to = nullptr;
    if (FindAirport(previous.arriveIcao, data_.airportIndex, data_.airportCount, &from) != kAirportFound ||
        FindAirport(leg.arriveIcao, data_.airportIndex, data_.airportCount, &to) != kAirportFound) {
      return;
    }
    uint32_t knots = 0;
    if (FindCruiseSpeed(AircraftHead(plan.aircraftId), &knots) != 0 || knots == 0) return;
    double distance = 0, course = 0;
    CourseAndDistance(AirportLatLon(*from), AirportLatLon(*to), &distance, &course);
    const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
    const schedule::LegTiming timing =
        schedule::TimeLeg(distance, CruiseSpeedFeetPerSecond(knots), leg.departTime, leg.arriveTime, period);
    if (!timing.OutsideTolerance()) return;
    const schedule::TimingText text =
        schedule::DescribeTiming(timing, leg.departTime, leg.arriveTime, period, knots, CodeText(from->icao),
                                 CodeText(to->icao), leg.flightLevel);
    Add(timing.Slack() > 0 ? "arrival-after-cruise" : "arrival-before-cruise", kTrafficName,
        name + ", " + Quoted(from->icao, 4) + " to " + Quoted(to->icao, 4), text.problem, text.effect);
  }

  // --- cell schedules -------------------------------------------------------

  // The entries are checked plan by plan, so that a plan's record and legs
  // are read once for all of its entries, however far apart those lie in the
  // file; the findings still go out in file order.
  void CheckCells() {
    CheckEntriesByPlan();
    ReportCells();
    ReportOverlaps();
    CheckScheduling();
    CheckCrowding();
  }

  // The first schedule of each cell, in file order.
  void CollectCells() {
    std::set<std::pair<uint16_t, uint16_t>> seen;
    for (const CellSchedule& schedule : data_.cellSchedules) {
      if (!seen.emplace(schedule.cellColumn, schedule.cellRow).second) continue;
      cellStarts_.push_back(cellStarts_.empty() ? 0 : cellStarts_.back() + cells_.back()->entryCount);
      cells_.push_back(&schedule);
      cellOf_.push_back(SpanCell{schedule.cellColumn, schedule.cellRow});
    }
  }

  EntryRef RefOf(const PlacedEntry& placed) const {
    return EntryRef{placed.entry, placed.position, placed.schedule,
                    placed.position - cellStarts_[placed.schedule]};
  }

  // The entries in groups of one plan id (entries_by_plan.h), each group
  // checked against the plan its id finds.
  void CheckEntriesByPlan() {
    CollectCells();
    const std::vector<PlacedEntry> placed = EntriesByPlanId(cells_);
    scheduled_.assign(data_.flightPlans.size(), false);
    std::vector<EntryRef> group;
    std::vector<HeldSpan> spans;
    for (std::size_t begin = 0, end = 0; begin < placed.size(); begin = end) {
      const uint32_t planId = placed[begin].entry.planId;
      group.clear();
      for (end = begin; end < placed.size() && placed[end].entry.planId == planId; ++end) {
        group.push_back(RefOf(placed[end]));
      }
      CheckPlanEntries(PlanHead(planId), group, spans);
      progress_.Show("cell entries", end, placed.size());
    }
    std::sort(entryNotes_.begin(), entryNotes_.end(),
              [](const EntryNote& a, const EntryNote& b) { return a.ref.position < b.ref.position; });
    std::sort(overlapNotes_.begin(), overlapNotes_.end(),
              [](const OverlapNote& a, const OverlapNote& b) { return a.position < b.position; });
  }

  // The entries whose id finds plan (null: ids that find none), in file
  // order: each one's leg selection, then the overlaps of their windows.
  void CheckPlanEntries(const FlightPlan* plan, std::span<const EntryRef> group,
                        std::vector<HeldSpan>& spans) {
    if (plan == nullptr) {
      for (const EntryRef& ref : group) entryNotes_.push_back(EntryNote{ref, EntryProblem::kMissingPlan, {}});
      return;
    }
    scheduled_[static_cast<std::size_t>(plan - data_.flightPlans.data())] = true;
    spans.clear();
    const uint32_t first = group.front().position;
    for (const EntryRef& ref : group) SelectEntryLeg(*plan, ref, first, spans);
    FindOverlaps(*plan, first, spans);
  }

  // first: the position of the plan's first entry.
  void SelectEntryLeg(const FlightPlan& plan, const EntryRef& ref, uint32_t first,
                      std::vector<HeldSpan>& spans) {
    // A matching leg overwrites departTime with a time within the period,
    // which never reaches this marker.
    constexpr uint32_t kNoLeg = std::numeric_limits<uint32_t>::max();
    TrafficSlot& slot = slot_;
    slot.departTime = kNoLeg;
    slot.periodHours = 0;
    SelectLeg(&plan, ref.entry.WindowStart(), slot);
    if (slot.periodHours == 0) return;
    if (slot.departTime == kNoLeg) {
      EntryNote note{ref, EntryProblem::kNoLeg, {}};
      std::memcpy(note.tail, slot.tailNumber, sizeof note.tail);
      entryNotes_.push_back(note);
      return;
    }
    NoteHeldSeconds(ref, first, slot.periodHours * 3600u, spans);
  }

  // The seconds a slot of the entry is placed in (the placement pass's
  // window test), as one or two stretches; none for an empty window.
  // The stretches' plan is the position of the plan's first entry, which
  // orders the plans as their first entries do.
  static void NoteHeldSeconds(const EntryRef& ref, uint32_t plan, uint32_t period,
                              std::vector<HeldSpan>& spans) {
    const uint32_t ws = SlotWindowStart(ref.entry.WindowStart());
    const uint32_t we = ref.entry.WindowEnd();
    if (ws < we) {
      spans.push_back(HeldSpan{plan, ws, we - 1, ref.cell, ref.index});
    } else if (ws > we) {
      spans.push_back(HeldSpan{plan, ws, period, ref.cell, ref.index});
      spans.push_back(HeldSpan{plan, 0, we, ref.cell, ref.index});
    }
  }

  // Two windows of one plan that hold the same second, in cells one user's
  // 3 x 3 block can hold both of: a rebuild in that second places the plan
  // twice. spans are in the order of the plan's entries.
  void FindOverlaps(const FlightPlan& plan, uint32_t firstPosition, std::vector<HeldSpan>& spans) {
    std::sort(spans.begin(), spans.end(),
              [](const HeldSpan& a, const HeldSpan& b) { return a.from < b.from; });
    const OverlapPairs found = FindOverlapPairs(spans, cellOf_);
    if (found.count == 0) return;
    overlapNotes_.push_back(
        OverlapNote{firstPosition, &plan, spans[found.first], spans[found.second], found.count});
  }

  // The cell schedules in file order: second schedules of a cell, and the
  // findings of each first schedule's entries.
  void ReportCells() {
    std::map<std::pair<uint16_t, uint16_t>, int> seen;
    auto note = entryNotes_.cbegin();
    std::size_t position = 0;
    for (const CellSchedule& cell : data_.cellSchedules) {
      const int earlier = seen[{cell.cellColumn, cell.cellRow}]++;
      if (earlier > 0) {
        Add("duplicate-cell", kTrafficName,
            CellName(cell) + " (schedule " + std::to_string(earlier + 1) + ")",
            "an earlier cell schedule has the same cell",
            "only the first is used: the entries of this one never show");
        continue;
      }
      position += cell.Entries().size();
      for (; note != entryNotes_.cend() && note->ref.position < position; ++note) ReportEntry(*note);
    }
  }

  void ReportEntry(const EntryNote& note) {
    const CellSchedule& cell = *cells_[note.ref.cell];
    const CellEntry& entry = note.ref.entry;
    const std::string name = CellName(cell) + " entry " + std::to_string(note.ref.index);
    if (note.problem == EntryProblem::kMissingPlan) {
      Add("missing-plan", kTrafficName, name, "plan " + std::to_string(entry.planId) + " is not in the file",
          "this slot never shows");
      return;
    }
    Add("no-leg", kTrafficName,
        name + " (plan " + std::to_string(entry.planId) + " " + Quoted(note.tail, 8) + ")",
        "window start " + ClockText(entry.WindowStart()) +
            " lies inside no leg of the plan (a leg holds the times strictly between its departure and "
            "arrival)",
        "this slot never shows");
  }

  // Plans in the order of their first entry.
  void ReportOverlaps() {
    for (const OverlapNote& note : overlapNotes_) {
      const HeldSpan& a = note.first;
      const HeldSpan& b = note.second;
      const uint32_t from = std::max(a.from, b.from);
      const uint32_t to = std::min(a.to, b.to);
      Add("overlapping-windows", kTrafficName, PlanName(*note.plan),
          CellName(*cells_[a.cell]) + " entry " + std::to_string(a.entry) + " and " +
              CellName(*cells_[b.cell]) + " entry " + std::to_string(b.entry) + " both hold " +
              ClockText(from) + (to > from ? " to " + ClockText(to) : std::string()) +
              (note.pairs > 1 ? " (" + std::to_string(note.pairs) + " such pairs)" : ""),
          "a rebuild then places the aircraft twice: two objects with one tail number");
    }
  }

  // Plans no cell entry names never fly; a file of plans without a cell
  // schedule shows no aircraft at all.
  void CheckScheduling() {
    std::size_t heads = 0;
    std::vector<const FlightPlan*> unscheduled;
    for (std::size_t i = 0; i < data_.flightPlans.size(); ++i) {
      const FlightPlan& plan = data_.flightPlans[i];
      if (PlanHead(plan.planId) != &plan) continue;  // a duplicate id: found as such
      ++heads;
      if (!scheduled_[i]) unscheduled.push_back(&plan);
    }
    if (unscheduled.empty()) return;
    if (data_.cellSchedules.empty()) {
      Add("no-cell-schedules", kTrafficName, "cell schedules",
          "the file holds " + std::to_string(heads) + " flight plans but no cell schedule",
          "no aircraft ever appears: only a cell entry puts a plan in the sky");
      return;
    }
    std::string named;
    for (std::size_t i = 0; i < unscheduled.size() && i < kNamedPlans; ++i)
      named += (named.empty() ? "" : ", ") + PlanName(*unscheduled[i]);
    if (unscheduled.size() > kNamedPlans) named += ", ...";
    Add("unscheduled-plans", kTrafficName, "flight plans",
        std::to_string(unscheduled.size()) + " of " + std::to_string(heads) +
            " plans are named by no cell entry (" + named + ")",
        "those plans never fly");
  }

  // Cells whose 3 x 3 block holds so many entries that a rebuild there
  // stalls the simulator for more than a frame.
  void CheckCrowding() {
    std::map<std::pair<int, int>, std::size_t> entries;  // per used cell schedule
    for (const CellSchedule* cell : cells_) entries[{cell->cellColumn, cell->cellRow}] = cell->entryCount;
    for (const CellSchedule* cell : cells_) {
      std::size_t block = 0;
      for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
          const auto found = entries.find({cell->cellColumn + dc, cell->cellRow + dr});
          if (found != entries.end()) block += found->second;
        }
      }
      if (block <= kMaxBlockEntries) continue;
      Add("crowded-cell", kTrafficName, CellName(*cell),
          "the 3 x 3 cells around it hold " + std::to_string(block) + " cell entries (more than " +
              std::to_string(kMaxBlockEntries) + ")",
          "each rebuild with the user in this cell fills a slot for every entry in one frame: the "
          "simulator stalls");
    }
  }

  const DataSetLoad& set_;
  const TrafficManager& data_;
  const CheckOptions& options_;
  std::vector<std::vector<bool>> positioning_;  // per flight plan record, per leg
  CheckProgress progress_;
  const FindingSink& sink_;
  std::unordered_map<uint64_t, const TaxiPath*> firstPathIgnoringCase_;  // by PathKey
  std::unordered_map<std::string, const AirportRecord*> airportIgnoringCase_;
  std::vector<const CellSchedule*> cells_;  // the first schedule of each cell, in file order
  std::vector<uint32_t> cellStarts_;        // the position of each of cells_' first entry
  std::vector<SpanCell> cellOf_;            // where each of cells_ lies
  std::vector<EntryNote> entryNotes_;       // by position
  std::vector<OverlapNote> overlapNotes_;   // by the position of each plan's first entry
  std::vector<bool> scheduled_;             // per flight plan record: the head of some entry's id
  TrafficSlot slot_;                        // reused by every leg selection
};

}  // namespace

std::string FindingLine(const Finding& finding) {
  return finding.file + ": " + finding.record + ": " + finding.problem +
         "; in the simulator: " + finding.effect + " [" + finding.code + "]";
}

void CheckDataSet(const DataSetLoad& set, const CheckOptions& options, const FindingSink& sink) {
  Checker(set, options, sink).Run();
}

std::vector<Finding> CheckDataSet(const DataSetLoad& set, const CheckOptions& options) {
  std::vector<Finding> findings;
  CheckDataSet(set, options, [&findings](Finding&& f) { findings.push_back(std::move(f)); });
  return findings;
}

}  // namespace bgl_cli
