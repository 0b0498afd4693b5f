#include "tools/bgl/compile_build.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <thread>

#include "tools/bgl/schedule_times.h"

namespace schedule {
namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kFeetPerNm = 6077.0;

GeoPoint PointOfDegrees(double latitudeDeg, double longitudeDeg) {
  return GeoPoint{latitudeDeg * kDegToRad, longitudeDeg * kDegToRad};
}

bgl::TaxiNode BuildNode(const Node& node, const GeoPoint& from) {
  GeoPoint to = PointOfDegrees(node.latitudeDeg, node.longitudeDeg);
  double distanceNm = 0, course = 0;
  CourseAndDistance(from, to, &distanceNm, &course);
  bgl::TaxiNode out;
  out.kind = static_cast<uint16_t>(node.kind);
  out.extraCode = static_cast<uint16_t>(node.extraCode);
  out.heading = node.headingDeg ? *node.headingDeg * kDegToRad
                                : (distanceNm > 0 ? std::fmod(course, 2 * 3.141592653589793) : 0.0);
  out.length = node.lengthFt ? *node.lengthFt : distanceNm * kFeetPerNm;
  out.latitude = PathLatitudeArcSeconds(node.latitudeDeg);
  out.longitude = PathLongitudeArcSeconds(node.longitudeDeg);
  return out;
}

void BuildPaths(const Schedule& schedule, bgl::TaxiFile* taxi) {
  for (const Path& path : schedule.paths) {
    bgl::TaxiPath record;
    record.icao = path.icao;
    record.pathCode = path.code;
    record.latitude = PathLatitudeArcSeconds(path.latitudeDeg);
    record.longitude = PathLongitudeArcSeconds(path.longitudeDeg);
    GeoPoint from = PointOfDegrees(path.latitudeDeg, path.longitudeDeg);
    for (const Node& node : path.nodes) {
      record.nodes.push_back(BuildNode(node, from));
      from = PointOfDegrees(node.latitudeDeg, node.longitudeDeg);
    }
    for (uint32_t flight : path.flightNumbers) {
      record.flightNumber = static_cast<uint16_t>(flight);
      taxi->paths.push_back(record);
    }
  }
}

}  // namespace

double PathLatitudeArcSeconds(double degrees) { return degrees * 3600.0; }

double PathLongitudeArcSeconds(double degrees) {
  double arcSeconds = degrees * 3600.0;
  return arcSeconds < 0 ? arcSeconds + 1296000.0 : arcSeconds;
}

CompiledData BuildDataFiles(const Schedule& schedule, const Progress& progress) {
  CompiledData data;
  std::map<std::string, GeoPoint> points;
  for (const Airport& airport : schedule.airports) {
    bgl::Airport record{airport.icao, RawLatitude(airport.latitudeDeg), RawLongitude(airport.longitudeDeg),
                        airport.elevationMetres};
    points[airport.icao] = AirportPoint(record.rawLatitude, record.rawLongitude);
    data.traffic.airports.push_back(record);
  }
  std::map<uint32_t, uint32_t> knots;
  for (const Aircraft& aircraft : schedule.aircraft) {
    data.traffic.aircraft.push_back(bgl::Aircraft{aircraft.id, static_cast<uint16_t>(aircraft.cruiseKnots),
                                                  aircraft.title, std::nullopt});
    knots[aircraft.id] = aircraft.cruiseKnots;
  }

  const std::size_t total = schedule.plans.size();
  std::vector<PlanRoute> routes;
  routes.reserve(total);
  for (const Plan& plan : schedule.plans) {
    const uint8_t code = *PeriodCodeOfHours(plan.periodHours);
    bgl::FlightPlan record;
    record.planId = plan.planId;
    record.aircraftId = plan.aircraftId;
    record.tailNumber = plan.tailNumber;
    record.percent = static_cast<uint8_t>(plan.percent);
    record.periodCode = code;
    record.planFlag = plan.planFlag;
    PlanRoute route{plan.planId, code, knots[plan.aircraftId], {}};
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
      const Leg& leg = plan.legs[i];
      const Leg& previous = plan.legs[(i + plan.legs.size() - 1) % plan.legs.size()];
      bgl::Leg out;
      out.departTime = PackPeriodTime(leg.departSeconds, code);
      out.arriveTime = PackPeriodTime(leg.arriveSeconds, code);
      out.arriveIcao = leg.destination;
      out.flightLevel = static_cast<uint16_t>(leg.flightLevel);
      out.flightNumber = static_cast<uint16_t>(leg.flightNumber);
      out.legFlag = leg.legFlag;
      record.legs.push_back(out);
      route.legs.push_back(PlanLeg{UnpackedSeconds(out.departTime), UnpackedSeconds(out.arriveTime),
                                   points[previous.destination], points[leg.destination]});
    }
    routes.push_back(std::move(route));
    data.traffic.flightPlans.push_back(std::move(record));
  }

  // The plans' windows are independent: worked out in parallel, joined in plan order.
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
  const std::size_t chunk = std::max<std::size_t>(1, (total + workers - 1) / workers);
  std::vector<std::vector<CellWindow>> parts((total + chunk - 1) / chunk);
  std::vector<int> dropped(parts.size(), 0);
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> threads;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    threads.emplace_back([&, part] {
      for (std::size_t p = part * chunk; p < std::min(total, (part + 1) * chunk); ++p) {
        dropped[part] += PlanWindows(routes[p], &parts[part]);
        done.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  if (progress) {
    while (done.load() < total) {
      progress(done.load(), total);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  for (std::thread& t : threads) t.join();
  if (progress && total > 0) progress(total, total);
  std::vector<CellWindow> windows;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    windows.insert(windows.end(), parts[part].begin(), parts[part].end());
    data.droppedWindows += dropped[part];
  }

  // One cell schedule per cell, in grid order; entries in plan order and time.
  std::stable_sort(windows.begin(), windows.end(), [](const CellWindow& a, const CellWindow& b) {
    return a.cell.row != b.cell.row ? a.cell.row < b.cell.row : a.cell.column < b.cell.column;
  });
  for (const CellWindow& w : windows) {
    if (data.traffic.cellSchedules.empty() || data.traffic.cellSchedules.back().column != w.cell.column ||
        data.traffic.cellSchedules.back().row != w.cell.row) {
      data.traffic.cellSchedules.push_back(bgl::CellSchedule{w.cell.column, w.cell.row, {}, std::nullopt});
    }
    data.traffic.cellSchedules.back().entries.push_back(bgl::CellEntry{w.planId, w.start, w.end});
  }
  data.windowCount = windows.size();
  BuildPaths(schedule, &data.taxi);
  return data;
}

bool CompileScheduleFile(const std::string& path, CompiledData* data, std::vector<Error>* errors,
                         const Progress& progress) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors->push_back(Error{SourceLine{path, 0}, "cannot open the schedule"});
    return false;
  }
  Schedule schedule;
  ParseSchedule(in, path, &schedule, errors);
  if (errors->empty()) ValidateSchedule(schedule, errors);
  if (!errors->empty()) return false;
  *data = BuildDataFiles(schedule, progress);
  return true;
}

}  // namespace schedule
