// The import's report as text.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/bgl/shown_text.h"
#include "tools/cli_help/nearest_names.h"
#include "tools/import/import_world.h"

namespace fgimport {
namespace {

// Gives 0.0% for an empty whole instead of dividing by zero, so tables without any legs or flights
// still print. 1 of 3 gives "33.3%".
std::string Percent(std::size_t part, std::size_t whole) {
  return fmt::format("{:.1f}%", whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
}

// Explains the codes used as keys of notImported. A code not listed here gets an empty text and
// its line ends after the colon, so a new reason needs an entry. The codes of the input problems
// do not pass through here.
const char* ReasonText(const std::string& code) {
  if (code == "unknown-airport") return "an airport the airport file does not have";
  if (code == "no-runway") return "an airport without a land runway";
  if (code == "unusable-airport") return "an airport whose header in the airport file cannot be used";
  if (code == "airport-code") return "an airport code longer than 4 characters";
  if (code == "same-airport") return "departs from and arrives at the same airport";
  if (code == "unknown-pool") return "names a pool (required-aircraft) no aircraft belongs to";
  if (code == "pool-busy") return "every aircraft of its pool is busy or elsewhere";
  if (code == "no-slot") return "no runway slot for its take-off and landing within an hour of its time";
  return "";
}

// Prints every bin, also the empty ones, so that two tables can be compared line by line. The
// worst legs keep the order they are stored in and carry a sign on both numbers: 90 s late or long
// shows as "+90 s".
void Distribution(std::ostringstream& out, const char* title, const MisfitDistribution& d) {
  out << title << " (" << d.total << " legs)\n";
  for (int bin = 0; bin < MisfitDistribution::kBins; ++bin) {
    out << "  " << MisfitDistribution::BinLabel(bin) << ": " << d.counts[bin] << " ("
        << Percent(d.counts[bin], d.total) << ")\n";
  }
  if (!d.worst.empty()) {
    out << "  worst:\n";
    for (const Misfit& m : d.worst)
      out << fmt::format("    {:+.0f} s ({:+.1f} nm)  {}\n", m.seconds, m.nm, m.what);
  }
}

// Without a titles list: how much the model map covers, and what it leaves to the default.
void ModelCoverage(std::ostringstream& out, const ImportReport& r) {
  // Used only when the report has no titles list. The uncovered entries come in the order of their
  // container, not by number of aircraft, and the 21st is replaced by " ...", so the ones shown
  // need not be the most frequent.
  out << "models: " << r.modelsCovered << " aircraft by a rule of the model map, " << r.modelsDefault
      << " by the catch-all or the default";
  if (!r.uncoveredModels.empty()) {
    out << "; not covered (type airline livery: aircraft):";
    int shown = 0;
    for (const auto& [key, count] : r.uncoveredModels) {
      if (shown++ == 20) {
        out << " ...";
        break;
      }
      out << " [" << key << "]: " << count;
    }
  }
  out << "\n";
}

// With a titles list: how each aircraft's title was found, and the types matched worst.
void ModelChoices(std::ostringstream& out, const ImportReport& r) {
  // Reads r.titles without a test, so it may be called only when that is set; FormatReport chooses
  // between this and ModelCoverage on that condition.
  const ImportReport::TitlesRead& t = *r.titles;
  out << "titles: " << t.usable << " of the " << t.read << " in " << t.file << " to choose from";
  if (t.byteOrderMark) out << " (a byte-order mark at its start was not read as text)";
  if (t.crLf) out << " (lines end in CR LF)";
  out << "; the generic title is \"" << t.generic << "\"\n";
  out << "models:";
  const char* separator = " ";
  for (int level = 0; level < kMatchLevels; ++level) {
    // The loop number doubles as the MatchLevel value and as the index into byLevel, so the enum
    // has to count from 0 without gaps. The separator changes only after a level was printed, so
    // leaving out kDefault leaves no stray comma.
    if (static_cast<MatchLevel>(level) == MatchLevel::kDefault) continue;
    out << separator << r.byLevel[static_cast<std::size_t>(level)] << " "
        << MatchLevelName(static_cast<MatchLevel>(level));
    separator = ", ";
  }
  out << " (aircraft)\n";
  if (r.worstTypes.empty()) return;
  out << "types matched worst (aircraft below the type level, of all of the type):\n";
  for (const ImportReport::TypeCoverage& c : r.worstTypes) {
    out << "  " << c.type << ": " << c.belowType << " of " << c.aircraft << " (";
    const char* comma = "";
    // Splits up the aircraft matched below the type level. Levels with a count of 0 are left out,
    // and the comma is set only after the first one printed.
    for (MatchLevel level : {MatchLevel::kFamily, MatchLevel::kSizeClass, MatchLevel::kGeneric}) {
      const std::size_t n = c.byLevel[static_cast<std::size_t>(level)];
      if (n == 0) continue;
      out << comma << n << " " << MatchLevelName(level);
      comma = ", ";
    }
    out << ")\n";
  }
}

// Takes the values by copy because nth_element reorders them and callers still need theirs. For an
// even count it returns the upper of the two middle values, not their mean: 10, 20, 30, 40 gives
// index 2, so 30. An empty list gives 0.
int64_t MedianOf(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::string Delays(const std::vector<int64_t>& delays) {
  // Returns early because max_element on an empty list gives the end iterator, which must not be
  // read. Each entry counts as one delayed flight, whatever its value.
  if (delays.empty()) return "none delayed";
  return fmt::format("{} delayed, median {} s, largest {} s", delays.size(), MedianOf(delays),
                     *std::max_element(delays.begin(), delays.end()));
}

// Adds landings and take-offs over the airport's runways, 0 when none are listed. RunwayUse sorts
// by this number.
int BusiestHourMovements(const AirportSummary& s) {
  int n = 0;
  for (const AirportSummary::RunwayHour& h : s.busiestHourMovements) n += h.landings + h.takeoffs;
  return n;
}

// The taxi paths as the plug-in walks them: overall, then the airports with the most paths.
void PathWalks(std::ostringstream& out, const ImportReport& r) {
  // Needed before the lines below, which take the first airport as a starting point and would have
  // none in an empty list.
  if (r.walks.empty()) return;
  std::size_t arrivals = 0, departures = 0, jumps = 0, misfits = 0;
  // The three pointers start at the first airport and move only for a strictly larger value. So
  // each names an airport even when all values are 0, and of equals the earlier one stays.
  const AirportWalk* worstStand = &r.walks.front();
  const AirportWalk* worstRoll = &r.walks.front();
  const AirportWalk* worstJump = &r.walks.front();
  for (const AirportWalk& a : r.walks) {
    arrivals += a.arrivals;
    departures += a.departures;
    jumps += a.jumpsOver30m;
    misfits += a.misfits;
    if (a.worstStandMissMetres > worstStand->worstStandMissMetres) worstStand = &a;
    if (a.worstRollOffCentreMetres > worstRoll->worstRollOffCentreMetres) worstRoll = &a;
    if (a.worstJumpMetres > worstJump->worstJumpMetres) worstJump = &a;
  }
  out << fmt::format(
      "taxi paths walked as the plug-in walks them: {} arrivals stop at most {:.1f} m from their stand ({}), "
      "{} "
      "departures start the take-off roll at most {:.1f} m off the centre line ({}); {} misfits; a rebuild "
      "moves a "
      "taxiing aircraft by up to {:.0f} m ({}), more than 30 m on {} paths\n",
      arrivals, worstStand->worstStandMissMetres, worstStand->icao, departures,
      worstRoll->worstRollOffCentreMetres, worstRoll->icao, misfits, worstJump->worstJumpMetres,
      worstJump->icao, jumps);
  std::vector<const AirportWalk*> busiest;
  for (const AirportWalk& a : r.walks) busiest.push_back(&a);
  // Sorts pointers, which leaves the report unchanged and copies no airport. The sort is stable,
  // so airports with equally many paths keep their order and the same input gives the same text.
  std::stable_sort(busiest.begin(), busiest.end(), [](const AirportWalk* a, const AirportWalk* b) {
    return a->arrivals + a->departures > b->arrivals + b->departures;
  });
  constexpr std::size_t kListed = 10;
  for (std::size_t i = 0; i < busiest.size() && i < kListed; ++i) {
    const AirportWalk& a = *busiest[i];
    // A lift-off before the end of the roll has a negative distance past it. max shows that as 0.0
    // m, since only an overrun matters in this line.
    out << fmt::format(
        "  {}: {} arrivals stop {:.1f} m (median), {:.1f} m (worst) from the stand; {} departures roll from "
        "{:.1f} m off the centre line (worst) and lift off {:.1f} m past the roll's end (worst); rebuild "
        "jumps up "
        "to {:.0f} m, over 30 m on {} paths\n",
        a.icao, a.arrivals, a.medianStandMissMetres, a.worstStandMissMetres, a.departures,
        a.worstRollOffCentreMetres, std::max(0.0, a.worstLiftOffPastEndMetres), a.worstJumpMetres,
        a.jumpsOver30m);
  }
}

// Airports whose ground network sets stands closer together than the aircraft
// they take are wide, most such pairs first.
void OverlappingStands(std::ostringstream& out, const ImportReport& r) {
  std::vector<const AirportSummary*> airports;
  for (const AirportSummary& s : r.airportSummaries) {
    if (s.overlappingStands > 0) airports.push_back(&s);
  }
  // Without such airports the heading is left out too, so the report has no empty section.
  if (airports.empty()) return;
  std::stable_sort(airports.begin(), airports.end(), [](const AirportSummary* a, const AirportSummary* b) {
    return a->overlappingStands > b->overlappingStands;
  });
  out << "stands closer together than the aircraft they take are wide (never in use at once):\n";
  for (std::size_t i = 0; i < airports.size(); ++i) {
    // With 18 airports, 15 are listed and the line "... and 3 more" follows.
    if (i == 15) {
      out << "  ... and " << (airports.size() - 15) << " more\n";
      break;
    }
    const AirportSummary& s = *airports[i];
    out << "  " << s.icao << ": " << s.overlappingStands << " pairs of " << s.realStands << " stands";
    // The distances are printed only when both were found: a negative closestApartMetres or an
    // empty leastWingtipsMetres leaves just the count of pairs.
    if (s.closestApartMetres >= 0 && s.leastWingtipsMetres) {
      out << fmt::format("; aircraft on the ground at once {:.1f} m apart at least, wingtips {:.1f} m",
                         s.closestApartMetres, *s.leastWingtipsMetres);
    }
    out << "\n";
  }
}

// The runways of the busiest airports (and of every airport with several), their busiest hour and delays.
void RunwayUse(std::ostringstream& out, const ImportReport& r) {
  constexpr std::size_t kListed = 20;
  std::vector<const AirportSummary*> airports;
  for (const AirportSummary& s : r.airportSummaries) airports.push_back(&s);
  std::stable_sort(airports.begin(), airports.end(), [](const AirportSummary* a, const AirportSummary* b) {
    return BusiestHourMovements(*a) > BusiestHourMovements(*b);
  });
  std::vector<int64_t> all;
  // The delays of all airports go into one list because the overall median cannot be worked out
  // from the medians of the airports.
  for (const auto& [code, delays] : r.delays) all.insert(all.end(), delays.begin(), delays.end());
  std::size_t leftOut = 0;
  // Uses find because the report is const and because the code is there only if a flight was left
  // out for it; otherwise the number stays 0.
  if (auto it = r.notImported.find("no-slot"); it != r.notImported.end()) leftOut = it->second;
  out << "runway spacing: flights " << Delays(all) << "; " << leftOut << " left out for want of a slot; "
      << r.closerThanSpacing << " movements closer than the spacing to the one before\n";
  out << "runways of the busiest airports (landing / take-off; movements in the airport's busiest hour; "
         "departures delayed):\n";
  std::size_t shown = 0;
  for (const AirportSummary* s : airports) {
    // True when an airport uses more than one landing and one take-off end, or different ends for
    // the two. 18R / 18R is false (two entries, equal lists), 18R / 24 is true (different), and
    // 18R,18C / 24 is true (three entries).
    const bool several =
        s->landingRunways.size() + s->takeoffRunways.size() > 2 || s->landingRunways != s->takeoffRunways;
    // Goes on rather than stopping the loop: after 20 airports, quieter ones are still listed if
    // they have several runway ends. The list can therefore be longer than kListed.
    if (shown >= kListed && !several) continue;
    ++shown;
    out << "  " << s->icao << ": " << cli_help::JoinNames(s->landingRunways) << " / "
        << cli_help::JoinNames(s->takeoffRunways) << " (" << s->runwayRule << ")\n";
    // A negative hour means there is no busiest hour, and only the runway line is printed. The end
    // of the hour wraps at midnight, so hour 23 shows as "23:00-00:00".
    if (s->busiestHour >= 0) {
      out << fmt::format("      {:02}:00-{:02}:00:", s->busiestHour, (s->busiestHour + 1) % 24);
      for (const AirportSummary::RunwayHour& h : s->busiestHourMovements)
        out << " " << h.runway << " " << h.landings << " landings " << h.takeoffs << " take-offs;";
      out << " " << Delays(s->delays);
      if (s->closerThanSpacing > 0) out << "; " << s->closerThanSpacing << " closer than the spacing";
      out << "\n";
    }
  }
}

}  // namespace

// Builds the whole text in one stream and passes it once through the escaping of control
// characters at the end, so sections may write names from the inputs as they are. The "day:" entry
// has to stay the first line and a single one, because the import command inserts its note on an
// automatic time shift right after it.
std::string FormatReport(const ImportReport& r, const IssueLog& issues) {
  std::ostringstream out;
  // The sign is always written: 19800 s gives "+5.50 h" and no shift gives "+0.00 h".
  const std::string shift = fmt::format("{:+.2f} h", static_cast<double>(r.timeShiftSeconds) / 3600.0);
  out << "day: " << WeekdayName(r.weekday) << " (simulator clock = UTC " << shift << ")\n";
  out << "read: " << r.trafficFiles << " traffic files, " << r.aircraftRecords << " aircraft, "
      << r.flightRecords << " flight records (" << r.unusableRecords << " unusable)\n";
  out << "flights of the day: " << r.dayFlights << "; of the airlines asked for: " << r.askedFlights
      << "; touching the region: " << r.regionFlights << "\n";
  // The percentage counts only flights that touch the region, so it cannot be pushed up by the
  // other flights of the same aircraft.
  out << "imported: " << r.importedInRegion << " of " << r.regionFlights << " ("
      << Percent(r.importedInRegion, r.regionFlights) << ")";
  // The test keeps the difference above zero. With 120 flights imported and 100 of them in the
  // region, the line adds "and 20 more".
  if (r.importedFlights > r.importedInRegion) {
    out << ", and " << (r.importedFlights - r.importedInRegion)
        << " more flights outside the region by the same aircraft";
  }
  out << "; " << r.positioningLegs << " unseen positioning legs (" << r.daysClosedElsewhere
      << " days that end away from where they began, " << r.staysBroken
      << " stays across midnight that would not come back)\n";
  if (!r.notImported.empty()) {
    out << "not imported:\n";
    for (const auto& [code, count] : r.notImported) {
      out << "  " << count << " " << code << ": " << ReasonText(code) << "\n";
      // Examples are looked up separately from the counts, as a code may have a count but no
      // example; the loop then goes on to the next code.
      auto ex = r.notImportedExamples.find(code);
      if (ex == r.notImportedExamples.end()) continue;
      for (const std::string& e : ex->second) out << "      e.g. " << e << "\n";
    }
  }
  if (!r.missingAirports.empty()) {
    out << "airports the airport file lacks (flights of the day):";
    int shown = 0;
    for (const auto& [code, count] : r.missingAirports) {
      // The counter is compared before it grows, so 30 airports are printed and the 31st becomes "
      // ...".
      if (shown++ == 30) {
        out << " ...";
        break;
      }
      out << " " << code << " (" << count << ")";
    }
    out << "\n";
  }
  out << "written: " << r.plans << " plans (one per registration), " << r.aircraftTypes
      << " aircraft records (model and speed), " << r.airports << " airports, " << r.taxiPaths
      << " taxi paths\n";
  out << "stands: " << r.standsUsed << " in use, " << r.standsGenerated
      << " of them laid out beside the runway; " << r.groundNetworks
      << " airports with a FlightGear ground network\n";
  if (!r.standsShort.empty()) {
    out << "airports short of stands (real stands, most aircraft on the ground at once, remote stands "
           "added):\n";
    int shown = 0;
    for (const AirportSummary& s : r.standsShort) {
      if (shown++ == 15) {
        out << "  ... and " << (r.standsShort.size() - 15) << " more\n";
        break;
      }
      out << "  " << s.icao << ": " << s.realStands << " stands, " << s.peakOnGround << " at once, "
          << s.generatedStands << " remote\n";
    }
  }
  OverlappingStands(out, r);
  RunwayUse(out, r);
  PathWalks(out, r);
  if (r.longDepartureTaxis > 0) {
    out << "departures whose taxi and take-off roll take over 750 s: " << r.longDepartureTaxis
        << " (their climb-out is cut short when the cruise begins at 900 s)\n";
  }
  // Both timing tables go through the same function and the same bins, so the effect of the
  // adjustment can be read by comparing them line by line.
  Distribution(out,
               "timing before the fix: cruise end against FlightGear's arrival less approach and taxi-in",
               r.beforeFix);
  Distribution(out, "timing as written: cruise end against the plug-in's arrival", r.afterFix);
  if (r.titles) {
    ModelChoices(out, r);
  } else {
    ModelCoverage(out, r);
  }
  // The count of a group covers all its records, while only the stored examples are printed below
  // it, so the number can be larger than the lines that follow.
  if (!issues.Empty()) {
    out << "input problems (" << issues.Total() << "):\n";
    for (const auto& [code, group] : issues.Groups()) {
      out << "  " << group.count << " " << code << "\n";
      for (const Issue& issue : group.examples)
        out << "      " << FormatSource(issue.at) << ": " << issue.text << "\n";
    }
  }
  // Names, codes and texts from the inputs: no control character reaches a terminal.
  return bgl_cli::EscapedControls(out.str(), true);
}

// Writes a map that can be edited and given back through --models. Each rule line has three words
// and a quoted title; what follows the '#' is for the reader only.
std::string FormatModelMap(const ImportReport& r) {
  std::ostringstream out;
  out << "# Model map written by wendrel-bgl import: one rule per type, airline and livery imported,\n"
         "# with the title each got. Put in the titles of the models you have installed; '*' matches\n"
         "# anything, the most specific rule wins. See docs/import.md.\n"
         "# TYPE AIRLINE LIVERY \"TITLE\"    # aircraft, how the title was found\n";
  // A field with a blank or a mark the map reads cannot be one word of a rule: '*' stands for it.
  auto word = [](const std::string& text) {
    // Example: the livery "Old Blue" has a blank and would be read as two words, so it becomes
    // '*'. An empty text becomes '*' as well, since a rule needs a word in each place.
    return text.empty() || text.find_first_of(" \t\r\"#") != std::string::npos ? std::string("*") : text;
  };
  for (const ImportReport::ModelUse& u : r.modelUses) {
    out << word(u.type) << " " << word(u.airline) << " " << word(u.livery) << " \"" << u.title << "\"    # "
        << u.aircraft << ", " << MatchLevelName(u.level);
    // An empty field is simply '*'; a value that had to become '*' is named.
    auto stood = [&](const std::string& text) { return !text.empty() && word(text) != text; };
    // The rule is now wider than the aircraft it came from, so the original values are put into
    // the remark for whoever edits the map. Empty fields alone do not cause a remark.
    if (stood(u.type) || stood(u.airline) || stood(u.livery)) {
      out << " (for \"" << u.type << "\" \"" << u.airline << "\" \"" << u.livery << "\")";
    }
    out << "\n";
  }
  // A rule of three '*' would match every aircraft, and none would be left for the titles list, so
  // it is written only when there is no such list.
  if (r.titles) {
    out << "# No catch-all: an aircraft no rule names is matched to the titles list.\n";
  } else {
    // The braces go into the file as they stand, as this is a plain string. Moved into a
    // fmt::format call, they would be taken for arguments.
    out << "* * * \"{type} {airline}\"\n";
  }
  return out.str();
}

}  // namespace fgimport
