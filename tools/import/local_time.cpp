#include "tools/import/local_time.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace fgimport {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

enum class Summer { kNone, kEurope, kNorthAmerica };

// A prefix of ICAO codes in one zone; where one prefix spans zones, each part
// with the box of positions it holds (the longest prefix whose box holds the
// airport wins; the first such entry in the table).
struct ZoneEntry {
  const char* prefix;
  const char* zone;
  int standardMinutes;
  Summer summer;
  double south = -90, north = 90, west = -180, east = 180;
};

constexpr Summer kEu = Summer::kEurope;
constexpr Summer kNa = Summer::kNorthAmerica;
constexpr Summer kNo = Summer::kNone;

// clang-format off
const ZoneEntry kZones[] = {
    // Europe
    {"BI", "Atlantic/Reykjavik", 0, kNo},    {"EB", "Europe/Brussels", 60, kEu},
    {"ED", "Europe/Berlin", 60, kEu},        {"ET", "Europe/Berlin", 60, kEu},
    {"EE", "Europe/Tallinn", 120, kEu},      {"EF", "Europe/Helsinki", 120, kEu},
    {"EG", "Europe/London", 0, kEu},         {"EH", "Europe/Amsterdam", 60, kEu},
    {"EI", "Europe/Dublin", 0, kEu},         {"EK", "Europe/Copenhagen", 60, kEu},
    {"EL", "Europe/Luxembourg", 60, kEu},    {"EN", "Europe/Oslo", 60, kEu},
    {"EP", "Europe/Warsaw", 60, kEu},        {"ES", "Europe/Stockholm", 60, kEu},
    {"EV", "Europe/Riga", 120, kEu},         {"EY", "Europe/Vilnius", 120, kEu},
    {"GC", "Atlantic/Canary", 0, kEu},       {"LA", "Europe/Tirane", 60, kEu},
    {"LB", "Europe/Sofia", 120, kEu},        {"LC", "Asia/Nicosia", 120, kEu},
    {"LD", "Europe/Zagreb", 60, kEu},        {"LE", "Europe/Madrid", 60, kEu},
    {"LF", "Europe/Paris", 60, kEu},         {"LG", "Europe/Athens", 120, kEu},
    {"LH", "Europe/Budapest", 60, kEu},      {"LI", "Europe/Rome", 60, kEu},
    {"LJ", "Europe/Ljubljana", 60, kEu},     {"LK", "Europe/Prague", 60, kEu},
    {"LM", "Europe/Malta", 60, kEu},         {"LO", "Europe/Vienna", 60, kEu},
    {"LP", "Atlantic/Azores", -60, kEu, -90, 90, -180, -20},
    {"LP", "Europe/Lisbon", 0, kEu},         {"LR", "Europe/Bucharest", 120, kEu},
    {"LS", "Europe/Zurich", 60, kEu},        {"LT", "Europe/Istanbul", 180, kNo},
    {"LW", "Europe/Skopje", 60, kEu},        {"LY", "Europe/Belgrade", 60, kEu},
    {"LZ", "Europe/Bratislava", 60, kEu},
    // Asia, Africa, the Americas: zones without summer time
    {"RJ", "Asia/Tokyo", 540, kNo},          {"RK", "Asia/Seoul", 540, kNo},
    {"RC", "Asia/Taipei", 480, kNo},         {"VH", "Asia/Hong_Kong", 480, kNo},
    {"WS", "Asia/Singapore", 480, kNo},      {"VT", "Asia/Bangkok", 420, kNo},
    {"VA", "Asia/Kolkata", 330, kNo},        {"VE", "Asia/Kolkata", 330, kNo},
    {"VI", "Asia/Kolkata", 330, kNo},        {"VO", "Asia/Kolkata", 330, kNo},
    {"Z", "Asia/Shanghai", 480, kNo},        {"ZK", "Asia/Pyongyang", 540, kNo},
    {"ZM", "Asia/Ulaanbaatar", 480, kNo},    {"OM", "Asia/Dubai", 240, kNo},
    {"OT", "Asia/Qatar", 180, kNo},          {"OE", "Asia/Riyadh", 180, kNo},
    {"FA", "Africa/Johannesburg", 120, kNo}, {"HK", "Africa/Nairobi", 180, kNo},
    {"SA", "America/Argentina/Buenos_Aires", -180, kNo},
    {"SK", "America/Bogota", -300, kNo},     {"SP", "America/Lima", -300, kNo},
    // The United States: Hawaii, Alaska, and the contiguous states by longitude
    // (Arizona without summer time); the bands follow the zones' borders roughly.
    {"PH", "Pacific/Honolulu", -600, kNo},   {"PA", "America/Anchorage", -540, kNa},
    {"K", "America/Phoenix", -420, kNo, 31, 37, -114.8, -109.05},
    {"K", "America/New_York", -300, kNa, -90, 90, -86.5, 180},
    {"K", "America/Chicago", -360, kNa, -90, 90, -103, -86.5},
    {"K", "America/Denver", -420, kNa, -90, 90, -114.5, -103},
    {"K", "America/Los_Angeles", -480, kNa},
};
// clang-format on

const ZoneEntry* ZoneOf(const std::string& icao, double lat, double lon) {
  const ZoneEntry* best = nullptr;
  std::size_t bestLength = 0;
  for (const ZoneEntry& e : kZones) {
    const std::string prefix = e.prefix;
    if (icao.compare(0, prefix.size(), prefix) != 0 || prefix.size() <= bestLength) continue;
    if (lat < e.south || lat > e.north || lon < e.west || lon > e.east) continue;
    best = &e;
    bestLength = prefix.size();
  }
  return best;
}

// The table's rule: European summer time from the last Sunday of March to
// the last Sunday of October, North American from the second Sunday of March
// to the first Sunday of November; at noon UTC the day's change has happened.
bool SummerByRule(Summer summer, sys_days date) {
  using namespace std::chrono;
  const year y = year_month_day(date).year();
  switch (summer) {
    case Summer::kEurope:
      return date >= sys_days(y / March / Sunday[last]) && date < sys_days(y / October / Sunday[last]);
    case Summer::kNorthAmerica:
      return date >= sys_days(y / March / Sunday[2]) && date < sys_days(y / November / Sunday[1]);
    case Summer::kNone:
      break;
  }
  return false;
}

// The system's time-zone data for ZONE at `when`, where there is any.
std::optional<int64_t> SystemOffset(const std::string& zone, std::time_t when) {
#if defined(_WIN32)
  (void)zone;
  (void)when;
  return std::nullopt;
#else
  std::error_code ec;
  if (!std::filesystem::is_regular_file("/usr/share/zoneinfo/" + zone, ec)) return std::nullopt;
  const char* old = std::getenv("TZ");  // NOLINT(concurrency-mt-unsafe): before any worker starts
  const std::string saved = old ? old : "";
  const bool hadTz = old != nullptr;
  setenv("TZ", zone.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
  tzset();
  std::tm local{};
  const bool converted = localtime_r(&when, &local) != nullptr;
  if (hadTz) {
    setenv("TZ", saved.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
  } else {
    unsetenv("TZ");  // NOLINT(concurrency-mt-unsafe)
  }
  tzset();
  if (!converted) return std::nullopt;
  return static_cast<int64_t>(local.tm_gmtoff);
#endif
}

}  // namespace

LocalClock LocalClockAt(const std::string& icao, double latDeg, double lonDeg, sys_days date, ZoneData data) {
  LocalClock clock;
  const ZoneEntry* entry = ZoneOf(icao, latDeg, lonDeg);
  if (!entry) {
    clock.offsetSeconds = static_cast<int64_t>(std::lround(lonDeg / 15.0)) * 3600;
    return clock;
  }
  clock.zone = entry->zone;
  const int64_t standard = int64_t{entry->standardMinutes} * 60;
  const std::time_t noon = std::chrono::system_clock::to_time_t(date + std::chrono::hours(12));
  const auto system = data == ZoneData::kSystemFirst ? SystemOffset(entry->zone, noon) : std::nullopt;
  if (system) {
    clock.offsetSeconds = *system;
    clock.summer = *system != standard;
  } else {
    clock.summer = SummerByRule(entry->summer, date);
    clock.offsetSeconds = standard + (clock.summer ? 3600 : 0);
  }
  return clock;
}

sys_days NextWeekday(sys_days today, int weekday) {
  // std::chrono counts Sunday as 0; the importer's days start on Monday.
  const unsigned wanted = static_cast<unsigned>(weekday + 1) % 7;
  const std::chrono::weekday want{wanted};
  return today + (want - std::chrono::weekday(today));
}

std::string DescribeLocalClock(const std::string& icao, double lonDeg, sys_days date,
                               const LocalClock& clock) {
  const std::chrono::year_month_day ymd(date);
  const std::string day = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  const std::string hours = fmt::format("{:+.2f} h", static_cast<double>(clock.offsetSeconds) / 3600.0);
  if (clock.zone.empty()) {
    return fmt::format(
        "time shift: auto, the local time at {} on {}: no zone known for its code, UTC {} by its longitude "
        "({:.1f}), without summer time",
        icao, day, hours, lonDeg);
  }
  return fmt::format("time shift: auto, the local time at {} on {}: {}, UTC {} ({})", icao, day, clock.zone,
                     hours, clock.summer ? "summer time" : "standard time");
}

}  // namespace fgimport
