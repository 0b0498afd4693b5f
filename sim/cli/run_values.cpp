/*
 * Turns option text into checked numbers and looks up airports in the traffic file. The parsers
 * return nothing for text they cannot use whole, so no caller sees half a value.
 * FindAirportPlace() and FindHub() each load the file anew into local lists through LoadSections()
 * and return a copy made by PlaceOf(), which stays valid once the lists are gone. Airport codes
 * are compared in upper case.
 */
#include "sim/cli/run_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <new>

#include "data/byte_source.h"
#include "data/coordinates.h"
#include "data/opened_file.h"
#include "data/records.h"
#include "data/section_index.h"
#include "data/traffic_database.h"
#include "data/traffic_lists.h"
#include "data/traffic_sections.h"
#include "diag/clock_text.h"
#include "tools/cli_help/nearest_names.h"

using namespace wt;

namespace sim {

namespace {

// The whole text must be one number: "12x" and " 5" are refused because from_chars stops before
// the end or does not start. A leading plus is skipped by hand, since from_chars takes only a
// minus. It does read "inf" and "nan", hence the test for a finite value.
std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A four-byte code field, up to its first NUL.
std::string CodeText(const char* field) { return std::string(field, std::find(field, field + 4, '\0')); }

std::string IcaoOf(const AirportRecord& airport) { return CodeText(airport.icao); }

AirportPlace PlaceOf(const AirportRecord& airport) {
  AirportPlace place;
  place.icao = IcaoOf(airport);
  place.latitudeDeg = DegreesOf(airport.latDegrees, airport.latMinutes);
  place.longitudeDeg = DegreesOf(airport.lonDegrees, airport.lonMinutes);
  // Metres to feet: 304.8 becomes 1000.
  place.elevationFt = airport.elevation / 0.3048;
  return place;
}

// The sections of the traffic file the user's place needs, read with the
// plug-in's own readers: the file's header and index, then only the
// sections asked for (the airports, and the flight plans for the hub), never
// the cell schedules that are most of the file. A read that fails keeps what
// was read before it.
enum class Sections { kAirports, kAirportsAndPlans };

void LoadSections(const std::string& root, Sections sections, TrafficLists& lists) {
  try {
    const OpenedFile file(DataFilePath(root, kTrafficFilePath));
    // Without a stream or a size the lists stay empty, which the callers see as a file with no
    // airports.
    if (!file.Opened() || !file.Size()) return;
    ByteSource source(file.Stream(), *file.Size());
    SectionIndex index{};
    if (ReadHeaderAndIndex(source, index) != kLoadOk) return;
    if (ReadAirports(source, index, lists) != kLoadOk) return;
    // The result is not checked: plans read before a failure still count towards the hub.
    if (sections == Sections::kAirportsAndPlans) ReadFlightPlans(source, index, lists);
  } catch (const std::bad_alloc&) {
    // What was read stays.
  }
}

}  // namespace

std::optional<int32_t> ParseClockText(const std::string& text) {
  // The leading :: is needed, as inside sim this one-argument function hides the other of the same
  // name.
  const auto seconds = ::ParseClockText(text, 23);  // a time of day
  if (!seconds) return std::nullopt;
  return static_cast<int32_t>(*seconds);
}

// A bare number is tried first, so "90" is 90 seconds and "-5" is refused at once. Otherwise the
// text is read as pairs of amount and unit, added up: "1h30m" gives 3600 + 1800 = 5400. Units may
// come in any order and in either letter case.
std::optional<double> ParseDurationText(const std::string& text) {
  if (const auto bare = ParseNumber(text)) return *bare >= 0 && *bare <= kMaxRunSeconds ? bare : std::nullopt;
  double total = 0.0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t unit = at;
    while (unit < text.size() && (std::isdigit(static_cast<unsigned char>(text[unit])) || text[unit] == '.'))
      ++unit;
    // Refuses a unit without an amount ("h") and a last amount without a unit ("1h30").
    if (unit == at || unit == text.size()) return std::nullopt;
    const auto amount = ParseNumber(text.substr(at, unit - at));
    if (!amount) return std::nullopt;
    const char u = static_cast<char>(std::tolower(static_cast<unsigned char>(text[unit])));
    const double scale = u == 'h' ? 3600.0 : u == 'm' ? 60.0 : u == 's' ? 1.0 : -1.0;
    if (scale < 0) return std::nullopt;
    total += *amount * scale;
    at = unit + 1;
  }
  // The limit applies to the sum: "744h" is exactly 2678400 seconds and passes, "745h" does not.
  if (!(total <= kMaxRunSeconds)) return std::nullopt;
  return total;
}

// Splits at the first comma. A second comma stays in the longitude text and makes ParseNumber()
// refuse it, as does a space after the comma. The limits of 90 and 180 degrees are themselves
// allowed.
std::optional<Degrees> ParsePositionText(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto latitude = ParseNumber(text.substr(0, comma));
  const auto longitude = ParseNumber(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  if (std::fabs(*latitude) > 90.0 || std::fabs(*longitude) > 180.0) return std::nullopt;
  return Degrees{*latitude, *longitude};
}

std::string AirportNotInText(const std::string& icao, const std::vector<std::string>& codes,
                             const std::string& path) {
  return "airport " + icao + " is not in " + path + cli_help::NearestHint(icao, codes);
}

std::optional<AirportPlace> FindAirportPlace(const std::string& root, const std::string& icao,
                                             std::string* error) {
  TrafficLists lists;
  LoadSections(root, Sections::kAirports, lists);
  const std::string path = DataFilePath(root, kTrafficFilePath);
  // A file that failed part way through its airports may still have given some, and the search
  // goes on with those.
  if (lists.airports.empty()) {
    *error = "no airports could be read from " + path;
    return std::nullopt;
  }
  const std::string wanted = Upper(icao);
  std::vector<std::string> codes;
  codes.reserve(lists.airports.size());
  for (const AirportRecord& airport : lists.airports) {
    // The codes gathered for the hint are complete only when no airport matches, the one case that
    // uses them.
    if (Upper(IcaoOf(airport)) == wanted) return PlaceOf(airport);
    codes.push_back(IcaoOf(airport));
  }
  *error = AirportNotInText(icao, codes, path);
  return std::nullopt;
}

// Counts the legs of the flight plans by arrival code, then walks the airports in file order.
// Arrivals at codes that no airport record has are counted but cannot win.
std::optional<AirportPlace> FindHub(const std::string& root) {
  TrafficLists lists;
  LoadSections(root, Sections::kAirportsAndPlans, lists);
  std::map<std::string, int> arrivals;
  for (const FlightPlan& plan : lists.flightPlans) {
    for (const FlightLeg& leg : plan.Legs()) ++arrivals[Upper(CodeText(leg.arriveIcao))];
  }
  const AirportRecord* hub = nullptr;
  // Starting below zero lets the first airport win with no arrivals, so a file without readable
  // plans still has a hub. The strict comparison below keeps the earlier of equals: counts of 3, 5
  // and 5 choose the second airport.
  int best = -1;
  for (const AirportRecord& airport : lists.airports) {
    const auto found = arrivals.find(Upper(IcaoOf(airport)));
    const int count = found != arrivals.end() ? found->second : 0;
    if (count > best) {
      best = count;
      hub = &airport;
    }
  }
  if (hub == nullptr) return std::nullopt;
  return PlaceOf(*hub);
}

}  // namespace sim
