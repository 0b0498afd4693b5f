#include "tools/bgl/check_findings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <utility>

#include "data/airport_index.h"
#include "data/byte_cursor.h"
#include "data/file_bytes.h"
#include "data/schedule_time.h"
#include "data/section_index.h"
#include "data/taxi_file.h"
#include "data/traffic_sections.h"
#include "motion/route_geometry.h"
#include "motion/taxi_path_match.h"
#include "tools/bgl/dump_render.h"
#include "traffic/leg_selection.h"
#include "traffic/traffic_slot.h"

namespace bgl_cli {
namespace {

constexpr const char* kTrafficName = "traffic.bgl";
constexpr const char* kTaxiName = "taxipark.bgl";
// The longest model title a slot keeps.
constexpr std::size_t kModelNameLimit = sizeof(TrafficSlot::modelName) - 1;

std::string Quoted(const char* field, std::size_t maxBytes) {
  return "\"" + PrintableField(field, maxBytes) + "\"";
}

std::string PlanName(const FlightPlan& plan) {
  return "flight plan " + std::to_string(plan.planId) + " " + Quoted(plan.tailNumber, sizeof plan.tailNumber);
}

std::string CellName(const CellSchedule& cell) {
  return "cell " + std::to_string(cell.cellColumn) + "," + std::to_string(cell.cellRow);
}

bool SameCodeIgnoringCase(const char* a, const char* b) {
  for (std::size_t i = 0; i < 4; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
  return true;
}

std::string LowerCode(const char* code) {
  std::string text;
  for (std::size_t i = 0; i < 4 && code[i] != '\0'; ++i) {
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
  }
  return text;
}

class Checker {
 public:
  explicit Checker(const DataSetLoad& set) : set_(set), data_(*set.manager) {}

  std::vector<Finding> Run() {
    CheckFile(set_.traffic, kTrafficName);
    CheckFile(set_.taxi, kTaxiName);
    CheckTrafficSizes();
    CheckTaxiSizes();
    CheckAirports();
    CheckAircraft();
    CheckPlans();
    CheckCells();
    return std::move(findings_);
  }

 private:
  void Add(const char* code, const char* file, std::string record, std::string problem, std::string effect) {
    findings_.push_back({code, file, std::move(record), std::move(problem), std::move(effect)});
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

  // Walks the records of a section the way the reader's stream moves through
  // them (head plus whole sub-records; a remainder is left in the stream) and
  // reports the first record whose size leaves one.
  void CheckSection(const std::vector<uint8_t>& bytes, const SectionDescriptor& section,
                    uint32_t sectionHeaderBytes, uint32_t recordsRead, uint32_t headBytes, uint32_t subBytes,
                    const char* file, const char* sectionName, const char* subName) {
    ByteCursor cursor(bytes.data(), bytes.size());
    cursor.Seek(section.headerPosition);
    auto header = cursor.Take(sectionHeaderBytes);
    if (!header) return;
    header->Skip(4);
    auto first = header->ReadU32();
    if (!first) return;
    cursor.Seek(*first);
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

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    try {
      return ReadFileBytes(path).bytes;
    } catch (const std::bad_alloc&) {
      return {};
    }
  }

  // --- traffic schedule records --------------------------------------------

  void CheckAirports() {
    std::map<std::string, std::vector<const AirportRecord*>> byCode;
    for (const AirportRecord* a = data_.airports; a != nullptr; a = a->next)
      byCode[LowerCode(a->icao)].push_back(a);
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
    for (const AircraftRecord* a = data_.aircraft; a != nullptr; a = a->next) {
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
    for (const auto& [id, records] : byId) {
      if (records.size() < 2) continue;
      Add("duplicate-aircraft", kTrafficName, "aircraft " + std::to_string(static_cast<uint16_t>(id - 1)),
          "the id appears " + std::to_string(records.size()) + " times",
          "every plan naming it flies the first, " +
              Quoted(records.front()->title, sizeof records.front()->title));
    }
  }

  void CheckPlans() {
    std::map<uint32_t, std::vector<const FlightPlan*>> byId;
    for (const FlightPlan* plan = data_.flightPlans; plan != nullptr; plan = plan->next) {
      byId[plan->planId].push_back(plan);
      CheckPlan(*plan);
    }
    for (const auto& [id, plans] : byId) {
      if (plans.size() < 2) continue;
      std::string tails;
      for (const FlightPlan* p : plans) tails += (tails.empty() ? "" : ", ") + Quoted(p->tailNumber, 8);
      Add("duplicate-plan", kTrafficName, "flight plan " + std::to_string(id),
          "the plan id appears " + std::to_string(plans.size()) + " times (" + tails + ")",
          "cell entries take the first, " + Quoted(plans.front()->tailNumber, 8) + "; the others never fly");
    }
  }

  void CheckPlan(const FlightPlan& plan) {
    char model[sizeof(TrafficSlot::modelName)];
    if (FindModelName(plan.aircraftId, data_.aircraft, model, sizeof model) != 0) {
      Add("unknown-aircraft", kTrafficName, PlanName(plan),
          "aircraft " + std::to_string(plan.aircraftId - 1) + " is not in the file",
          "model \"NULL\" and cruise speed 0: the simulator has no such model, so the aircraft does not "
          "appear");
    }
    if (PeriodHoursOfCode(plan.periodCode) == 0) {
      Add("period-code", kTrafficName, PlanName(plan),
          "period code " + std::to_string(plan.periodCode) + " names no repeat period (0 to 7 do)",
          "the plan never flies: none of its slots shows");
    }
    int index = 0;
    for (const FlightLeg* leg = plan.legs; leg != nullptr; leg = leg->next, ++index) {
      const std::string name = PlanName(plan) + " leg " + std::to_string(index);
      CheckLegAirport(*leg, name);
      CheckLegTaxiPath(*leg, name, 'A', 'a', "arrival",
                       "on arrival it is parked at 50050 ft over where it is");
      CheckLegTaxiPath(*leg, name, 'D', 'd', "departure",
                       "when it departs it is parked at 50050 ft over where it stands");
    }
  }

  void CheckLegAirport(const FlightLeg& leg, const std::string& name) {
    AirportRecord* found = nullptr;
    if (FindAirport(leg.arriveIcao, data_.airportIndex, data_.airportCount, &found) == kAirportFound) return;
    const std::string code = Quoted(leg.arriveIcao, 4);
    const char* effect = "no aircraft on this leg or the next one (its route cannot be set up)";
    for (const AirportRecord* a = data_.airports; a != nullptr; a = a->next) {
      if (SameCodeIgnoringCase(a->icao, leg.arriveIcao)) {
        Add("airport-case", kTrafficName, name,
            "airport " + code + " is filed as " + Quoted(a->icao, 4) +
                " and the index search, which tells case apart, does not find it",
            effect);
        return;
      }
    }
    Add("unknown-airport", kTrafficName, name, "airport " + code + " is not in the file", effect);
  }

  void CheckLegTaxiPath(const FlightLeg& leg, const std::string& name, char code, char otherCode,
                        const char* direction, const char* effect) {
    if (FindTaxiPath(data_.taxiPaths, leg.arriveIcao, leg.flightNumber, code, otherCode) != nullptr) return;
    std::string problem = std::string("no ") + direction + " taxi path for " + Quoted(leg.arriveIcao, 4) +
                          " flight " + std::to_string(leg.flightNumber);
    for (const TaxiPath* p = data_.taxiPaths; p != nullptr; p = p->next) {
      if (p->flightNumber == leg.flightNumber && (p->pathCode == code || p->pathCode == otherCode) &&
          SameCodeIgnoringCase(p->icao, leg.arriveIcao)) {
        problem +=
            " (one is filed under " + Quoted(p->icao, sizeof p->icao) + "; codes are matched with case)";
        break;
      }
    }
    Add(direction[0] == 'a' ? "no-arrival-path" : "no-departure-path", kTaxiName, name, problem, effect);
  }

  // --- cell schedules -------------------------------------------------------

  void CheckCells() {
    std::map<std::pair<uint16_t, uint16_t>, int> seen;
    for (const CellSchedule* cell = data_.cellSchedules; cell != nullptr; cell = cell->next) {
      const int earlier = seen[{cell->cellColumn, cell->cellRow}]++;
      if (earlier > 0) {
        Add("duplicate-cell", kTrafficName,
            CellName(*cell) + " (schedule " + std::to_string(earlier + 1) + ")",
            "an earlier cell schedule has the same cell",
            "only the first is used: the entries of this one never show");
        continue;
      }
      int index = 0;
      for (const CellEntry* entry = cell->entries; entry != nullptr; entry = entry->next, ++index) {
        CheckEntry(*cell, *entry, index);
      }
    }
  }

  void CheckEntry(const CellSchedule& cell, const CellEntry& entry, int index) {
    const std::string name = CellName(cell) + " entry " + std::to_string(index);
    // A matching leg overwrites departTime with a time within the period,
    // which never reaches this marker.
    constexpr uint32_t kNoLeg = std::numeric_limits<uint32_t>::max();
    TrafficSlot slot;
    slot.departTime = kNoLeg;
    if (SelectLeg(data_.flightPlans, entry.planId, entry.windowStart, slot) == kPlanNotFound) {
      Add("missing-plan", kTrafficName, name, "plan " + std::to_string(entry.planId) + " is not in the file",
          "this slot never shows");
      return;
    }
    if (slot.periodHours == 0 || slot.departTime != kNoLeg) return;
    Add("no-leg", kTrafficName,
        name + " (plan " + std::to_string(entry.planId) + " " + Quoted(slot.tailNumber, 8) + ")",
        "window start " + ClockText(entry.windowStart) +
            " lies inside no leg of the plan (a leg holds the times strictly between its departure and "
            "arrival)",
        "this slot never shows");
  }

  const DataSetLoad& set_;
  const TrafficManager& data_;
  std::vector<Finding> findings_;
};

}  // namespace

std::string FindingLine(const Finding& finding) {
  return finding.file + ": " + finding.record + ": " + finding.problem +
         "; in the simulator: " + finding.effect + " [" + finding.code + "]";
}

std::vector<Finding> CheckDataSet(const DataSetLoad& set) { return Checker(set).Run(); }

}  // namespace bgl_cli
