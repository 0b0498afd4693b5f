/*
 * Turns option text into numbers and looks up airports in the traffic schedule file. The parsers
 * return nothing for text they refuse and leave the message to the caller. Both airport lookups
 * read the schedule afresh on each call, compare codes in upper case and hand back a copied place,
 * so the result outlives the loaded lists.
 */
#include "sim/cli/run_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "data/coordinates.h"
#include "data/records.h"
#include "data/traffic_database.h"
#include "data/traffic_file.h"
#include "data/traffic_lists.h"
#include "diag/clock_text.h"
#include "host/host_services.h"

using namespace wt;

namespace sim {

namespace {

std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts a leading minus but no plus, so a plus is stepped over here.
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto result = std::from_chars(begin, end, value);
  // The whole text must be used up, so "12x" fails. from_chars also reads "inf" and "nan", which
  // isfinite turns away.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Upper(std::string text) {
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

struct LoadedSchedule {
  TrafficLists lists;
  LoadStatus status = kLoadNotOpened;
};

// Reads the schedule file with the plug-in's own reader; its messages stay held.
void LoadSchedule(const std::string& root, LoadedSchedule* loaded) {
  HostServices quiet;
  loaded->status = LoadTrafficFile(DataFilePath(root, kTrafficFilePath), loaded->lists, quiet);
}

}  // namespace

std::optional<int32_t> ParseClockText(const std::string& text) {
  // The leading :: picks the global parser, not the function of the same name being defined here.
  const auto seconds = ::ParseClockText(text, 23);  // a time of day
  if (!seconds) return std::nullopt;
  return static_cast<int32_t>(*seconds);
}

std::optional<double> ParseDurationText(const std::string& text) {
  // A bare number is already in seconds; a negative one is refused here.
  if (const auto bare = ParseNumber(text)) return *bare >= 0 ? bare : std::nullopt;
  double total = 0.0;
  std::size_t at = 0;
  // Each round takes one number and its unit letter. "1h30m" adds 1 * 3600, moves past the h, then
  // adds 30 * 60, giving 5400. "1h30" fails because the digits run to the end with no unit, and
  // "h" fails because no number precedes it.
  while (at < text.size()) {
    std::size_t unit = at;
    while (unit < text.size() && (std::isdigit(static_cast<unsigned char>(text[unit])) || text[unit] == '.'))
      ++unit;
    if (unit == at || unit == text.size()) return std::nullopt;
    const auto amount = ParseNumber(text.substr(at, unit - at));
    if (!amount) return std::nullopt;
    const char u = static_cast<char>(std::tolower(static_cast<unsigned char>(text[unit])));
    const double scale = u == 'h' ? 3600.0 : u == 'm' ? 60.0 : u == 's' ? 1.0 : -1.0;
    if (scale < 0) return std::nullopt;
    total += *amount * scale;
    at = unit + 1;
  }
  return total;
}

std::optional<Degrees> ParsePositionText(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto latitude = ParseNumber(text.substr(0, comma));
  const auto longitude = ParseNumber(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  // The limits themselves are allowed, so a pole or longitude 180 passes.
  if (std::fabs(*latitude) > 90.0 || std::fabs(*longitude) > 180.0) return std::nullopt;
  return Degrees{*latitude, *longitude};
}

std::optional<AirportPlace> FindAirportPlace(const std::string& root, const std::string& icao,
                                             std::string* error) {
  LoadedSchedule loaded;
  LoadSchedule(root, &loaded);
  const std::string path = DataFilePath(root, kTrafficFilePath);
  if (loaded.lists.airports.empty()) {
    *error = "no airports could be read from " + path;
    return std::nullopt;
  }
  const std::string wanted = Upper(icao);
  for (const AirportRecord& airport : loaded.lists.airports) {
    if (Upper(IcaoOf(airport)) == wanted) return PlaceOf(airport);
  }
  *error = "airport " + icao + " is not in " + path;
  return std::nullopt;
}

std::optional<AirportPlace> FindHub(const std::string& root) {
  LoadedSchedule loaded;
  LoadSchedule(root, &loaded);
  // Arrivals are tallied per leg, so a plan with three legs into one airport adds three.
  std::map<std::string, int> arrivals;
  for (const FlightPlan& plan : loaded.lists.flightPlans) {
    for (const FlightLeg& leg : plan.Legs()) ++arrivals[Upper(CodeText(leg.arriveIcao))];
  }
  const AirportRecord* hub = nullptr;
  // Starting at -1 lets the first airport win with 0 arrivals, so a file with airports but no legs
  // still has a hub. The strict comparison below keeps the earlier of two equal counts.
  int best = -1;
  for (const AirportRecord& airport : loaded.lists.airports) {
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
