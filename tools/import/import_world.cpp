#include "tools/import/import_world.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/coordinates.h"
#include "motion/route_geometry.h"
#include "tools/import/aircraft_types.h"
#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/fg_traffic.h"
#include "tools/import/ground_net.h"
#include "tools/import/hidden_legs.h"
#include "tools/import/model_map.h"
#include "tools/import/stand_assignment.h"
#include "tools/import/taxi_routes.h"

namespace fgimport {
namespace {

constexpr std::size_t kTitleLimit = 100;       // what the plug-in keeps of a model title
constexpr int kPositioningFlightLevel = 400;   // never shown; high above its airport if ever placed
constexpr double kLongDepartureSeconds = 750;  // taxi and take-off roll, of the 900 s before the cruise
constexpr int64_t kStandMarginBefore = 300;    // a stand is held this long before the aircraft reaches it
constexpr int64_t kStandMarginAfter = 120;     // and this long after it leaves

std::string Clock(int64_t seconds) {
  seconds = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// Great-circle distance between two airports as the plug-in computes it from the file's coordinates.
LatLon PluginPoint(const AirportGround& a) {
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
  double h = std::sin(lat1 * d) * std::sin(lat2 * d) +
             std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon1 - lon2) * d);
  return std::acos(std::clamp(h, -1.0, 1.0)) * 180 / kPi * 60;
}

bool HasRunway(const AptAirport& airport) {
  for (const AptRunway& r : airport.runways) {
    if (r.ends[0].latitudeDeg != r.ends[1].latitudeDeg || r.ends[0].longitudeDeg != r.ends[1].longitudeDeg) {
      return true;
    }
  }
  return false;
}

std::string EngineOf(const FgAircraft& a) {
  const std::string& c = a.performanceClass;
  if (c == "turboprop_transport") return "turboprops";
  if (c == "light_aircraft" || c == "light" || a.flightType == "ga") return "props";
  return "jets";
}

bool IsHeavy(const FgAircraft& a) { return a.heavy || a.performanceClass == "heavy_jet"; }

// Half the wingspan when the file gives none.
double RadiusOf(const FgAircraft& a) {
  if (a.radiusMetres > 0) return a.radiusMetres;
  if (IsHeavy(a)) return 30;
  const std::string engine = EngineOf(a);
  return engine == "jets" ? 18 : engine == "turboprops" ? 14 : 7;
}

std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Flight numbers name stands: stand k (from 0) is flight number k + 1 with
// an arrival and a departure path; kArriveOnlyBase + k + 1 has the arrival
// path only (the aircraft leaves unseen); kDepartOnlyBase + k + 1 the
// departure path only (it comes unseen). Positioning legs that park nowhere
// have flight number 0.
enum class FlightRole { kNone, kBoth, kArriveOnly, kDepartOnly };
constexpr uint32_t kArriveOnlyBase = 5000;
constexpr uint32_t kDepartOnlyBase = 10000;
constexpr int kMaxStands = 5000;

uint32_t FlightNumberOf(FlightRole role, int stand) {
  if (role == FlightRole::kNone || stand < 0) return 0;
  const uint32_t base = role == FlightRole::kArriveOnly   ? kArriveOnlyBase
                        : role == FlightRole::kDepartOnly ? kDepartOnlyBase
                                                          : 0;
  return base + static_cast<uint32_t>(stand) + 1;
}

// One registration's day as it is written: real and positioning legs.
struct Placed {
  const Rotation* rotation = nullptr;
  int knots = 0;
  std::vector<CircuitLeg> legs;
  std::vector<double> distanceNm;  // per leg (0 for positioning legs)
  std::vector<double> cruiseEnd;   // per leg, running clock
  std::vector<int> visit;          // per leg: its stay at its destination, -1 where it parks nowhere
  std::vector<FlightRole> role;    // per leg: which paths its flight number needs at its destination
};

}  // namespace

ImportResult ImportWorld(const ImportOptions& options) {
  ImportResult result;
  ImportReport& report = result.report;
  IssueLog& issues = result.issues;
  report.weekday = options.day.weekday;
  report.timeShiftSeconds = options.day.timeShiftSeconds;

  auto stage = [&](const std::string& what) {
    if (options.progress) options.progress(what);
  };
  stage("reading the traffic");
  TrafficInput input;
  for (const std::string& path : options.traffic) ReadTrafficPath(path, &input, &issues);
  report.trafficFiles = input.files;
  report.aircraftRecords = input.aircraft.size();
  report.flightRecords = input.flights.size();
  if (input.flights.empty()) {
    issues.Add("no-flights", SourceRef{options.traffic.empty() ? "" : options.traffic.front(), 0},
               "no flights in the traffic input");
    return result;
  }
  ModelMap models;
  if (!options.modelMap.empty() && !models.ReadFile(options.modelMap, &issues)) return result;

  const auto pools = PoolsOf(input, &issues);
  const DaySelection day = SelectDay(input, options.day, &issues);
  report.unusableRecords = day.unusable;
  report.dayFlights = day.flights.size();

  // The airline of a flight: that of its pool's aircraft, else the traffic file's name.
  auto airlineOf = [&](const DayFlight& f) {
    auto pool = pools.find(f.pool);
    if (pool != pools.end() && !pool->second.empty()) return input.aircraft[pool->second.front()].airline;
    return FileStem(input.flights[f.source].at.file);
  };
  std::vector<std::size_t> asked;
  std::set<std::string> wanted;
  for (std::size_t f = 0; f < day.flights.size(); ++f) {
    if (!options.airlines.empty() && !options.airlines.count(airlineOf(day.flights[f]))) continue;
    asked.push_back(f);
    wanted.insert(day.flights[f].from);
    wanted.insert(day.flights[f].to);
  }
  report.askedFlights = asked.size();
  for (const std::string& code : options.region.airports) wanted.insert(code);
  if (!options.region.nearIcao.empty()) wanted.insert(options.region.nearIcao);

  stage("reading the airport file for " + std::to_string(wanted.size()) + " airports");
  const AptData apt = ReadAptDat(options.aptDat, &wanted, &issues);
  if (apt.version == 0) return result;
  std::map<std::string, const AptAirport*> aptByCode;
  for (const AptAirport& a : apt.airports) aptByCode.emplace(a.icao, &a);
  std::map<std::string, std::pair<double, double>> where;
  for (const AptAirport& a : apt.airports) {
    if (auto ref = AirportReference(a)) where.emplace(a.icao, *ref);
  }

  // The region.
  std::optional<std::pair<double, double>> nearPoint;
  if (!options.region.nearIcao.empty()) {
    auto it = where.find(options.region.nearIcao);
    if (it == where.end()) {
      issues.Add("unknown-region-airport", SourceRef{options.aptDat, 0},
                 "the region's airport " + options.region.nearIcao + " is not in the airport file");
      return result;
    }
    nearPoint = it->second;
  }
  auto inRegion = [&](const std::string& code) {
    if (!options.region.Active()) return true;
    if (options.region.airports.count(code)) return true;
    auto it = where.find(code);
    if (it == where.end()) return false;
    const auto [lat, lon] = it->second;
    if (options.region.box) {
      const auto& b = *options.region.box;
      const bool lonIn = b[1] <= b[3] ? (lon >= b[1] && lon <= b[3]) : (lon >= b[1] || lon <= b[3]);
      if (lat >= b[0] && lat <= b[2] && lonIn) return true;
    }
    if (nearPoint && GreatCircleNm(lat, lon, nearPoint->first, nearPoint->second) <= options.region.nearNm) {
      return true;
    }
    return false;
  };
  auto flightInRegion = [&](const DayFlight& f) { return inRegion(f.from) || inRegion(f.to); };
  auto describe = [&](std::size_t f) {
    const DayFlight& d = day.flights[f];
    return FormatSource(input.flights[d.source].at) + ": " + d.callsign + " " + d.from + "-" + d.to + " " +
           Clock(d.depart);
  };
  auto notImported = [&](std::size_t f, const std::string& reason) {
    if (!flightInRegion(day.flights[f])) return;
    ++report.notImported[reason];
    auto& examples = report.notImportedExamples[reason];
    if (examples.size() < 5) examples.push_back(describe(f));
  };

  // Flights the plug-in can fly at all.
  std::vector<std::size_t> placeable;
  for (std::size_t f : asked) {
    const DayFlight& d = day.flights[f];
    if (flightInRegion(d)) ++report.regionFlights;
    std::string reason;
    for (const std::string* code : {&d.from, &d.to}) {
      if (!reason.empty()) break;
      auto it = aptByCode.find(*code);
      if (code->empty() || code->size() > 4) {
        reason = "airport-code";
      } else if (it == aptByCode.end()) {
        reason = "unknown-airport";
        if (flightInRegion(d)) ++report.missingAirports[*code];
      } else if (!HasRunway(*it->second)) {
        reason = "no-runway";
      }
    }
    if (reason.empty() && d.from == d.to) reason = "same-airport";
    if (!reason.empty()) {
      notImported(f, reason);
      continue;
    }
    placeable.push_back(f);
  }

  stage("building the aircraft's days from " + std::to_string(placeable.size()) + " flights");
  RotationResult rotations = BuildRotations(input, day, placeable, pools, options.rotation);
  for (const Unplaced& u : rotations.unplaced) notImported(u.flight, u.reason);
  std::vector<const Rotation*> kept;
  for (const Rotation& r : rotations.rotations) {
    bool touches = false;
    for (const RotationLeg& leg : r.legs) touches = touches || flightInRegion(day.flights[leg.flight]);
    if (!touches) continue;
    kept.push_back(&r);
    for (const RotationLeg& leg : r.legs) {
      ++report.importedFlights;
      if (flightInRegion(day.flights[leg.flight])) ++report.importedInRegion;
    }
  }

  stage("laying out stands and taxi paths");
  // The grounds of the airports the kept rotations use.
  std::map<std::string, AirportGround> grounds;
  auto ground = [&](const std::string& code) -> AirportGround& {
    auto it = grounds.find(code);
    if (it != grounds.end()) return it->second;
    const AptAirport& airport = *aptByCode.at(code);
    std::optional<GroundNet> net;
    if (!options.groundNets.empty()) {
      const std::string file = FindGroundNetFile(options.groundNets, code);
      if (!file.empty()) net = ReadGroundNet(file, &issues);
    }
    auto override = options.runways.find(code);
    auto built = BuildAirportGround(airport, net ? &*net : nullptr,
                                    override == options.runways.end() ? "" : override->second, &issues);
    if (net && built && built->network == "ground network") ++report.groundNetworks;
    ChooseRunwayByRoutes(&*built, airport);  // every placeable airport has a runway
    return grounds.emplace(code, std::move(*built)).first->second;
  };
  for (const Rotation* r : kept) {
    for (const RotationLeg& leg : r->legs) {
      ground(leg.from);
      ground(leg.to);
    }
  }

  // Typical taxi-in per airport, for the timing before stands are known.
  std::map<std::string, double> taxiIn;
  for (auto& [code, g] : grounds) {
    std::vector<double> seconds;
    const int step = std::max(1, g.realStands / 24);
    for (int s = 0; s < g.realStands; s += step)
      seconds.push_back(ArrivalRoute(g, s, RouteAircraft{}).seconds);
    if (seconds.empty()) {
      taxiIn[code] = 240;
      continue;
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    taxiIn[code] = seconds[seconds.size() / 2];
  }

  // Speeds and arrivals of the real legs, then the positioning legs, then the
  // visits each airport's stands must hold.
  std::vector<Placed> placed;
  std::map<std::string, std::vector<Visit>> visits;
  for (const Rotation* r : kept) {
    const FgAircraft& aircraft = input.aircraft[r->aircraft];
    const TypeSpeed type = CruiseSpeedOf(aircraft.acType, aircraft.performanceClass);
    Placed p;
    p.rotation = r;
    const std::size_t n = r->legs.size();
    std::vector<LegFit> fits(n);
    for (std::size_t i = 0; i < n; ++i) {
      const RotationLeg& leg = r->legs[i];
      const int64_t nextDepart = i + 1 < n ? r->legs[i + 1].depart : r->legs[0].depart + kDaySeconds;
      const int64_t taxi = static_cast<int64_t>(taxiIn[leg.to]);
      LegFit& fit = fits[i];
      fit.distanceNm = PluginDistanceNm(grounds.at(leg.from), grounds.at(leg.to));
      fit.depart = leg.depart;
      fit.targetArrive = leg.arrive - kApproachSeconds - taxi;
      fit.latestArrive = nextDepart - kMinimumStandSeconds - kApproachSeconds - taxi;
    }
    p.knots = FitCruiseKnots(fits, type.knots);
    std::vector<CircuitLeg> realLegs;
    for (std::size_t i = 0; i < n; ++i) {
      const RotationLeg& leg = r->legs[i];
      realLegs.push_back(
          CircuitLeg{leg.from, leg.to, leg.depart, FittedArrival(fits[i], p.knots), false, -1});
    }
    // Positioning legs leave before the next departure: the aircraft is parked before they do.
    for (int round = 0; round < 2; ++round) {
      p.legs = CloseCircuit(realLegs);
      bool moved = false;
      for (std::size_t i = 0; i + 1 < p.legs.size(); ++i) {
        if (p.legs[i].positioning || !p.legs[i + 1].positioning) continue;
        LegFit bound = fits[static_cast<std::size_t>(p.legs[i].real)];
        bound.latestArrive = p.legs[i + 1].depart - kMinimumStandSeconds - kApproachSeconds -
                             static_cast<int64_t>(taxiIn[p.legs[i].to]);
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
    p.visit.assign(m, -1);
    for (std::size_t i = 0; i < m; ++i) {
      const CircuitLeg& leg = p.legs[i];
      if (leg.positioning) {
        ++report.positioningLegs;
        continue;
      }
      p.distanceNm[i] = fits[static_cast<std::size_t>(leg.real)].distanceNm;
      p.cruiseEnd[i] = static_cast<double>(leg.depart) + CruiseEndSeconds(p.distanceNm[i], p.knots);
    }
    const StandNeed need{RadiusOf(aircraft), IsHeavy(aircraft), EngineOf(aircraft), aircraft.flightType,
                         aircraft.airline};
    // A stay begins at a real arrival and lasts to the next real departure, or
    // to the first positioning leg after it. Positioning legs that come back
    // to the same airport hand the stand on to that departure.
    p.role.assign(m, FlightRole::kNone);
    auto addVisit = [&](const std::string& code, int64_t from, int64_t until) {
      std::vector<Visit>& list = visits[code];
      list.push_back(Visit{from - kStandMarginBefore, until + kStandMarginAfter, need});
      return static_cast<int>(list.size()) - 1;
    };
    for (std::size_t i = 0; i < m; ++i) {
      const CircuitLeg& leg = p.legs[i];
      if (leg.positioning) continue;
      const int64_t onStand = leg.arrive + kApproachSeconds + static_cast<int64_t>(taxiIn[leg.to]);
      const std::size_t j = (i + 1) % m;
      const int64_t leave = p.legs[j].depart + (j == 0 ? kDaySeconds : 0);
      if (!p.legs[j].positioning) {
        p.role[i] = FlightRole::kBoth;
        p.visit[i] = addVisit(leg.to, onStand, leave);
        continue;
      }
      std::size_t last = j;
      while (p.legs[(last + 1) % m].positioning) last = (last + 1) % m;
      const std::size_t r = (last + 1) % m;
      const int64_t nextDepart = p.legs[r].depart + (r <= i ? kDaySeconds : 0);
      p.role[i] = FlightRole::kArriveOnly;  // the first positioning leg lifts it off its stand
      ++(p.legs[last].to == leg.to ? report.staysBroken : report.daysClosedElsewhere);
      if (p.legs[last].to == leg.to) {
        // A break: it comes back to the stand it left and leaves from there.
        p.visit[i] = addVisit(leg.to, onStand, nextDepart);
        p.visit[last] = p.visit[i];
        p.role[last] = FlightRole::kBoth;
      } else {
        // The day closes elsewhere: it waits out of sight until it leaves from a stand there.
        p.visit[i] = addVisit(leg.to, onStand, leave);
        p.visit[last] = addVisit(p.legs[last].to, nextDepart, nextDepart);
        p.role[last] = FlightRole::kDepartOnly;
      }
    }
    placed.push_back(std::move(p));
  }
  // Stands.
  std::map<std::string, StandResult> stands;
  for (auto& [code, list] : visits) stands[code] = AssignStands(&grounds.at(code), list);
  for (auto& [code, g] : grounds) {
    if (static_cast<int>(g.stands.size()) > kMaxStands) {
      issues.Add("too-many-stands", SourceRef{options.aptDat, 0},
                 code + " would need " + std::to_string(g.stands.size()) + " stands; flight numbers name " +
                     std::to_string(kMaxStands) + " at most, the rest share the last");
    }
  }
  auto standOf = [&](const Placed& p, std::size_t i) {
    return p.visit[i] < 0 ? -1
                          : std::min(kMaxStands - 1,
                                     stands[p.legs[i].to].standOfVisit[static_cast<std::size_t>(p.visit[i])]);
  };

  // Routes for every stand in use, laid out for the heaviest aircraft that uses it.
  struct StandUse {
    RouteAircraft aircraft;
    bool used = false;
    int rank = -1;
    bool both = false, arriveOnly = false, departOnly = false;  // the flight numbers it needs
  };
  std::map<std::string, std::vector<StandUse>> uses;
  for (const Placed& p : placed) {
    const FgAircraft& aircraft = input.aircraft[p.rotation->aircraft];
    const std::string engine = EngineOf(aircraft);
    const int rank = IsHeavy(aircraft) ? 3 : engine == "jets" ? 2 : engine == "turboprops" ? 1 : 0;
    for (std::size_t i = 0; i < p.legs.size(); ++i) {
      const int stand = standOf(p, i);
      if (stand < 0) continue;
      const std::string& code = p.legs[i].to;
      auto& list = uses[code];
      if (list.size() < grounds.at(code).stands.size()) list.resize(grounds.at(code).stands.size());
      StandUse& use = list[static_cast<std::size_t>(stand)];
      use.used = true;
      use.both |= p.role[i] == FlightRole::kBoth;
      use.arriveOnly |= p.role[i] == FlightRole::kArriveOnly;
      use.departOnly |= p.role[i] == FlightRole::kDepartOnly;
      if (rank > use.rank) {
        use.rank = rank;
        use.aircraft = RouteAircraft{engine, IsHeavy(aircraft)};
      }
    }
  }
  std::map<std::string, std::map<int, std::pair<TaxiRoute, TaxiRoute>>> routes;
  for (auto& [code, list] : uses) {
    for (std::size_t s = 0; s < list.size(); ++s) {
      if (!list[s].used) continue;
      const AirportGround& g = grounds.at(code);
      routes[code][static_cast<int>(s)] = {ArrivalRoute(g, static_cast<int>(s), list[s].aircraft),
                                           DepartureRoute(g, static_cast<int>(s), list[s].aircraft)};
    }
  }

  // The schedule.
  schedule::Schedule& out = result.schedule;
  for (auto& [code, g] : grounds) {
    schedule::Airport a;
    a.icao = code;
    a.latitudeDeg = g.latitudeDeg;
    a.longitudeDeg = g.longitudeDeg;
    a.elevationMetres = g.elevationMetres;
    out.airports.push_back(a);
  }
  std::map<std::pair<std::string, int>, uint32_t> aircraftIds;
  std::map<std::string, std::size_t> uncovered;
  uint32_t planId = 1;
  for (Placed& p : placed) {
    const Rotation& r = *p.rotation;
    const FgAircraft& aircraft = input.aircraft[r.aircraft];
    const ModelKey key{aircraft.acType, aircraft.airline, aircraft.livery, aircraft.registration,
                       aircraft.model};
    const ModelMap::Match match = models.Find(key);
    const std::string title = FillTitle(match.title, key, kTitleLimit);
    auto use =
        std::find_if(report.modelUses.begin(), report.modelUses.end(), [&](const ImportReport::ModelUse& u) {
          return u.type == aircraft.acType && u.airline == aircraft.airline && u.livery == aircraft.livery;
        });
    if (use == report.modelUses.end()) {
      report.modelUses.push_back({aircraft.acType, aircraft.airline, aircraft.livery, title, 0});
      use = report.modelUses.end() - 1;
    }
    ++use->aircraft;
    if (match.covered) {
      ++report.modelsCovered;
    } else {
      ++report.modelsDefault;
      ++uncovered[aircraft.acType + " " + aircraft.airline + " " + aircraft.livery];
    }
    auto [id, fresh] =
        aircraftIds.emplace(std::pair{title, p.knots}, static_cast<uint32_t>(aircraftIds.size()));
    if (fresh) {
      schedule::Aircraft record;
      record.id = id->second;
      record.cruiseKnots = static_cast<uint32_t>(p.knots);
      record.title = title.empty() ? std::string("unnamed") : title;
      out.aircraft.push_back(record);
    }
    schedule::Plan plan;
    plan.planId = planId++;
    plan.aircraftId = id->second;
    plan.tailNumber = aircraft.registration.substr(0, schedule::kMaxTailLength);
    if (aircraft.registration.size() > schedule::kMaxTailLength) {
      issues.Add("long-registration", aircraft.at,
                 "registration " + aircraft.registration + " is shown as " + plan.tailNumber +
                     " (8 characters at most)");
    }
    plan.periodHours = 24;
    const std::size_t m = p.legs.size();
    for (std::size_t i = 0; i < m; ++i) {
      CircuitLeg& leg = p.legs[i];
      const int stand = standOf(p, i);
      if (!leg.positioning) {
        const RotationLeg& source = r.legs[static_cast<std::size_t>(leg.real)];
        const std::size_t next = (i + 1) % m;
        const int64_t nextDepart = p.legs[next].depart + (next == 0 ? kDaySeconds : 0);
        const auto& route = routes[leg.to][stand];
        // The aircraft must be parked before the next departure takes it off the stand.
        const int64_t latest =
            nextDepart - 60 - kApproachSeconds - static_cast<int64_t>(std::ceil(route.first.seconds));
        if (leg.arrive > latest) leg.arrive = std::max(leg.depart + 60, latest);
        const double before = p.cruiseEnd[i] - static_cast<double>(source.arrive - kApproachSeconds -
                                                                   static_cast<int64_t>(taxiIn[leg.to]));
        const double after = p.cruiseEnd[i] - static_cast<double>(leg.arrive);
        const DayFlight& f = day.flights[source.flight];
        const std::string what =
            plan.tailNumber + " " + f.callsign + " " + leg.from + "-" + leg.to + " " + Clock(leg.depart);
        const double nmPerSecond = p.knots / 3600.0;
        report.beforeFix.Add(Misfit{what, before, before * nmPerSecond});
        report.afterFix.Add(Misfit{what, after, after * nmPerSecond});
        const std::size_t previous = (i + m - 1) % m;
        const int from = standOf(p, previous);
        if (from >= 0 && routes[leg.from][from].second.seconds > kLongDepartureSeconds)
          ++report.longDepartureTaxis;
      }
      schedule::Leg out;
      out.departSeconds = static_cast<uint32_t>(((leg.depart % kDaySeconds) + kDaySeconds) % kDaySeconds);
      out.arriveSeconds = static_cast<uint32_t>(((leg.arrive % kDaySeconds) + kDaySeconds) % kDaySeconds);
      out.destination = leg.to;
      int level = leg.positioning
                      ? kPositioningFlightLevel
                      : day.flights[r.legs[static_cast<std::size_t>(leg.real)].flight].flightLevel;
      if (level < 0) level = DefaultFlightLevel(p.distanceNm[i], p.knots);
      out.flightLevel =
          static_cast<uint32_t>(std::clamp(level, 0, static_cast<int>(schedule::kMaxFlightLevel)));
      out.flightNumber = FlightNumberOf(p.role[i], stand);
      out.positioning = leg.positioning;
      plan.legs.push_back(out);
    }
    out.plans.push_back(std::move(plan));
  }
  std::stable_sort(report.modelUses.begin(), report.modelUses.end(),
                   [](const ImportReport::ModelUse& a, const ImportReport::ModelUse& b) {
                     return a.aircraft > b.aircraft;
                   });
  for (auto& [key, count] : uncovered) report.uncoveredModels.push_back({key, count});
  std::sort(report.uncoveredModels.begin(), report.uncoveredModels.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });

  // Taxi paths: per stand in use an arrival and a departure path, filed under the flight numbers that name
  // it.
  for (auto& [code, byStand] : routes) {
    const AirportGround& g = grounds.at(code);
    for (auto& [stand, pair] : byStand) {
      const StandUse& use = uses[code][static_cast<std::size_t>(stand)];
      const bool big = use.aircraft.engine == "jets";
      for (int direction = 0; direction < 2; ++direction) {
        schedule::Path path;
        if (use.both) path.flightNumbers.push_back(FlightNumberOf(FlightRole::kBoth, stand));
        if (direction == 0 && use.arriveOnly)
          path.flightNumbers.push_back(FlightNumberOf(FlightRole::kArriveOnly, stand));
        if (direction == 1 && use.departOnly)
          path.flightNumbers.push_back(FlightNumberOf(FlightRole::kDepartOnly, stand));
        if (path.flightNumbers.empty()) continue;
        const TaxiRoute& route = direction == 0 ? pair.first : pair.second;
        path.icao = code;
        path.code = direction == 0 ? (big ? 'A' : 'a') : (big ? 'D' : 'd');
        g.frame.ToDegrees(route.reference, &path.latitudeDeg, &path.longitudeDeg);
        for (const RouteNode& node : route.nodes) {
          schedule::Node n;
          n.kind = node.kind;
          g.frame.ToDegrees(node.position, &n.latitudeDeg, &n.longitudeDeg);
          if (node.fixedHeading) n.headingDeg = node.headingRad * 180 / kPi;
          n.lengthFt = node.lengthFeet;
          path.nodes.push_back(n);
        }
        report.taxiPaths += path.flightNumbers.size();
        out.paths.push_back(std::move(path));
      }
    }
  }

  // Figures.
  report.plans = out.plans.size();
  report.aircraftTypes = out.aircraft.size();
  report.airports = out.airports.size();
  for (auto& [code, g] : grounds) {
    AirportSummary s;
    s.icao = code;
    s.network = g.network;
    s.runway = g.runway.name;
    s.realStands = g.realStands;
    auto st = stands.find(code);
    if (st != stands.end()) {
      s.generatedStands = st->second.generated;
      s.peakOnGround = st->second.peak;
      s.arrivals = static_cast<int>(st->second.standOfVisit.size());
    }
    s.usedStands = static_cast<int>(routes[code].size());
    report.standsUsed += static_cast<std::size_t>(s.usedStands);
    report.standsGenerated += static_cast<std::size_t>(s.generatedStands);
    report.airportSummaries.push_back(s);
    if (s.generatedStands > 0) report.standsShort.push_back(s);
  }
  std::sort(
      report.standsShort.begin(), report.standsShort.end(),
      [](const AirportSummary& a, const AirportSummary& b) { return a.generatedStands > b.generatedStands; });
  result.usable = true;
  return result;
}

}  // namespace fgimport
