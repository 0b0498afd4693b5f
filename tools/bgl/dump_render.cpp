/*
 * Renders one loaded data file as readable text or as a JSON object, from the FileLoad that
 * describes the read and the TrafficLists that hold the records. Both forms begin with a head
 * giving path, kind, size, status, messages, failure and section index, followed by the taxi paths
 * for a taxi file or by airports, aircraft, flight plans and cell schedules for a traffic file.
 * WriteTextDump and JsonDump are the entry points and pick the body by load.kind; the helpers
 * above them each handle one kind of record. The lists must already be filled, and after a failed
 * read they are shown as far as they got. Character fields from the records pass through
 * PrintableField in both forms, so the two show the same escaped text.
 */
#include "tools/bgl/dump_render.h"

#include <fmt/format.h>

#include <span>

#include "data/schedule_time.h"
#include "diag/dumps.h"

using namespace wt;

namespace bgl_cli {
namespace {

using json = nlohmann::ordered_json;

// A number in hexadecimal with 0x before it, 0 without (as C's %#x writes it).
std::string Hex(uint32_t value) { return value == 0 ? std::string("0") : fmt::format("{:#x}", value); }

// The numeric code is printed beside this name, so a status outside the three cases can still be
// identified from the output.
const char* StatusName(LoadStatus status) {
  switch (status) {
    case kLoadOk:
      return "loaded";
    case kLoadReadError:
      return "read error";
    case kLoadNotOpened:
      return "file not opened";
    default:
      return "unknown";
  }
}

// --- text ---------------------------------------------------------------

void WriteDescriptorText(std::ostream& out, const char* name, const SectionDescriptor& d) {
  // The name is padded to 15 columns, one more than "cell schedules" needs, so the counts line up.
  // The header position appears in both notations, for example 256 (0x100), to match byte offsets
  // as well as hex views.
  out << fmt::format("  {:<15} count {}, record size {}, section id {}, header at {} ({})\n", name,
                     d.recordCount, d.recordSize, d.sectionId, d.headerPosition, Hex(d.headerPosition));
}

// Lines that depend on the outcome are left out when they do not apply, except that an empty
// message list is stated as "none".
void WriteHeadText(std::ostream& out, const FileLoad& load) {
  out << "file: " << load.path << "\n";
  out << "kind: " << DataFileKindName(load.kind) << "\n";
  if (!load.unreadable.empty()) out << "unreadable: " << load.unreadable << "\n";
  out << "size: " << load.report.fileSize << " bytes\n";
  out << "status: " << load.report.status << " (" << StatusName(load.report.status) << ")\n";
  if (load.messages.empty()) out << "message: none\n";
  for (const std::string& message : load.messages) out << "message: \"" << message << "\"\n";
  if (load.report.failed) out << "read error: " << DescribeFailure(load.report.failure) << "\n";
  // Reading can stop before the section index is complete. The descriptors then describe nothing
  // in the file, so the head ends here rather than printing them.
  if (!load.report.indexRead) return;
  const SectionIndex& index = load.report.index;
  out << "\nsection index: datacount " << index.dataCount << "\n";
  WriteDescriptorText(out, "airports", index.airports);
  WriteDescriptorText(out, "aircraft", index.aircraft);
  WriteDescriptorText(out, "flight plans", index.flightPlans);
  WriteDescriptorText(out, "cell schedules", index.cellSchedules);
  WriteDescriptorText(out, "taxi paths", index.taxiPaths);
}

// The number in brackets is the position in the loaded list, counted from 0. An empty list prints
// its heading with 0 and the loop does not run.
void WriteAirportsText(std::ostream& out, std::span<const AirportRecord> airports) {
  out << "\nairports: " << airports.size() << "\n";
  int i = 0;
  for (const AirportRecord* a = airports.data(); a != airports.data() + airports.size(); ++a, ++i) {
    // The quotes are joined to the code before padding, so the spaces fall outside them: a
    // four-letter code with its quotes fills the 6 columns exactly, and a shorter one is padded
    // after the closing quote. Escaped bytes can make the field wider.
    out << fmt::format("  [{}] {:<6} lat {} {:.4f}' lon {} {:.4f}' elevation {} m\n", i,
                       "\"" + PrintableField(a->icao, 4) + "\"", a->latDegrees,
                       static_cast<double>(a->latMinutes), a->lonDegrees, static_cast<double>(a->lonMinutes),
                       a->elevation);
  }
}

void WriteAircraftText(std::ostream& out, std::span<const AircraftRecord> aircraft) {
  out << "\naircraft: " << aircraft.size() << "\n";
  int i = 0;
  for (const AircraftRecord* a = aircraft.data(); a != aircraft.data() + aircraft.size(); ++a, ++i) {
    // The id in memory is one above the file's, so id 5 prints file id 4. The subtraction is done
    // in int, and the cast brings it back to 16 bits: id 0 prints as 65535, not -1.
    out << fmt::format("  [{}] id {} (file id {}), cruise {} kt, title \"", i, a->id,
                       static_cast<uint16_t>(a->id - 1), a->cruiseSpeed)
        << PrintableField(a->title, sizeof a->title) << "\"\n";
  }
}

void WriteLegText(std::ostream& out, int index, const FlightLeg& leg) {
  // Times are given both as clock text and as the stored seconds, so rounding or wrapping in the
  // clock form cannot hide the real value. The flight level is padded with zeros to three digits:
  // 50 prints as FL050.
  out << fmt::format(
      "      leg {}: depart {} ({} s), arrive {} ({} s) at \"{}\", FL{:03}, flight {}, leg flag {}\n", index,
      ClockText(leg.departTime), leg.departTime, ClockText(leg.arriveTime), leg.arriveTime,
      PrintableField(leg.arriveIcao, 4), leg.flightLevel, leg.flightNumber, leg.legFlag);
}

void WritePlansText(std::ostream& out, std::span<const FlightPlan> plans) {
  out << "\nflight plans: " << plans.size() << "\n";
  int i = 0;
  for (const FlightPlan* p = plans.data(); p != plans.data() + plans.size(); ++p, ++i) {
    // PeriodHoursOfCode gives 0 for a code without a period, which the text shows as "none" beside
    // the raw code; TrafficJson passes the 0 on as periodHours.
    const uint32_t hours = PeriodHoursOfCode(p->periodCode);
    const std::string period = hours != 0 ? fmt::format("{} h", hours) : std::string("none");
    // As with the aircraft records, the file's id is one below the one in memory, so both are
    // printed to allow matching a plan with the raw file and with the aircraft list.
    out << fmt::format(
        "  [{}] plan {}, tail \"{}\", aircraft {} (file id {}), percent {}, period code {} ({}), plan flag "
        "{}, "
        "{} legs\n",
        i, p->planId, PrintableField(p->tailNumber, sizeof p->tailNumber), p->aircraftId, p->aircraftId - 1u,
        p->percent, p->periodCode, period, p->planFlag, p->Legs().size());
    int j = 0;
    for (const FlightLeg& leg : p->Legs()) WriteLegText(out, j++, leg);
  }
}

void WriteCellsText(std::ostream& out, std::span<const CellSchedule> cells) {
  out << "\ncell schedules: " << cells.size() << "\n";
  int i = 0;
  for (const CellSchedule* c = cells.data(); c != cells.data() + cells.size(); ++c, ++i) {
    // The two counts are printed side by side because they come from different places: entryCount
    // is what the cell declares, Entries() is what was actually read. They differ when reading
    // stopped inside the cell.
    out << fmt::format("  [{}] cell {},{}: {} entries read of {} declared\n", i, c->cellColumn, c->cellRow,
                       c->Entries().size(), c->entryCount);
    int j = 0;
    for (const CellEntry& e : c->Entries()) {
      out << fmt::format("      entry {}: plan {}, window {} .. {} ({} .. {} s)\n", j++, e.planId,
                         ClockText(e.WindowStart()), ClockText(e.WindowEnd()), e.WindowStart(),
                         e.WindowEnd());
    }
  }
}

void WriteTaxiPathsText(std::ostream& out, std::span<const TaxiPath> paths) {
  out << "\ntaxi paths: " << paths.size() << "\n";
  int i = 0;
  for (const TaxiPath* p = paths.data(); p != paths.data() + paths.size(); ++p, ++i) {
    // PrintableField takes a pointer to characters, so the single code byte is put into a
    // terminated array. A zero byte gives an empty string between the quotes.
    const char code[2] = {p->pathCode, '\0'};
    out << fmt::format(
        "  [{}] \"{}\" path code \"{}\", flight {}, reference point {:.3f} {:.3f} arc-s, {} nodes\n", i,
        PrintableField(p->icao, sizeof p->icao), PrintableField(code, 1), p->flightNumber, p->latitude,
        p->longitude, p->Nodes().size());
    int j = 0;
    // A path without nodes makes both ends of this range equal, so only its own line is printed.
    for (const TaxiNode* n = p->nodes; n != p->nodes + p->nodeCount; ++n, ++j) {
      out << fmt::format(
          "      node {}: kind {}, extra {}, heading {:.6f} rad, length {:.3f} ft, to {:.3f} {:.3f} arc-s\n",
          j, n->kind, n->extraCode, n->heading, n->length, n->latitude, n->longitude);
    }
  }
}

// --- JSON ----------------------------------------------------------------

json DescriptorJson(const SectionDescriptor& d) {
  // Unlike the text form, this also gives the spare field, so the JSON carries the whole
  // descriptor.
  return {{"recordCount", d.recordCount},
          {"recordSize", d.recordSize},
          {"spare", d.spare},
          {"sectionId", d.sectionId},
          {"headerPosition", d.headerPosition}};
}

json HeadJson(const FileLoad& load) {
  // The last three keys start as null and are filled in below when they apply. A reader therefore
  // finds the same head keys after a good load and a failed one, and ordered_json keeps them in
  // this order.
  json out = {{"file", load.path},
              {"kind", load.kind == DataFileKind::kTaxi ? "taxi" : "traffic"},
              {"size", load.report.fileSize},
              {"status", load.report.status},
              {"messages", load.messages},
              {"unreadable", nullptr},
              {"failure", nullptr},
              {"index", nullptr}};
  if (!load.unreadable.empty()) out["unreadable"] = load.unreadable;
  if (load.report.failed) {
    const ReadFailure& f = load.report.failure;
    // The parts of the failure are given separately for programs, with the text form's sentence
    // added under "text". Record and subRecord can be -1 when the failure belongs to no record, as
    // LoadTaxi reports when memory runs out.
    out["failure"] = {{"section", DataSectionName(f.section)},
                      {"record", f.record},
                      {"subRecord", f.subRecord},
                      {"offset", f.offset},
                      {"reason", f.reason},
                      {"text", DescribeFailure(f)}};
  }
  if (load.report.indexRead) {
    const SectionIndex& index = load.report.index;
    out["index"] = {{"dataCount", index.dataCount},
                    {"airports", DescriptorJson(index.airports)},
                    {"aircraft", DescriptorJson(index.aircraft)},
                    {"flightPlans", DescriptorJson(index.flightPlans)},
                    {"cellSchedules", DescriptorJson(index.cellSchedules)},
                    {"taxiPaths", DescriptorJson(index.taxiPaths)}};
  }
  return out;
}

// Builds the four lists in the order the text form prints them, but with raw values: times stay in
// seconds and ids are those in memory, without the file ids.
json TrafficJson(const TrafficLists& lists) {
  // A default json value is null, so each list is made an array at the start; an empty section
  // then comes out as [] and can be looped over.
  json airports = json::array();
  for (const AirportRecord* a = lists.airports.data(); a != lists.airports.data() + lists.airports.size();
       ++a) {
    airports.push_back({{"icao", PrintableField(a->icao, 4)},
                        {"latDegrees", a->latDegrees},
                        {"latMinutes", a->latMinutes},
                        {"lonDegrees", a->lonDegrees},
                        {"lonMinutes", a->lonMinutes},
                        {"elevation", a->elevation}});
  }
  json aircraft = json::array();
  for (const AircraftRecord* a = lists.aircraft.data(); a != lists.aircraft.data() + lists.aircraft.size();
       ++a) {
    aircraft.push_back({{"id", a->id},
                        {"cruiseSpeed", a->cruiseSpeed},
                        {"title", PrintableField(a->title, sizeof a->title)}});
  }
  json plans = json::array();
  for (const FlightPlan& plan : lists.flightPlans) {
    const FlightPlan* p = &plan;
    json legs = json::array();
    // Legs are taken in stored order, and their position in the array is their index; no index key
    // is written.
    for (const FlightLeg* l = p->legs; l != p->legs + p->legCount; ++l) {
      legs.push_back({{"departTime", l->departTime},
                      {"arriveTime", l->arriveTime},
                      {"arriveIcao", PrintableField(l->arriveIcao, 4)},
                      {"flightLevel", l->flightLevel},
                      {"flightNumber", l->flightNumber},
                      {"legFlag", l->legFlag}});
    }
    plans.push_back({{"planId", p->planId},
                     {"aircraftId", p->aircraftId},
                     {"tailNumber", PrintableField(p->tailNumber, sizeof p->tailNumber)},
                     {"percent", p->percent},
                     {"periodCode", p->periodCode},
                     {"periodHours", PeriodHoursOfCode(p->periodCode)},
                     {"planFlag", p->planFlag},
                     {"legs", legs}});
  }
  json cells = json::array();
  for (const CellSchedule& cell : lists.cellSchedules) {
    const CellSchedule* c = &cell;
    json entries = json::array();
    for (const CellEntry& e : c->Entries()) {
      entries.push_back(
          {{"planId", e.planId}, {"windowStart", e.WindowStart()}, {"windowEnd", e.WindowEnd()}});
    }
    // entryCount is the declared number, so comparing it with the length of entries shows a cell
    // that was read only in part.
    cells.push_back({{"cellColumn", c->cellColumn},
                     {"cellRow", c->cellRow},
                     {"entryCount", c->entryCount},
                     {"entries", entries}});
  }
  return {{"airports", airports}, {"aircraft", aircraft}, {"flightPlans", plans}, {"cellSchedules", cells}};
}

// The counterpart of WriteTaxiPathsText, without its rounding: headings, lengths and positions go
// out as stored rather than cut to three or six decimals.
json TaxiJson(const TrafficLists& lists) {
  json paths = json::array();
  for (const TaxiPath& path : lists.taxiPaths) {
    const TaxiPath* p = &path;
    json nodes = json::array();
    for (const TaxiNode* n = p->nodes; n != p->nodes + p->nodeCount; ++n) {
      nodes.push_back({{"kind", n->kind},
                       {"extraCode", n->extraCode},
                       {"heading", n->heading},
                       {"length", n->length},
                       {"latitude", n->latitude},
                       {"longitude", n->longitude}});
    }
    const char code[2] = {p->pathCode, '\0'};
    paths.push_back({{"icao", PrintableField(p->icao, sizeof p->icao)},
                     {"pathCode", PrintableField(code, 1)},
                     {"flightNumber", p->flightNumber},
                     {"latitude", p->latitude},
                     {"longitude", p->longitude},
                     {"nodes", nodes}});
  }
  return {{"taxiPaths", paths}};
}

}  // namespace

// Stops at the first zero byte or after maxBytes, whichever comes first, so a field filled to its
// last byte needs no terminator. The bytes A, quote, 0x07 become A\"\x07. In the JSON dump the
// backslashes are escaped once more by the JSON writer, and decoding the JSON gives back this
// text.
std::string PrintableField(const char* field, std::size_t maxBytes) {
  std::string text;
  // The length is tested before the byte is read; the other way round, a full field would be read
  // one byte past its end.
  for (std::size_t i = 0; i < maxBytes && field[i] != '\0'; ++i) {
    // Where char is signed, a byte such as 0xe9 would be negative and would be formatted with a
    // minus sign; as unsigned char it gives \xe9.
    const auto c = static_cast<unsigned char>(field[i]);
    // The backslash is escaped as well as the quote, so a field that really contains the
    // characters \x07 stays distinct from one holding the byte 0x07.
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      text += fmt::format("\\x{:02x}", c);
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// The kind decides which lists are printed, not their contents: a traffic file that could not be
// opened still gets its four headings, each with 0 when the lists came in empty.
void WriteTextDump(std::ostream& out, const FileLoad& load, const TrafficLists& lists) {
  WriteHeadText(out, load);
  if (load.kind == DataFileKind::kTaxi) {
    WriteTaxiPathsText(out, lists.taxiPaths);
    return;
  }
  WriteAirportsText(out, lists.airports);
  WriteAircraftText(out, lists.aircraft);
  WritePlansText(out, lists.flightPlans);
  WriteCellsText(out, lists.cellSchedules);
}

json JsonDump(const FileLoad& load, const TrafficLists& lists) {
  json out = HeadJson(load);
  // update() adds the body's keys after those of the head and would overwrite a key of the same
  // name. The two sets have none in common; the "airports" in the index is nested one level down.
  // A new list must keep clear of the head's names.
  out.update(load.kind == DataFileKind::kTaxi ? TaxiJson(lists) : TrafficJson(lists));
  return out;
}

}  // namespace bgl_cli
