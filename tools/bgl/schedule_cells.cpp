#include "tools/bgl/schedule_cells.h"

#include <algorithm>
#include <cmath>

#include "tools/bgl/schedule_times.h"

namespace schedule {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kCellHeightNm = 180.0 / 256.0 * 60.0;
constexpr double kCellWidthNmAtEquator = 360.0 / 384.0 * 60.0;
// Seconds between a leg's departure time and the start of its cruise.
constexpr double kGroundAllowance = 900.0;

double Clamp1(double h) {
  if (h > 1) return 1;
  if (!(h >= -1)) return -1;
  return h;
}

// Whole degrees and float minutes, as the traffic file reader keeps them.
double PluginDegrees(double degrees) {
  int32_t whole = static_cast<int32_t>(degrees);
  float minutes = static_cast<float>(std::fmod(degrees, 1.0) * 60.0);
  if (minutes == 60.0f) {
    ++whole;
    minutes = 0;
  } else if (minutes == -60.0f) {
    --whole;
    minutes = 0;
  }
  return whole + minutes / 60.0;
}

// The timing margins of one period, from its packed-time resolution q.
struct Margins {
  double overlap;  // half the overlap of consecutive windows: no second is left without one
  double advance;  // the arrival window lasts this long after departure + 900 s (leg advance)
  double inbound;  // the arrival window begins at least this long before the arrival
};

Margins MarginsOf(uint32_t period) {
  const double q = period / 8192.0;
  return Margins{q + 2.0, std::max(60.0, 2.0 * q + 2.0), std::max(300.0, 4.0 * q + 4.0)};
}

struct TimedWindow {
  Cell cell;
  double start = 0;  // seconds on the unwrapped circuit clock
  double end = 0;
  int leg = 0;
  bool arrival = false;
};

// Legs on one clock that keeps running: every time after the one before.
struct CircuitTimes {
  std::vector<double> depart, arrive;
};

CircuitTimes Unwrap(const std::vector<PlanLeg>& legs, uint32_t period) {
  CircuitTimes times;
  double last = legs.front().departSeconds;
  auto after = [&](uint32_t t) {
    double value = t;
    while (value < last) value += period;
    last = value;
    return value;
  };
  for (const PlanLeg& leg : legs) {
    times.depart.push_back(after(leg.departSeconds));
    times.arrive.push_back(after(leg.arriveSeconds));
  }
  times.depart.push_back(times.depart.front() + period);  // the circuit starts again
  return times;
}

void LegWindows(const PlanRoute& plan, const CircuitTimes& times, int k, const Margins& m,
                std::vector<TimedWindow>* out) {
  const PlanLeg& leg = plan.legs[k];
  const double period = PeriodSecondsOfCode(plan.periodCode);
  const double depart = times.depart[k];
  const double arrive = times.arrive[k];
  // Knots as the plug-in turns them into feet per second, back into miles per second.
  const double nmPerSecond = static_cast<float>(plan.cruiseKnots * 6077.0 / 3600.0) / 6077.0;
  const double cruiseStart = depart + kGroundAllowance;
  std::vector<CellCrossing> crossings = CellsAlongRoute(leg.from, leg.to);
  double distance = 0, course = 0;
  CourseAndDistance(leg.from, leg.to, &distance, &course);
  const double reach = cruiseStart + distance / nmPerSecond;

  // Until here the previous leg's arrival window holds the aircraft.
  const double owned = depart + kGroundAllowance + m.advance;
  const double enterArrivalCell = cruiseStart + crossings.back().fromNm / nmPerSecond;
  double arrivalStart = std::min(std::max(enterArrivalCell, owned), arrive - m.inbound);
  const double earliest = depart + period / 8192.0 + m.overlap + 2.0;
  if (arrivalStart < earliest) arrivalStart = (depart + arrive) / 2.0;

  for (std::size_t i = 0; i < crossings.size(); ++i) {
    double from = cruiseStart + crossings[i].fromNm / nmPerSecond;
    double to = i + 1 < crossings.size() ? cruiseStart + crossings[i + 1].fromNm / nmPerSecond : reach;
    from = std::max(from, owned);
    to = std::min(to, arrivalStart);
    if (to > from) out->push_back(TimedWindow{crossings[i].cell, from - m.overlap, to + m.overlap, k, false});
  }
  const double arrivalEnd = times.depart[k + 1] + kGroundAllowance + m.advance;
  out->push_back(TimedWindow{CellOfPoint(leg.to), arrivalStart - m.overlap, arrivalEnd + m.overlap, k, true});
}

// Writes one window in packed times, nudging its start inward when the packed
// start would select another leg. Returns false when no start works.
bool EmitWindow(const PlanRoute& plan, const Cell& cell, double start, double end, int leg, bool arrival,
                std::vector<CellWindow>* out) {
  const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
  const uint16_t packedEnd = PackPeriodTime(std::llround(end), plan.periodCode);
  uint16_t packedStart = PackPeriodTime(std::llround(start), plan.periodCode);
  for (int nudge = 0; nudge < 4; ++nudge) {
    if (SelectedLeg(plan.legs, period, UnpackedSeconds(packedStart)) == leg) {
      if (packedStart != packedEnd) {
        out->push_back(CellWindow{cell, plan.planId, packedStart, packedEnd, leg, arrival});
      }
      return true;
    }
    packedStart = static_cast<uint16_t>((packedStart & 0xE000) | ((packedStart + 1) & 0x1FFF));
    if (packedStart == packedEnd) break;
  }
  return false;
}

}  // namespace

int32_t RawLatitude(double degrees) {
  return static_cast<int32_t>(std::llround(degrees * 10001750.0 / 90.0));
}

int32_t RawLongitude(double degrees) {
  int64_t raw = std::llround(degrees * 4294967296.0 / 360.0);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw)));
}

GeoPoint AirportPoint(int32_t rawLatitude, int32_t rawLongitude) {
  double lat = rawLatitude * 90.0 / 10001750.0;
  double lon = rawLongitude * 360.0 / 4294967296.0;
  return GeoPoint{PluginDegrees(lat) * kDegToRad, PluginDegrees(lon) * kDegToRad};
}

Cell CellOfPoint(const GeoPoint& point) {
  double lat = point.latitude / kDegToRad;
  double lon = std::remainder(point.longitude / kDegToRad, 360.0);  // -180..180
  int column = static_cast<int>(std::floor((lon + 180.0) * 384.0 / 360.0));
  int row = static_cast<int>(std::floor((90.0 - lat) * 256.0 / 180.0));
  return Cell{static_cast<uint16_t>(std::clamp(column, 0, 383)),
              static_cast<uint16_t>(std::clamp(row, 0, 255))};
}

void CourseAndDistance(const GeoPoint& a, const GeoPoint& b, double* distanceNm, double* courseRad) {
  double h = Clamp1(std::sin(a.latitude) * std::sin(b.latitude) +
                    std::cos(a.latitude) * std::cos(b.latitude) * std::cos(a.longitude - b.longitude));
  double d = std::acos(h);
  *distanceNm = d * 180.0 * 60.0 / kPi;
  if (std::cos(a.latitude) < 0.000001) {
    *courseRad = a.latitude > 0 ? kPi : 2 * kPi;
    return;
  }
  double x = Clamp1((std::sin(b.latitude) - std::sin(a.latitude) * std::cos(d)) /
                    (std::cos(a.latitude) * std::sin(d)));
  double c = std::acos(x);
  *courseRad = std::sin(a.longitude - b.longitude) < 0 ? c : 2 * kPi - c;
}

GeoPoint DestinationPoint(const GeoPoint& start, double distanceNm, double courseRad) {
  double d = distanceNm * kPi / 10800.0;
  double lat2 = std::asin(Clamp1(std::sin(start.latitude) * std::cos(d) +
                                 std::cos(start.latitude) * std::sin(d) * std::cos(courseRad)));
  double dlon = std::atan2(std::cos(start.latitude) * std::sin(d) * std::sin(courseRad),
                           std::cos(d) - std::sin(start.latitude) * std::sin(lat2));
  double lon2 = std::fmod(start.longitude + dlon + kPi, 2 * kPi) - kPi;
  if (lon2 > kPi) {
    lon2 -= 2 * kPi;
  } else if (lon2 < -kPi) {
    lon2 += 2 * kPi;
  }
  return GeoPoint{lat2, lon2};
}

std::vector<CellCrossing> CellsAlongRoute(const GeoPoint& from, const GeoPoint& to) {
  double distance = 0, course = 0;
  CourseAndDistance(from, to, &distance, &course);
  std::vector<CellCrossing> crossings{CellCrossing{CellOfPoint(from), 0.0}};
  if (!(distance > 0)) return crossings;
  // The step stays below half the narrowest cell the route meets, so no cell
  // is stepped over; boundaries are then found by bisection.
  double maxLat = std::max(std::fabs(from.latitude), std::fabs(to.latitude));
  for (int i = 1; i < 16; ++i) {
    maxLat = std::max(maxLat, std::fabs(DestinationPoint(from, distance * i / 16.0, course).latitude));
  }
  maxLat = std::min(maxLat + kDegToRad, kPi / 2);
  const double step =
      std::clamp(std::min(kCellHeightNm, kCellWidthNmAtEquator * std::cos(maxLat)) / 2.0, 0.1, 20.0);
  const double precision = 0.01;  // nautical miles: well under a second of flight
  auto cellAt = [&](double s) { return CellOfPoint(DestinationPoint(from, s, course)); };

  Cell current = crossings.front().cell;
  double previous = 0.0;
  for (bool last = false; !last;) {
    double s = previous + step;
    if (s >= distance) {
      s = distance;
      last = true;
    }
    Cell here = cellAt(s);
    double lo = previous;
    while (!(here == current)) {
      double hi = s;
      while (hi - lo > precision) {
        double mid = 0.5 * (lo + hi);
        if (cellAt(mid) == current) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      current = cellAt(hi);
      crossings.push_back(CellCrossing{current, hi});
      lo = hi;
    }
    previous = s;
  }
  return crossings;
}

int SelectedLeg(const std::vector<PlanLeg>& legs, uint32_t periodSeconds, uint32_t entrySeconds) {
  const uint64_t period = periodSeconds;
  const uint64_t t = entrySeconds;
  uint64_t previousEnd = 0;
  int match = -1;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    uint64_t start = legs[i].departSeconds;
    uint64_t end = legs[i].arriveSeconds;
    if (previousEnd != 0 && start < previousEnd) start += period;
    if (end < start) end += period;
    previousEnd = end;
    if ((start < t && t < end) || (start < t + period && t + period < end)) match = static_cast<int>(i);
  }
  return match;
}

int PlanWindows(const PlanRoute& plan, std::vector<CellWindow>* out) {
  if (plan.legs.size() < 2 || plan.cruiseKnots == 0) return 0;
  const uint32_t period = PeriodSecondsOfCode(plan.periodCode);
  const Margins margins = MarginsOf(period);
  const CircuitTimes times = Unwrap(plan.legs, period);
  std::vector<TimedWindow> windows;
  for (int k = 0; k < static_cast<int>(plan.legs.size()); ++k) LegWindows(plan, times, k, margins, &windows);

  int dropped = 0;
  for (TimedWindow& w : windows) {
    // A window must be shorter than the period to be told from its complement.
    w.end = std::min(w.end, w.start + period - 3.0 * period / 8192.0);
    const double periodEnd = (std::floor(w.start / period) + 1.0) * period;
    const bool acrossEnd = w.end > periodEnd;
    // The plug-in reads a window across the period's end correctly only up to
    // that end. While the aircraft is still on the same leg there, the part
    // after the end is written as a window of its own from the period's start.
    if (acrossEnd && w.end - periodEnd > 1.0 && SelectedLeg(plan.legs, period, 0) == w.leg) {
      bool ok = EmitWindow(plan, w.cell, w.start, periodEnd, w.leg, w.arrival, out);
      ok = EmitWindow(plan, w.cell, periodEnd, w.end, w.leg, w.arrival, out) && ok;
      if (!ok) ++dropped;
    } else if (!EmitWindow(plan, w.cell, w.start, w.end, w.leg, w.arrival, out)) {
      ++dropped;
    }
  }
  return dropped;
}

}  // namespace schedule
