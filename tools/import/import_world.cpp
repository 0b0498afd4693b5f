#include "tools/import/import_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "data/coordinates.h"
#include "data/schedule_time.h"
#include "motion/route_geometry.h"
#include "tools/bgl/portable_math.h"
#include "tools/import/aircraft_types.h"
#include "tools/import/airport_checks.h"
#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/fg_traffic.h"
#include "tools/import/flight_numbers.h"
#include "tools/import/ground_net.h"
#include "tools/import/hidden_legs.h"
#include "tools/import/model_assignment.h"
#include "tools/import/movement_spacing.h"
#include "tools/import/option_checks.h"
#include "tools/import/path_walks.h"
#include "tools/import/runway_configuration.h"
#include "tools/import/schedule_writer.h"
#include "tools/import/stand_assignment.h"
#include "tools/import/taxi_routes.h"

using namespace wt;

namespace fgimport {
namespace {

constexpr double kLongDepartureSeconds = 750;  // taxi and take-off roll, of the 900 s before the cruise
constexpr int64_t kStandMarginBefore = 300;    // a stand is held this long before the aircraft reaches it
constexpr int64_t kStandMarginAfter = 120;     // and this long after it leaves

std::string Clock(int64_t seconds) {
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again: -60 becomes 23:59:00 of the day before.
  seconds = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Great-circle distance between two airports as the plug-in computes it from the file's coordinates.
LatLon PluginPoint(const AirportGround& a) {
  // Goes through the file's raw units and back, so that distances rest on the coordinates the
  // plug-in will read and not on the finer ones of the airport file.
  const DegreesMinutes dm =
      ConvertCoordinates(RawLatitudeOfDegrees(a.latitudeDeg), RawLongitudeOfDegrees(a.longitudeDeg));
  return LatLonToRadians(dm.latDegrees, dm.latMinutes, dm.lonDegrees, dm.lonMinutes);
}

double PluginDistanceNm(const AirportGround& a, const AirportGround& b) {
  double distance = 0, course = 0;
  CourseAndDistance(PluginPoint(a), PluginPoint(b), &distance, &course);
  return distance;
}

double GreatCircleNm(double lat1, double lon1, double lat2, double lon2) {
  const double d = kPi / 180;
  const double h =
      std::clamp(portable::Sin(lat1 * d) * portable::Sin(lat2 * d) +
                     portable::Cos(lat1 * d) * portable::Cos(lat2 * d) * portable::Cos((lon1 - lon2) * d),
                 -1.0, 1.0);
  // The arc cosine of h, from the portable arc tangent.
  return portable::Atan2(std::sqrt(1.0 - h * h), h) * 180 / kPi * 60;
}

bool HasRunway(const AptAirport& airport) {
  for (const AptRunway& r : airport.runways) {
    // A runway whose two ends coincide has no direction to land or take off in, so it does not
    // count.
    if (r.ends[0].latitudeDeg != r.ends[1].latitudeDeg || r.ends[0].longitudeDeg != r.ends[1].longitudeDeg) {
      return true;
    }
  }
  return false;
}

// The performance class is asked first, so a general aviation flight of class
// "turboprop_transport" stays a turboprop. Whatever is not recognised counts as a jet. RadiusOf,
// RankOf and WritePaths compare these exact words.
std::string EngineOf(const FgAircraft& a) {
  const std::string& c = a.performanceClass;
  if (c == "turboprop_transport") return "turboprops";
  if (c == "light_aircraft" || c == "light" || a.flightType == "ga") return "props";
  return "jets";
}

bool IsHeavy(const FgAircraft& a) { return a.heavy || a.performanceClass == "heavy_jet"; }

// Half the wingspan when the file gives none.
double RadiusOf(const FgAircraft& a) {
  // A radius of zero or less counts as not given. The guesses are in metres: 30 for a heavy, then
  // 18, 14 and 7 by engine.
  if (a.radiusMetres > 0) return a.radiusMetres;
  if (IsHeavy(a)) return 30;
  const std::string engine = EngineOf(a);
  return engine == "jets" ? 18 : engine == "turboprops" ? 14 : 7;
}

std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// One registration's real legs as fitted to the plug-in, before spacing.
struct FittedDay {
  const Rotation* rotation = nullptr;
  int knots = 0;
  std::vector<LegFit> fits;          // per leg of the rotation
  std::vector<CircuitLeg> realLegs;  // per leg of the rotation, with the fitted arrival
};

// One registration's day as it is written: real and positioning legs.
struct Placed {
  const Rotation* rotation = nullptr;
  int knots = 0;
  std::vector<std::size_t> source;  // per real leg kept: its leg of the rotation
  std::vector<int64_t> delay;       // per real leg kept: seconds later than FlightGear's times
  std::vector<CircuitLeg> legs;
  std::vector<int> landing, takeoff;  // per leg: its runways (destination's, origin's); -1 if unseen
  std::vector<double> distanceNm;     // per leg (0 for positioning legs)
  std::vector<double> cruiseEnd;      // per leg, running clock
  std::vector<int> visit;             // per leg: its stay at its destination, -1 where it parks nowhere
  std::vector<FlightRole> role;       // per leg: which paths its flight number needs at its destination
};

// A stand in use: the aircraft its paths are laid out for (the heaviest that
// uses it) and the flight numbers that name it: the runways of its paths.
struct StandUse {
  RouteAircraft aircraft;
  bool used = false;
  int rank = -1;
  std::set<std::pair<int, int>> both;  // landing and take-off runway
  std::set<int> arriveOnly, departOnly;
};

// A stand's routes: arrivals by landing runway, departures by take-off runway.
struct StandRoutes {
  std::map<int, TaxiRoute> arrival, departure;
};

// A time of the running clock as the plug-in reads it back from the data
// file, which keeps times of day in steps of 24 h / 8192.
int64_t AsTheFileKeepsIt(int64_t seconds) {
  const int64_t day = (seconds >= 0 ? seconds : seconds - kDaySeconds + 1) / kDaySeconds * kDaySeconds;
  const int64_t ofDay = seconds - day;
  const auto code = static_cast<uint32_t>(PeriodCodeOfHours(24));
  const int64_t read = UnpackScheduleTime(PackScheduleTime(ofDay, code));
  // The last steps of the day round to the next midnight.
  return day + read + (read + kDaySeconds / 2 < ofDay ? kDaySeconds : 0);
}

// An airport's runways as timelines: one per runway, whichever way and for
// whatever it is used.
struct RunwayKeys {
  std::vector<int> landing, takeoff;  // per landing / take-off runway: its timeline
  std::vector<std::string> names;     // per timeline: the end it is used from
};

bool SameRunway(const RunwayUse& a, const RunwayUse& b) {
  return (Distance(a.start, b.start) < 1 && Distance(a.end, b.end) < 1) ||
         (Distance(a.start, b.end) < 1 && Distance(a.end, b.start) < 1);
}

RunwayKeys KeysOf(const RunwayConfiguration& config) {
  RunwayKeys keys;
  std::vector<const RunwayUse*> seen;
  auto key = [&](const RunwayUse& use) {
    for (std::size_t k = 0; k < seen.size(); ++k) {
      if (SameRunway(*seen[k], use)) return static_cast<int>(k);
    }
    seen.push_back(&use);
    keys.names.push_back(use.name);
    return static_cast<int>(seen.size()) - 1;
  };
  for (const RunwayUse& use : config.landing) keys.landing.push_back(key(use));
  for (const RunwayUse& use : config.takeoff) keys.takeoff.push_back(key(use));
  return keys;
}

// Heavy is tested before the engine, so a heavy turboprop ranks above a jet that is not heavy.
int RankOf(const FgAircraft& a) {
  const std::string engine = EngineOf(a);
  return IsHeavy(a) ? 3 : engine == "jets" ? 2 : engine == "turboprops" ? 1 : 0;
}

// The import, stage by stage; each stage returns false when nothing more can be done.
class WorldImport {
 public:
  WorldImport(const ImportOptions& options, ImportResult* result)
      : options_(options), result_(*result), report_(result->report), issues_(result->issues) {}

  void Run() {
    report_.weekday = options_.day.weekday;
    report_.timeShiftSeconds = options_.day.timeShiftSeconds;
    if (!ReadTraffic() || !CheckAirlinesAsked() || !ReadAirports() || !CheckAirportsNamed() || !SetUpRegion())
      return;
    SelectPlaceable();
    BuildDays();
    Stage("laying out stands and taxi paths");
    CountDemand();
    LayOutAirports();
    std::vector<FittedDay> fitted;
    for (const Rotation* r : kept_) fitted.push_back(FitDay(*r));
    Stage("spacing the runways' movements");
    const std::vector<std::vector<LegSlot>> slots = SpaceAll(fitted);
    for (std::size_t d = 0; d < fitted.size(); ++d) {
      if (auto p = PlanDay(fitted[d], slots[d])) placed_.push_back(std::move(*p));
    }
    AssignAllStands();
    MeasureStandGaps();
    ChooseRouteAircraft();
    Respace();
    LayOutRoutes();
    WriteAirports();
    for (Placed& p : placed_) result_.schedule.plans.push_back(WritePlan(p));
    models_.Finish();
    WritePaths();
    CheckRunwayUse();
    RoundAirportCoordinates(&result_.schedule);
    Stage("walking the taxi paths as the plug-in walks them");
    report_.walks = WalkImportedPaths(result_.schedule, pathStands_, &issues_);
    Summarize();
    result_.usable = true;
  }

 private:
  void Stage(const std::string& what) const {
    if (options_.progress) options_.progress(what);
  }

  // --- inputs ---------------------------------------------------------------

  bool ReadTraffic() {
    Stage("reading the traffic");
    for (const std::string& path : options_.traffic) ReadTrafficPath(path, &input_, &issues_);
    report_.trafficFiles = input_.files;
    report_.aircraftRecords = input_.aircraft.size();
    report_.flightRecords = input_.flights.size();
    if (input_.flights.empty()) {
      issues_.Add("no-flights", SourceRef{options_.traffic.empty() ? "" : options_.traffic.front(), 0},
                  "no flights in the traffic input");
      return false;
    }
    if (!models_.Load(options_.modelMap, options_.titles, input_, &result_.failure)) return false;
    pools_ = PoolsOf(input_, &issues_);
    day_ = SelectDay(input_, options_.day, &issues_);
    report_.unusableRecords = day_.unusable;
    report_.dayFlights = day_.flights.size();
    for (std::size_t f = 0; f < day_.flights.size(); ++f) {
      if (!options_.airlines.empty() && !options_.airlines.count(AirlineOf(day_.flights[f]))) continue;
      asked_.push_back(f);
    }
    report_.askedFlights = asked_.size();
    return true;
  }

  // --- the command line's names, against what was read ------------------------

  bool Refuse(const std::string& message) {
    result_.refused = message;
    return false;
  }

  bool CheckAirlinesAsked() {
    std::set<std::string> ofTheDay;
    for (const DayFlight& f : day_.flights) ofTheDay.insert(AirlineOf(f));
    const std::string problem = CheckAirlines(options_.airlines, ofTheDay, WeekdayName(options_.day.weekday));
    return problem.empty() || Refuse(problem);
  }

  bool CheckAirportsNamed() {
    const RegionFilter& region = options_.region;
    std::string problem;
    if (!region.nearIcao.empty()) {
      problem = CheckAirportCode("--near", region.nearIcao + ":" + fmt::format("{}", region.nearNm),
                                 region.nearIcao, apt_, options_.aptDat);
    }
    for (auto it = region.airports.begin(); problem.empty() && it != region.airports.end(); ++it) {
      problem = CheckAirportCode("--airports", *it, *it, apt_, options_.aptDat);
    }
    if (problem.empty()) problem = CheckRunways(options_.runways, aptByCode_, apt_, options_.aptDat);
    return problem.empty() || Refuse(problem);
  }

  // The airline of a flight: that of its pool's aircraft, else the traffic file's name.
  std::string AirlineOf(const DayFlight& f) const {
    // The first aircraft of the pool speaks for all of it. Without one, a flight read from
    // "ABC.xml" belongs to airline "ABC".
    auto pool = pools_.find(f.pool);
    if (pool != pools_.end() && !pool->second.empty()) return input_.aircraft[pool->second.front()].airline;
    return FileStem(input_.flights[f.source].at.file);
  }

  bool ReadAirports() {
    std::set<std::string> wanted;
    for (std::size_t f : asked_) {
      wanted.insert(day_.flights[f].from);
      wanted.insert(day_.flights[f].to);
    }
    for (const std::string& code : options_.region.airports) wanted.insert(code);
    if (!options_.region.nearIcao.empty()) wanted.insert(options_.region.nearIcao);
    for (const auto& [code, end] : options_.runways) wanted.insert(code);
    Stage("reading the airport file for " + std::to_string(wanted.size()) + " airports");
    apt_ = ReadAptDat(options_.aptDat, &wanted, &issues_);
    if (apt_.version == 0) return false;
    for (AptAirport& a : apt_.airports) LeaveOutUnusableGround(&a, &issues_);
    for (const AptAirport& a : apt_.airports) aptByCode_.emplace(a.icao, &a);
    for (const AptAirport& a : apt_.airports) {
      if (auto ref = AirportReference(a)) where_.emplace(a.icao, *ref);
    }
    return true;
  }

  // --- the region -----------------------------------------------------------

  bool SetUpRegion() {
    if (options_.region.nearIcao.empty()) return true;
    auto it = where_.find(options_.region.nearIcao);
    if (it == where_.end()) {
      issues_.Add("unknown-region-airport", SourceRef{options_.aptDat, 0},
                  "the region's airport " + options_.region.nearIcao + " is not in the airport file");
      return false;
    }
    nearPoint_ = it->second;
    return true;
  }

  // The parts of the region add up: an airport is in when its code is listed, when it lies in the
  // box or when it is near enough. With no region set, all airports are in.
  bool InRegion(const std::string& code) const {
    const RegionFilter& region = options_.region;
    if (!region.Active() || region.airports.count(code)) return true;
    auto it = where_.find(code);
    if (it == where_.end()) return false;
    const auto [lat, lon] = it->second;
    if (region.box) {
      const auto& b = *region.box;
      // With west 170 and east -170 the box crosses the 180th meridian: 175 passes the first test,
      // -175 the second, and 0 fails both.
      const bool lonIn = b[1] <= b[3] ? (lon >= b[1] && lon <= b[3]) : (lon >= b[1] || lon <= b[3]);
      if (lat >= b[0] && lat <= b[2] && lonIn) return true;
    }
    return nearPoint_ && GreatCircleNm(lat, lon, nearPoint_->first, nearPoint_->second) <= region.nearNm;
  }

  // One end is enough, so a flight from outside into the region counts as touching it.
  bool FlightInRegion(const DayFlight& f) const { return InRegion(f.from) || InRegion(f.to); }

  // A flight of the day left out: counted when it touches the region, with a few examples.
  void NotImported(std::size_t f, const std::string& reason, const std::string& note = "") {
    const DayFlight& d = day_.flights[f];
    if (!FlightInRegion(d)) return;
    ++report_.notImported[reason];
    auto& examples = report_.notImportedExamples[reason];
    if (examples.size() < 5) {
      examples.push_back(FormatSource(input_.flights[d.source].at) + ": " + d.callsign + " " + d.from + "-" +
                         d.to + " " + Clock(d.depart) + note);
    }
  }

  // --- the aircraft's days ---------------------------------------------------

  // The flights the plug-in can fly at all.
  void SelectPlaceable() {
    for (std::size_t f : asked_) {
      const DayFlight& d = day_.flights[f];
      if (FlightInRegion(d)) ++report_.regionFlights;
      std::string reason;
      for (const std::string* code : {&d.from, &d.to}) {
        if (!reason.empty()) break;
        auto it = aptByCode_.find(*code);
        if (code->empty() || code->size() > 4) {
          reason = "airport-code";
        } else if (it == aptByCode_.end() && apt_.leftOut.count(*code)) {
          reason = "unusable-airport";
        } else if (it == aptByCode_.end()) {
          reason = "unknown-airport";
          if (FlightInRegion(d)) ++report_.missingAirports[*code];
        } else if (!HasRunway(*it->second)) {
          reason = "no-runway";
        }
      }
      if (reason.empty() && d.from == d.to) reason = "same-airport";
      if (!reason.empty()) {
        NotImported(f, reason);
        continue;
      }
      placeable_.push_back(f);
    }
  }

  // Circuits of the pools; those that touch the region are kept.
  void BuildDays() {
    Stage("building the aircraft's days from " + std::to_string(placeable_.size()) + " flights");
    // The result is kept as a member because `kept_` and each Placed point into it.
    rotations_ = BuildRotations(input_, day_, placeable_, pools_, options_.rotation);
    for (const Unplaced& u : rotations_.unplaced) NotImported(u.flight, u.reason);
    for (const Rotation& r : rotations_.rotations) {
      const bool touches = std::any_of(r.legs.begin(), r.legs.end(), [&](const RotationLeg& leg) {
        return FlightInRegion(day_.flights[leg.flight]);
      });
      // A circuit is kept or dropped whole. Leaving out single legs would break the chain in which
      // each leg departs where the one before arrived.
      if (!touches) continue;
      kept_.push_back(&r);
      for (const RotationLeg& leg : r.legs) {
        ++report_.importedFlights;
        if (FlightInRegion(day_.flights[leg.flight])) ++report_.importedInRegion;
      }
    }
  }

  // --- airports ---------------------------------------------------------------

  AirportGround& Ground(const std::string& code) {
    auto it = grounds_.find(code);
    if (it != grounds_.end()) return it->second;
    const AptAirport& airport = *aptByCode_.at(code);
    std::optional<GroundNet> net;
    if (!options_.groundNets.empty()) {
      const std::string file = FindGroundNetFile(options_.groundNets, code);
      if (!file.empty()) net = ReadGroundNet(file, &issues_);
    }
    auto override = options_.runways.find(code);
    std::optional<NamedRunways> named;
    if (override != options_.runways.end()) named = ParseNamedRunways(override->second);
    auto built =
        BuildAirportGround(airport, net ? &*net : nullptr, named ? named->landing.front() : "", &issues_);
    // Every placeable airport has a usable runway, and with it a ground.
    if (!built) throw std::logic_error("a fault of the importer: the ground of " + code + " cannot be built");
    if (net && built->network == "ground network") ++report_.groundNetworks;
    ChooseRunwayByRoutes(&*built, airport);
    configs_[code] = ConfigureRunways(&*built, airport, demand_[code], named ? &*named : nullptr);
    return grounds_.emplace(code, std::move(*built)).first->second;
  }

  // Each airport's scheduled landings and take-offs in its busiest clock hour (FlightGear's times).
  void CountDemand() {
    std::map<std::string, std::array<int, 24>> landings, takeoffs;
    auto hour = [](int64_t seconds) {
      return static_cast<std::size_t>(((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds / 3600);
    };
    for (const Rotation* r : kept_) {
      for (const RotationLeg& leg : r->legs) {
        ++landings[leg.to][hour(leg.arrive)];
        ++takeoffs[leg.from][hour(leg.depart)];
      }
    }
    for (const auto& [code, hours] : landings) {
      demand_[code].landings = *std::max_element(hours.begin(), hours.end());
    }
    for (const auto& [code, hours] : takeoffs) {
      demand_[code].takeoffs = *std::max_element(hours.begin(), hours.end());
    }
  }

  // The grounds of the airports the kept days use, and their typical taxi-in
  // and taxi-out to each take-off runway (for the timing before stands are known).
  void LayOutAirports() {
    for (const Rotation* r : kept_) {
      for (const RotationLeg& leg : r->legs) {
        Ground(leg.from);
        Ground(leg.to);
      }
    }
    auto median = [](std::vector<double> seconds, double otherwise) {
      if (seconds.empty()) return otherwise;
      std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                       seconds.end());
      return seconds[seconds.size() / 2];
    };
    for (auto& [code, g] : grounds_) {
      std::vector<double> seconds;
      const int step = std::max(1, g.realStands / 24);
      for (int s = 0; s < g.realStands; s += step)
        seconds.push_back(ArrivalRoute(g, s, RouteAircraft{}).seconds);
      taxiIn_[code] = median(seconds, 240);
      for (const RunwayUse& runway : configs_.at(code).takeoff) {
        std::vector<double> out;
        for (int s = 0; s < g.realStands; s += step)
          out.push_back(RollStartSeconds(DepartureRoute(g, runway, s, RouteAircraft{})));
        taxiOut_[code].push_back(median(out, 300));
      }
    }
  }

  // Throws for an airport that LayOutAirports has not seen. Fractions of a second are dropped.
  int64_t TaxiIn(const std::string& code) const { return static_cast<int64_t>(taxiIn_.at(code)); }

  // --- one registration's day ------------------------------------------------

  // Speeds and arrivals of the real legs.
  FittedDay FitDay(const Rotation& r) const {
    const FgAircraft& aircraft = input_.aircraft[r.aircraft];
    FittedDay f;
    f.rotation = &r;
    f.fits = FitsOf(r);
    f.knots = FitCruiseKnots(f.fits, CruiseSpeedOf(aircraft.acType, aircraft.performanceClass).knots);
    for (std::size_t i = 0; i < r.legs.size(); ++i) {
      const RotationLeg& leg = r.legs[i];
      f.realLegs.push_back(
          CircuitLeg{leg.from, leg.to, leg.depart, FittedArrival(f.fits[i], f.knots), false, -1});
    }
    return f;
  }

  // Each real leg's delay and runways (movement_spacing).
  std::vector<std::vector<LegSlot>> SpaceAll(const std::vector<FittedDay>& fitted) {
    for (const auto& [code, config] : configs_) {
      SpacedAirport& a = spacedAirports_[code];
      runwayKeys_[code] = KeysOf(config);
      const RunwayKeys& keys = runwayKeys_[code];
      a.landingTimeline = keys.landing;
      a.takeoffTimeline = keys.takeoff;
      a.taxiOutSeconds = taxiOut_.at(code);
      a.taxiInSeconds = taxiIn_.at(code);
    }
    std::vector<SpacedDay> days;
    for (const FittedDay& f : fitted) {
      SpacedDay day;
      day.tail = input_.aircraft[f.rotation->aircraft].registration;
      for (std::size_t i = 0; i < f.realLegs.size(); ++i) {
        const CircuitLeg& leg = f.realLegs[i];
        day.legs.push_back(SpacedLeg{leg.from, leg.to, leg.depart, f.rotation->legs[i].arrive, leg.arrive});
      }
      days.push_back(std::move(day));
    }
    std::vector<std::vector<LegSlot>> slots =
        SpaceMovements(days, spacedAirports_, options_.rotation.turnaroundSeconds, AsTheFileKeepsIt);
    for (std::size_t d = 0; d < fitted.size(); ++d) {
      for (std::size_t i = 0; i < slots[d].size(); ++i) {
        const LegSlot& slot = slots[d][i];
        const std::size_t flight = fitted[d].rotation->legs[i].flight;
        if (slot.leftOut) NoSlot(flight, days[d].tail);
      }
    }
    return slots;
  }

  // A leg no slot was found for: no longer imported.
  void NoSlot(std::size_t flight, const std::string& tail) {
    --report_.importedFlights;
    if (FlightInRegion(day_.flights[flight])) --report_.importedInRegion;
    NotImported(flight, "no-slot", " (" + tail + ")");
  }

  // The positioning legs, and the stays the day's airports must hold stands
  // for, of the legs kept, at their delayed times; nullopt when none is kept.
  std::optional<Placed> PlanDay(const FittedDay& f, const std::vector<LegSlot>& slots) {
    const FgAircraft& aircraft = input_.aircraft[f.rotation->aircraft];
    Placed p;
    p.rotation = f.rotation;
    p.knots = f.knots;
    std::vector<CircuitLeg> realLegs;
    std::vector<LegFit> fits;
    std::vector<const LegSlot*> kept;
    for (std::size_t i = 0; i < f.realLegs.size(); ++i) {
      if (slots[i].leftOut) continue;
      const int64_t delay = slots[i].delay;
      CircuitLeg leg = f.realLegs[i];
      leg.depart += delay;
      leg.arrive += delay;
      LegFit fit = f.fits[i];
      fit.depart += delay;
      fit.targetArrive += delay;
      fit.latestArrive += delay;
      realLegs.push_back(leg);
      fits.push_back(fit);
      kept.push_back(&slots[i]);
      p.source.push_back(i);
      p.delay.push_back(delay);
    }
    if (realLegs.empty()) return std::nullopt;
    // Positioning legs leave before the next departure: the aircraft is parked before they do.
    for (int round = 0; round < 2; ++round) {
      p.legs = CloseCircuit(realLegs);
      bool moved = false;
      for (std::size_t i = 0; i + 1 < p.legs.size(); ++i) {
        if (p.legs[i].positioning || !p.legs[i + 1].positioning) continue;
        LegFit bound = fits[static_cast<std::size_t>(p.legs[i].real)];
        bound.latestArrive =
            p.legs[i + 1].depart - kMinimumStandSeconds - kApproachSeconds - TaxiIn(p.legs[i].to);
        CircuitLeg& real = realLegs[static_cast<std::size_t>(p.legs[i].real)];
        const int64_t arrive = std::min(real.arrive, FittedArrival(bound, p.knots));
        moved = moved || arrive != real.arrive;
        real.arrive = arrive;
      }
      if (!moved) break;
    }
    p.legs = CloseCircuit(realLegs);
    const std::size_t m = p.legs.size();
    p.distanceNm.assign(m, 0);
    p.cruiseEnd.assign(m, 0);
    p.landing.assign(m, -1);
    p.takeoff.assign(m, -1);
    for (std::size_t i = 0; i < m; ++i) {
      const CircuitLeg& leg = p.legs[i];
      if (leg.positioning) {
        ++report_.positioningLegs;
        continue;
      }
      p.landing[i] = kept[static_cast<std::size_t>(leg.real)]->landing;
      p.takeoff[i] = kept[static_cast<std::size_t>(leg.real)]->takeoff;
      p.distanceNm[i] = fits[static_cast<std::size_t>(leg.real)].distanceNm;
      p.cruiseEnd[i] = static_cast<double>(leg.depart) + CruiseEndSeconds(p.distanceNm[i], p.knots);
    }
    AddStays(aircraft, &p);
    return p;
  }

  std::vector<LegFit> FitsOf(const Rotation& r) const {
    const std::size_t n = r.legs.size();
    std::vector<LegFit> fits(n);
    for (std::size_t i = 0; i < n; ++i) {
      const RotationLeg& leg = r.legs[i];
      // The last leg is followed by the first departure of the next day, since the circuit repeats
      // daily.
      const int64_t nextDepart = i + 1 < n ? r.legs[i + 1].depart : r.legs[0].depart + kDaySeconds;
      LegFit& fit = fits[i];
      fit.distanceNm = PluginDistanceNm(grounds_.at(leg.from), grounds_.at(leg.to));
      fit.depart = leg.depart;
      // The traffic file's arrival is taken as the time on the stand. Approach and taxi-in come
      // off it to give the plug-in's arrival, which lies before both.
      fit.targetArrive = leg.arrive - kApproachSeconds - TaxiIn(leg.to);
      fit.latestArrive = nextDepart - kMinimumStandSeconds - kApproachSeconds - TaxiIn(leg.to);
    }
    return fits;
  }

  // A stay begins at a real arrival and lasts to the next real departure, or
  // to the first positioning leg after it. Positioning legs that come back to
  // the same airport hand the stand on to that departure.
  void AddStays(const FgAircraft& aircraft, Placed* day) {
    Placed& p = *day;
    const std::size_t m = p.legs.size();
    const StandNeed need{RadiusOf(aircraft), IsHeavy(aircraft), EngineOf(aircraft), aircraft.flightType,
                         aircraft.airline};
    p.visit.assign(m, -1);
    p.role.assign(m, FlightRole::kNone);
    // Returns the place of the stay in its airport's list. That number means something only
    // together with the airport code, and StandOf looks it up that way.
    auto addVisit = [&](const std::string& code, int64_t from, int64_t until) {
      std::vector<Visit>& list = visits_[code];
      // The margins keep two aircraft from meeting on a stand: a stay from 10:00 to 11:00 holds it
      // from 09:55 to 11:02.
      list.push_back(Visit{from - kStandMarginBefore, until + kStandMarginAfter, need});
      return static_cast<int>(list.size()) - 1;
    };
    for (std::size_t i = 0; i < m; ++i) {
      const CircuitLeg& leg = p.legs[i];
      if (leg.positioning) continue;
      const int64_t onStand = leg.arrive + kApproachSeconds + TaxiIn(leg.to);
      const std::size_t j = (i + 1) % m;
      const int64_t leave = p.legs[j].depart + (j == 0 ? kDaySeconds : 0);
      // The simple case: the next leg is real, so the aircraft arrives and departs in sight under
      // one flight number.
      if (!p.legs[j].positioning) {
        p.role[i] = FlightRole::kBoth;
        p.visit[i] = addVisit(leg.to, onStand, leave);
        continue;
      }
      // Moves on to the end of the chain of positioning legs. The walk must end, because leg i
      // itself is a real one.
      std::size_t last = j;
      while (p.legs[(last + 1) % m].positioning) last = (last + 1) % m;
      const std::size_t r = (last + 1) % m;
      // `r <= i` means that the chain ran past the end of the day. Equality is the day with one
      // real leg, whose next departure is its own a day later.
      const int64_t nextDepart = p.legs[r].depart + (r <= i ? kDaySeconds : 0);
      p.role[i] = FlightRole::kArriveOnly;  // the first positioning leg lifts it off its stand
      if (p.legs[last].to == leg.to) {
        // A break: it comes back to the stand it left and leaves from there.
        ++report_.staysBroken;
        // The stand is held through the unseen flights up to the real departure, so it is not
        // given to another aircraft meanwhile.
        p.visit[i] = addVisit(leg.to, onStand, nextDepart);
        // Sharing the stay gives both legs the same stand under different numbers: on stand 3 the
        // arrival gets 5004 and the returning leg gets 4.
        p.visit[last] = p.visit[i];
        p.role[last] = FlightRole::kBoth;
      } else {
        // The day closes elsewhere: it waits out of sight until it leaves from a stand there.
        ++report_.daysClosedElsewhere;
        p.visit[i] = addVisit(leg.to, onStand, leave);
        // The aircraft is not seen here before it leaves, so the stay has no length of its own.
        // For a departure at 08:00 the margins alone hold the stand from 07:55 to 08:02.
        p.visit[last] = addVisit(p.legs[last].to, nextDepart, nextDepart);
        p.role[last] = FlightRole::kDepartOnly;
      }
    }
  }

  // --- stands and routes -------------------------------------------------------

  void AssignAllStands() {
    for (auto& [code, list] : visits_) stands_[code] = AssignStands(&grounds_.at(code), list);
    for (auto& [code, g] : grounds_) {
      const int named = StandsNamed(configs_.at(code).Counts());
      if (static_cast<int>(g.stands.size()) > named) {
        issues_.Add("too-many-stands", SourceRef{options_.aptDat, 0},
                    code + " would need " + std::to_string(g.stands.size()) +
                        " stands; flight numbers name " + std::to_string(named) +
                        " at most, the rest share the last");
      }
    }
  }

  int StandOf(const Placed& p, std::size_t i) const {
    if (p.visit[i] < 0) return -1;
    const int stand = stands_.at(p.legs[i].to).standOfVisit[static_cast<std::size_t>(p.visit[i])];
    return std::min(StandsNamed(configs_.at(p.legs[i].to).Counts()) - 1, stand);
  }

  // The landing runway of the arrival path leg i's flight number names at its
  // destination: that of the real leg that brought the aircraft there.
  static int LandingOf(const Placed& p, std::size_t i) {
    const std::size_t m = p.legs.size();
    for (std::size_t k = 0, j = i; k < m; ++k, j = (j + m - 1) % m) {
      if (p.legs[j].positioning) continue;
      return p.legs[j].to == p.legs[i].to ? std::max(0, p.landing[j]) : 0;
    }
    return 0;
  }

  // The take-off runway of the departure path it names: that of the next real leg.
  static int TakeoffOf(const Placed& p, std::size_t i) {
    const std::size_t m = p.legs.size();
    for (std::size_t k = 0, j = (i + 1) % m; k < m; ++k, j = (j + 1) % m) {
      if (!p.legs[j].positioning) return std::max(0, p.takeoff[j]);
    }
    return 0;
  }

  uint32_t FlightNumberAt(const Placed& p, std::size_t i) const {
    return FlightNumberOf(p.role[i], StandOf(p, i), LandingOf(p, i), TakeoffOf(p, i),
                          configs_.at(p.legs[i].to).Counts());
  }

  // Per visit of each airport: the free time on its stand before it and after it.
  void MeasureStandGaps() {
    auto mod = [](int64_t t) { return ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; };
    for (const auto& [code, visits] : visits_) {
      const std::vector<Visit>& list = visits;
      const std::vector<int>& standOf = stands_.at(code).standOfVisit;
      std::map<int, std::vector<std::size_t>> byStand;
      for (std::size_t v = 0; v < list.size(); ++v) byStand[standOf[v]].push_back(v);
      std::vector<std::pair<int64_t, int64_t>>& gaps = standGaps_[code];
      gaps.assign(list.size(), {0, 0});
      for (auto& [stand, held] : byStand) {
        std::sort(held.begin(), held.end(),
                  [&](std::size_t a, std::size_t b) { return mod(list[a].from) < mod(list[b].from); });
        for (std::size_t k = 0; k < held.size(); ++k) {
          const Visit& visit = list[held[k]];
          const std::size_t next = held[(k + 1) % held.size()];
          const int64_t gap = held.size() == 1 ? kDaySeconds - (visit.until - visit.from)
                                               : mod(list[next].from - visit.until);
          gaps[held[k]].second = gap;
          gaps[next].first = gap;
        }
      }
    }
  }

  // The aircraft each stand's routes are laid out for: the heaviest that uses it.
  void ChooseRouteAircraft() {
    for (const Placed& p : placed_) {
      const FgAircraft& aircraft = input_.aircraft[p.rotation->aircraft];
      for (std::size_t i = 0; i < p.legs.size(); ++i) {
        const int stand = StandOf(p, i);
        if (stand < 0) continue;
        const std::string& code = p.legs[i].to;
        auto& list = uses_[code];
        if (list.size() < grounds_.at(code).stands.size()) list.resize(grounds_.at(code).stands.size());
        StandUse& use = list[static_cast<std::size_t>(stand)];
        use.used = true;
        if (RankOf(aircraft) > use.rank) {
          use.rank = RankOf(aircraft);
          use.aircraft = RouteAircraft{EngineOf(aircraft), IsHeavy(aircraft)};
        }
      }
    }
  }

  const TaxiRoute& ArrivalRouteOf(const std::string& code, int stand, int landing) {
    std::map<int, TaxiRoute>& routes = routes_[code][stand].arrival;
    auto it = routes.find(landing);
    if (it != routes.end()) return it->second;
    const RunwayUse& runway = configs_.at(code).landing[static_cast<std::size_t>(landing)];
    const RouteAircraft& aircraft = uses_.at(code)[static_cast<std::size_t>(stand)].aircraft;
    return routes.emplace(landing, ArrivalRoute(grounds_.at(code), runway, stand, aircraft)).first->second;
  }

  const TaxiRoute& DepartureRouteOf(const std::string& code, int stand, int takeoff) {
    std::map<int, TaxiRoute>& routes = routes_[code][stand].departure;
    auto it = routes.find(takeoff);
    if (it != routes.end()) return it->second;
    const RunwayUse& runway = configs_.at(code).takeoff[static_cast<std::size_t>(takeoff)];
    const RouteAircraft& aircraft = uses_.at(code)[static_cast<std::size_t>(stand)].aircraft;
    return routes.emplace(takeoff, DepartureRoute(grounds_.at(code), runway, stand, aircraft)).first->second;
  }

  // The longest taxi from any landing runway to a stand, whole seconds.
  int64_t LongestTaxiIn(const std::string& code, int stand) {
    double seconds = 0;
    for (std::size_t l = 0; l < configs_.at(code).landing.size(); ++l)
      seconds = std::max(seconds, ArrivalRouteOf(code, stand, static_cast<int>(l)).seconds);
    return static_cast<int64_t>(std::ceil(seconds));
  }

  // The second pass of the spacing, with the rolls timed over the stands' own
  // routes; then the delays as they stand.
  void Respace() {
    // A leg's times move inside half the margins its stands are held by, and
    // half the free time on them beyond, so that two neighbours on a stand
    // never meet.
    auto freeAfter = [&](const std::string& code, int visit) {
      return (kStandMarginAfter + standGaps_.at(code)[static_cast<std::size_t>(visit)].second) / 2;
    };
    auto freeBefore = [&](const std::string& code, int visit) {
      return (kStandMarginBefore + standGaps_.at(code)[static_cast<std::size_t>(visit)].first) / 2;
    };
    std::map<std::pair<std::size_t, std::size_t>, int> indexOf;  // (day, leg) -> movement
    std::vector<std::pair<std::size_t, std::size_t>> legOf;
    for (std::size_t d = 0; d < placed_.size(); ++d) {
      for (std::size_t i = 0; i < placed_[d].legs.size(); ++i) {
        if (placed_[d].legs[i].positioning) continue;
        indexOf[{d, i}] = static_cast<int>(legOf.size());
        legOf.emplace_back(d, i);
      }
    }
    std::vector<PlacedMovement> moves;
    for (const auto& [d, i] : legOf) {
      const Placed& p = placed_[d];
      const std::size_t m = p.legs.size();
      const CircuitLeg& leg = p.legs[i];
      const std::size_t before = (i + m - 1) % m, after = (i + 1) % m;
      const int64_t delay = p.delay[static_cast<std::size_t>(leg.real)];
      PlacedMovement move;
      move.from = leg.from;
      move.to = leg.to;
      move.depart = leg.depart;
      move.arrive = leg.arrive;
      move.takeoff = p.takeoff[i];
      move.landing = p.landing[i];
      move.earliestShift = -delay;  // never before FlightGear's time
      move.latestShift = kLargestDelaySeconds - delay;
      if (p.visit[before] >= 0)
        move.latestShift = std::min(move.latestShift, freeAfter(leg.from, p.visit[before]));
      if (p.visit[i] >= 0) move.earliestShift = std::max(move.earliestShift, -freeBefore(leg.to, p.visit[i]));
      const int from = StandOf(p, before);
      if (from >= 0) {
        for (std::size_t t = 0; t < configs_.at(leg.from).takeoff.size(); ++t)
          move.rollSeconds.push_back(RollStartSeconds(DepartureRouteOf(leg.from, from, static_cast<int>(t))));
      }
      // A departure after a chain of positioning legs moves with the chain, later only.
      if (p.legs[before].positioning) {
        move.earliestShift = 0;
        move.latestShift = std::min(move.latestShift, ChainRoom(p, i, freeAfter));
      }
      const int to = StandOf(p, i);
      if (to >= 0) {
        // Parked, from whichever runway, a minute before the next departure
        // (the stand minimum before the unseen one of a chain).
        const int64_t next = p.legs[after].depart + (after == 0 ? kDaySeconds : 0);
        const int64_t parked = p.legs[after].positioning ? kMinimumStandSeconds : 60;
        move.latestShift = std::min(
            move.latestShift, next - parked - (leg.arrive + kApproachSeconds) - LongestTaxiIn(leg.to, to));
      }
      if (!p.legs[before].positioning && from >= 0) {
        move.previous = indexOf.at({d, before});
        // The leg before the day's first lands on the day before.
        move.readyAfterTouchdown = LongestTaxiIn(leg.from, from) + 60 - (i == 0 ? kDaySeconds : 0);
      }
      moves.push_back(std::move(move));
    }
    const std::vector<MovementShift> shifts = RespaceMovements(moves, spacedAirports_, AsTheFileKeepsIt);
    for (std::size_t k = 0; k < shifts.size(); ++k) {
      Placed& p = placed_[legOf[k].first];
      const std::size_t i = legOf[k].second;
      CircuitLeg& leg = p.legs[i];
      const MovementShift& shift = shifts[k];
      const std::size_t m = p.legs.size();
      for (std::size_t j = (i + m - 1) % m; p.legs[j].positioning; j = (j + m - 1) % m) {
        p.legs[j].depart += shift.shift;
        p.legs[j].arrive += shift.shift;
      }
      leg.depart += shift.shift;
      leg.arrive += shift.shift;
      p.cruiseEnd[i] += static_cast<double>(shift.shift);
      p.takeoff[i] = shift.takeoff;
      p.landing[i] = shift.landing;
      int64_t& delay = p.delay[static_cast<std::size_t>(leg.real)];
      delay += shift.shift;
      if (delay > 0) report_.delays[leg.from].push_back(delay);
    }
  }

  // How much later the chain of positioning legs before real leg i, and the
  // leg, may fly: inside the room on the stands it leaves and reaches, and
  // with no midnight of the plug-in's clock crossed (that would change which
  // legs the chain needs).
  template <typename FreeAfter>
  int64_t ChainRoom(const Placed& p, std::size_t i, const FreeAfter& freeAfter) const {
    const std::size_t m = p.legs.size();
    int64_t room = kLargestDelaySeconds;
    auto beforeMidnight = [](int64_t t) { return (t / kDaySeconds + 1) * kDaySeconds - 1 - t; };
    room =
        std::min(room, beforeMidnight(p.legs[i].depart + (i == 0 ? kDaySeconds : 0) + kWindowAfterDeparture));
    std::size_t j = (i + m - 1) % m;
    for (std::size_t k = 0; k < m && p.legs[j].positioning; ++k, j = (j + m - 1) % m) {
      room = std::min({room, beforeMidnight(p.legs[j].depart), beforeMidnight(p.legs[j].arrive - 1)});
      if (p.visit[j] >= 0) room = std::min(room, freeAfter(p.legs[j].to, p.visit[j]));
    }
    // j: the real leg that parked the aircraft where the chain lifts it off.
    if (p.visit[j] >= 0) room = std::min(room, freeAfter(p.legs[j].to, p.visit[j]));
    return std::max<int64_t>(room, 0);
  }

  // Routes for every stand in use: to and from each runway its flight numbers name.
  void LayOutRoutes() {
    for (const Placed& p : placed_) {
      for (std::size_t i = 0; i < p.legs.size(); ++i) {
        const int stand = StandOf(p, i);
        if (stand < 0) continue;
        const std::string& code = p.legs[i].to;
        StandUse& use = uses_[code][static_cast<std::size_t>(stand)];
        const int landing = LandingOf(p, i), takeoff = TakeoffOf(p, i);
        if (p.role[i] == FlightRole::kBoth) use.both.insert({landing, takeoff});
        if (p.role[i] == FlightRole::kArriveOnly) use.arriveOnly.insert(landing);
        if (p.role[i] == FlightRole::kDepartOnly) use.departOnly.insert(takeoff);
      }
    }
    for (auto& [code, list] : uses_) {
      for (std::size_t s = 0; s < list.size(); ++s) {
        const StandUse& use = list[s];
        if (!use.used) continue;
        const int stand = static_cast<int>(s);
        for (int l : use.arriveOnly) ArrivalRouteOf(code, stand, l);
        for (int t : use.departOnly) DepartureRouteOf(code, stand, t);
        for (const auto& [landing, takeoff] : use.both) {
          ArrivalRouteOf(code, stand, landing);
          DepartureRouteOf(code, stand, takeoff);
        }
      }
    }
  }

  // --- the schedule ------------------------------------------------------------

  // What the compiler names when it refuses an airport's records or taxi
  // paths: the airport, and that the importer made them (never the case).
  schedule::SourceLine OriginOf(const std::string& code) {
    auto [it, fresh] = origins_.try_emplace(code);
    if (fresh) it->second = schedule::SourceLine("the importer's data for " + code, 0);
    return it->second;
  }

  void WriteAirports() {
    for (auto& [code, g] : grounds_) {
      schedule::Airport a;
      a.at = OriginOf(code);
      a.icao = code;
      a.latitudeDeg = g.latitudeDeg;
      a.longitudeDeg = g.longitudeDeg;
      a.elevationMetres = g.elevationMetres;
      result_.schedule.airports.push_back(a);
    }
  }

  // The aircraft record of a registration: its model title and its speed.
  uint32_t AircraftIdOf(const FgAircraft& aircraft, int knots) {
    const std::string title = models_.TitleOf(aircraft);
    auto [id, fresh] =
        aircraftIds_.emplace(std::pair{title, knots}, static_cast<uint32_t>(aircraftIds_.size()));
    if (fresh) {
      schedule::Aircraft record;
      record.id = id->second;
      record.cruiseKnots = static_cast<uint32_t>(knots);
      record.title = title.empty() ? std::string("unnamed") : title;
      result_.schedule.aircraft.push_back(record);
    }
    return id->second;
  }

  schedule::Plan WritePlan(Placed& p) {
    const Rotation& r = *p.rotation;
    const FgAircraft& aircraft = input_.aircraft[r.aircraft];
    schedule::Plan plan;
    plan.planId = nextPlanId_++;
    plan.aircraftId = AircraftIdOf(aircraft, p.knots);
    plan.tailNumber = aircraft.registration.substr(0, schedule::kMaxTailLength);
    if (aircraft.registration.size() > schedule::kMaxTailLength) {
      issues_.Add("long-registration", aircraft.at,
                  "registration " + aircraft.registration + " is shown as " + plan.tailNumber +
                      " (8 characters at most)");
    }
    plan.periodHours = 24;
    for (std::size_t i = 0; i < p.legs.size(); ++i) {
      // Must run before the leg is written, since it may still move the arrival. It reads only the
      // departure of the following leg, which stays as it is.
      if (!p.legs[i].positioning) FinishRealLeg(plan.tailNumber, &p, i);
      plan.legs.push_back(WriteLeg(p, i));
    }
    return plan;
  }

  // The arrival that parks the aircraft before its next departure, and the leg's timing figures.
  void FinishRealLeg(const std::string& tail, Placed* day, std::size_t i) {
    Placed& p = *day;
    const std::size_t m = p.legs.size();
    CircuitLeg& leg = p.legs[i];
    const RotationLeg& source = p.rotation->legs[p.source[static_cast<std::size_t>(leg.real)]];
    const int64_t delay = p.delay[static_cast<std::size_t>(leg.real)];
    const std::size_t next = (i + 1) % m;
    const int64_t nextDepart = p.legs[next].depart + (next == 0 ? kDaySeconds : 0);
    const TaxiRoute& in = routes_[leg.to][StandOf(p, i)].arrival.at(LandingOf(p, i));
    const int64_t latest = nextDepart - 60 - kApproachSeconds - static_cast<int64_t>(std::ceil(in.seconds));
    if (leg.arrive > latest) leg.arrive = std::max(leg.depart + 60, latest);
    const double before =
        p.cruiseEnd[i] - static_cast<double>(source.arrive + delay - kApproachSeconds - TaxiIn(leg.to));
    const double after = p.cruiseEnd[i] - static_cast<double>(leg.arrive);
    const DayFlight& f = day_.flights[source.flight];
    const std::string what =
        tail + " " + f.callsign + " " + leg.from + "-" + leg.to + " " + Clock(leg.depart);
    const double nmPerSecond = p.knots / 3600.0;
    report_.beforeFix.Add(Misfit{what, before, before * nmPerSecond});
    report_.afterFix.Add(Misfit{what, after, after * nmPerSecond});
    const int from = StandOf(p, (i + m - 1) % m);
    if (from >= 0 &&
        routes_[leg.from][from].departure.at(TakeoffOf(p, (i + m - 1) % m)).seconds > kLongDepartureSeconds) {
      ++report_.longDepartureTaxis;
    }
  }

  schedule::Leg WriteLeg(const Placed& p, std::size_t i) const {
    const CircuitLeg& leg = p.legs[i];
    schedule::Leg out;
    out.departSeconds = static_cast<uint32_t>(((leg.depart % kDaySeconds) + kDaySeconds) % kDaySeconds);
    out.arriveSeconds = static_cast<uint32_t>(((leg.arrive % kDaySeconds) + kDaySeconds) % kDaySeconds);
    out.destination = leg.to;
    int level =
        leg.positioning
            ? kPositioningFlightLevel
            : day_.flights[p.rotation->legs[p.source[static_cast<std::size_t>(leg.real)]].flight].flightLevel;
    if (level < 0) level = DefaultFlightLevel(p.distanceNm[i], p.knots);
    out.flightLevel =
        static_cast<uint32_t>(std::clamp(level, 0, static_cast<int>(schedule::kMaxFlightLevel)));
    out.flightNumber = FlightNumberAt(p, i);
    out.positioning = leg.positioning;
    return out;
  }

  // Per stand in use an arrival path per landing runway and a departure path
  // per take-off runway, filed under the flight numbers that name them.
  void WritePaths() {
    for (auto& [code, byStand] : routes_) {
      const AirportGround& g = grounds_.at(code);
      const RunwayCounts counts = configs_.at(code).Counts();
      for (auto& [stand, routes] : byStand) {
        const StandUse& use = uses_[code][static_cast<std::size_t>(stand)];
        const bool big = use.aircraft.engine == "jets";
        for (const auto& [landing, route] : routes.arrival) {
          schedule::Path path;
          for (const auto& [l, t] : use.both) {
            if (l == landing)
              path.flightNumbers.push_back(FlightNumberOf(FlightRole::kBoth, stand, l, t, counts));
          }
          if (use.arriveOnly.count(landing)) {
            path.flightNumbers.push_back(FlightNumberOf(FlightRole::kArriveOnly, stand, landing, 0, counts));
          }
          WritePath(g, code, stand, big ? 'A' : 'a', route, std::move(path));
        }
        for (const auto& [takeoff, route] : routes.departure) {
          schedule::Path path;
          for (const auto& [l, t] : use.both) {
            if (t == takeoff)
              path.flightNumbers.push_back(FlightNumberOf(FlightRole::kBoth, stand, l, t, counts));
          }
          if (use.departOnly.count(takeoff)) {
            path.flightNumbers.push_back(FlightNumberOf(FlightRole::kDepartOnly, stand, 0, takeoff, counts));
          }
          WritePath(g, code, stand, big ? 'D' : 'd', route, std::move(path));
        }
      }
    }
  }

  void WritePath(const AirportGround& g, const std::string& code, int stand, char kind,
                 const TaxiRoute& route, schedule::Path path) {
    if (path.flightNumbers.empty()) return;
    pathStands_.push_back(g.stands[static_cast<std::size_t>(stand)].name);
    path.at = OriginOf(code);
    path.icao = code;
    path.code = kind;
    AddRoute(g, route, &path);
    for (schedule::Node& node : path.nodes) node.at = path.at;
    report_.taxiPaths += path.flightNumbers.size();
    result_.schedule.paths.push_back(std::move(path));
  }

  static void AddRoute(const AirportGround& g, const TaxiRoute& route, schedule::Path* path) {
    g.frame.ToDegrees(route.reference, &path->latitudeDeg, &path->longitudeDeg);
    for (const RouteNode& node : route.nodes) {
      schedule::Node n;
      n.kind = node.kind;
      g.frame.ToDegrees(node.position, &n.latitudeDeg, &n.longitudeDeg);
      // Only nodes with a fixed heading get one here; for the others the field keeps its initial
      // state.
      if (node.fixedHeading) n.headingDeg = node.headingRad * 180 / kPi;
      n.lengthFt = node.lengthFeet;
      path->nodes.push_back(n);
    }
  }

  // The runways' movements as written: how many each runway has in its
  // airport's busiest hour, and how many come closer to the one before than
  // the spacing (a roll at the plug-in's taxi time over its own route).
  void CheckRunwayUse() {
    struct Move {
      int64_t seconds;
      Movement kind;
    };
    std::map<std::string, std::vector<std::vector<Move>>> moves;  // per airport, per timeline
    auto add = [&](const std::string& code, int timeline, Move move) {
      auto& list = moves[code];
      list.resize(runwayKeys_.at(code).names.size());
      list[static_cast<std::size_t>(timeline)].push_back(move);
    };
    for (const Placed& p : placed_) {
      const std::size_t m = p.legs.size();
      for (std::size_t i = 0; i < m; ++i) {
        const CircuitLeg& leg = p.legs[i];
        if (leg.positioning) continue;
        const RunwayKeys& to = runwayKeys_.at(leg.to);
        add(leg.to, to.landing[static_cast<std::size_t>(p.landing[i])],
            Move{AsTheFileKeepsIt(leg.arrive) + kApproachSeconds, Movement::kTouchdown});
        const std::size_t before = (i + m - 1) % m;
        const int stand = StandOf(p, before);
        double taxi = taxiOut_.at(leg.from)[static_cast<std::size_t>(p.takeoff[i])];
        if (stand >= 0) taxi = RollStartSeconds(routes_[leg.from][stand].departure.at(TakeoffOf(p, before)));
        const RunwayKeys& from = runwayKeys_.at(leg.from);
        add(leg.from, from.takeoff[static_cast<std::size_t>(p.takeoff[i])],
            Move{AsTheFileKeepsIt(leg.depart) + static_cast<int64_t>(std::lround(taxi)), Movement::kRoll});
      }
    }
    for (auto& [code, timelines] : moves) {
      RunwayUseSummary& use = runwayUse_[code];
      std::array<int, 24> hours{};
      use.byRunway.resize(timelines.size());
      for (std::size_t k = 0; k < timelines.size(); ++k) {
        std::vector<Move>& list = timelines[k];
        std::sort(list.begin(), list.end(),
                  [](const Move& a, const Move& b) { return a.seconds < b.seconds; });
        RunwayTimeline timeline(0);  // the spacing itself
        for (const Move& move : list) {
          if (!timeline.Free(move.kind, move.seconds)) ++use.closer;
          timeline.Reserve(move.kind, move.seconds);
          const std::size_t hour =
              static_cast<std::size_t>(((move.seconds % kDaySeconds) + kDaySeconds) % kDaySeconds / 3600);
          ++hours[hour];
          auto& counts = use.byRunway[k][hour];
          ++(move.kind == Movement::kTouchdown ? counts.first : counts.second);
        }
      }
      use.busiestHour = static_cast<int>(std::max_element(hours.begin(), hours.end()) - hours.begin());
      report_.closerThanSpacing += use.closer;
    }
  }

  void Summarize() {
    const schedule::Schedule& out = result_.schedule;
    report_.plans = out.plans.size();
    report_.aircraftTypes = out.aircraft.size();
    report_.airports = out.airports.size();
    for (auto& [code, g] : grounds_) {
      AirportSummary s;
      s.icao = code;
      s.network = g.network;
      s.runway = g.runway.name;
      const RunwayConfiguration& config = configs_.at(code);
      for (const RunwayUse& r : config.landing) s.landingRunways.push_back(r.name);
      for (const RunwayUse& r : config.takeoff) s.takeoffRunways.push_back(r.name);
      s.runwayRule = config.rule;
      auto use = runwayUse_.find(code);
      if (use != runwayUse_.end()) {
        s.busiestHour = use->second.busiestHour;
        s.closerThanSpacing = static_cast<int>(use->second.closer);
        const RunwayKeys& keys = runwayKeys_.at(code);
        for (std::size_t k = 0; k < keys.names.size(); ++k) {
          auto& hours = use->second.byRunway[k];
          auto hour = hours.find(static_cast<std::size_t>(s.busiestHour));
          const auto counts = hour == hours.end() ? std::pair<int, int>{0, 0} : hour->second;
          s.busiestHourMovements.push_back({keys.names[k], counts.first, counts.second});
        }
      }
      auto delays = report_.delays.find(code);
      if (delays != report_.delays.end()) s.delays = delays->second;
      s.realStands = g.realStands;
      auto st = stands_.find(code);
      if (st != stands_.end()) {
        s.generatedStands = st->second.generated;
        s.peakOnGround = st->second.peak;
        s.arrivals = static_cast<int>(st->second.standOfVisit.size());
        s.overlappingStands = st->second.overlappingPairs;
        s.closestApartMetres = st->second.closestApartMetres;
        s.leastWingtipsMetres = st->second.leastWingtipsMetres;
      }
      s.usedStands = static_cast<int>(routes_[code].size());
      report_.standsUsed += static_cast<std::size_t>(s.usedStands);
      report_.standsGenerated += static_cast<std::size_t>(s.generatedStands);
      report_.airportSummaries.push_back(s);
      if (s.generatedStands > 0) report_.standsShort.push_back(s);
    }
    std::sort(report_.standsShort.begin(), report_.standsShort.end(),
              [](const AirportSummary& a, const AirportSummary& b) {
                return a.generatedStands > b.generatedStands;
              });
  }

  const ImportOptions& options_;
  ImportResult& result_;
  ImportReport& report_;
  IssueLog& issues_;

  TrafficInput input_;
  ModelAssignment models_{&result_.report, &result_.issues};
  std::map<std::string, std::vector<std::size_t>> pools_;
  DaySelection day_;
  std::vector<std::size_t> asked_, placeable_;
  AptData apt_;
  std::map<std::string, const AptAirport*> aptByCode_;
  std::map<std::string, std::pair<double, double>> where_;
  std::optional<std::pair<double, double>> nearPoint_;
  RotationResult rotations_;
  std::vector<const Rotation*> kept_;
  std::map<std::string, AirportGround> grounds_;
  std::map<std::string, schedule::SourceLine> origins_;  // per airport, for the compiler's messages
  std::map<std::string, double> taxiIn_;
  std::vector<Placed> placed_;
  std::map<std::string, std::vector<Visit>> visits_;
  std::map<std::string, StandResult> stands_;
  std::map<std::string, std::vector<StandUse>> uses_;
  std::map<std::string, std::map<int, StandRoutes>> routes_;
  std::map<std::string, RunwayDemand> demand_;
  std::map<std::string, RunwayConfiguration> configs_;
  std::map<std::string, std::vector<double>> taxiOut_;  // per take-off runway: stand to the roll, seconds
  std::map<std::string, RunwayKeys> runwayKeys_;
  std::map<std::string, SpacedAirport> spacedAirports_;
  std::map<std::string, std::vector<std::pair<int64_t, int64_t>>>
      standGaps_;  // per visit: free before, after
  struct RunwayUseSummary {
    std::vector<std::map<std::size_t, std::pair<int, int>>>
        byRunway;  // per timeline, per hour: landings, take-offs
    int busiestHour = 0;
    std::size_t closer = 0;
  };
  std::map<std::string, RunwayUseSummary> runwayUse_;
  std::map<std::pair<std::string, int>, uint32_t> aircraftIds_;
  uint32_t nextPlanId_ = 1;
  std::vector<std::string> pathStands_;  // the stand of each path written, in order
};

}  // namespace

// The result is returned in every case; callers must look at `usable` before they take the
// schedule. The importer holds references into it and is gone before it is returned.
ImportResult ImportWorld(const ImportOptions& options) {
  ImportResult result;
  WorldImport(options, &result).Run();
  return result;
}

}  // namespace fgimport
