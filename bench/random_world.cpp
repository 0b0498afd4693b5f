// wendrel-random-world SEED ROOT: writes a small data set of random records
// around one grid cell, with everything the lookups must get right: plan ids,
// aircraft ids, cells and taxi paths that repeat (the first in the file
// counts), entries naming no plan, airport codes of one to four characters and
// in both cases, legs in any order, windows across midnight. The same seed
// writes the same files. Used to compare the host calls of two builds of the
// plug-in (bench/compare_traces.sh): the user stands at the centre, 47.2 N 8.9 E.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"

namespace {

constexpr double kCentreLat = 47.2;
constexpr double kCentreLon = 8.9;

class World {
 public:
  explicit World(uint32_t seed) : random_(seed) {}

  void Write(const std::string& root) {
    bgl::TrafficFile traffic;
    bgl::TaxiFile taxi;
    const char* const codes[] = {"LSZH", "LSGG", "EDDM", "LOWI", "LIMC", "LSZB", "LSME", "lszh",
                                 "AB",   "ABC",  "X",    "LFSB", "LSZR", "LSZA", "LSGS", "EDNY"};
    for (const char* code : codes) {
      traffic.airports.push_back({code, bgl::RawLatitude(kCentreLat + Uniform(-1.6, 1.6)),
                                  bgl::RawLongitude(kCentreLon + Uniform(-1.6, 1.6)),
                                  static_cast<int32_t>(Pick(900))});
    }
    for (uint32_t a = 0; a < 12; ++a) {
      // Ids 0..7, so some repeat.
      traffic.aircraft.push_back(
          {Pick(8), static_cast<uint16_t>(200 + Pick(300)), "Model " + std::to_string(a), std::nullopt});
    }
    const uint32_t plans = 150 + Pick(150);
    for (uint32_t p = 0; p < plans; ++p) traffic.flightPlans.push_back(Plan(codes, std::size(codes)));
    // The nine cells around the centre's and a few beyond, some twice.
    const int column = static_cast<int>((kCentreLon + 180.0) * 384.0 / 360.0);
    const int row = static_cast<int>((90.0 - kCentreLat) * 256.0 / 180.0);
    for (int c = column - 2; c <= column + 2; ++c) {
      for (int r = row - 2; r <= row + 2; ++r) {
        for (int copy = 0, copies = 1 + (Pick(5) == 0); copy < copies; ++copy) {
          traffic.cellSchedules.push_back(
              Cell(static_cast<uint16_t>(c), static_cast<uint16_t>(r), traffic.flightPlans));
        }
      }
    }
    for (uint32_t i = 0; i < 400; ++i) taxi.paths.push_back(Path(codes, std::size(codes)));
    bgl::SaveDataSet(root, traffic, taxi);
  }

 private:
  uint32_t Pick(uint32_t below) { return static_cast<uint32_t>(random_() % below); }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }

  bgl::FlightPlan Plan(const char* const* codes, std::size_t codeCount) {
    bgl::FlightPlan plan;
    plan.planId = 1 + Pick(200);  // about two plans per id
    plan.aircraftId = Pick(10);   // 8 and 9 name no aircraft
    plan.tailNumber = "R" + std::to_string(Pick(100000));
    // Mostly a day; sometimes any period, or a code that names none (the plan never flies).
    const uint32_t hours[] = {1, 2, 4, 6, 8, 12, 24, 168};
    plan.periodCode = Pick(10) == 0 ? static_cast<uint8_t>(Pick(9)) : 6;
    const uint32_t period = (plan.periodCode < 8 ? hours[plan.periodCode] : 24) * 3600;
    const uint8_t timeCode = plan.periodCode < 8 ? plan.periodCode : 6;
    const uint32_t legs = 1 + Pick(4);
    uint32_t t = Pick(period);
    for (uint32_t l = 0; l < legs; ++l) {
      bgl::Leg leg;
      const uint32_t flight = 1200 + Pick(4 * 3600);
      leg.departTime = bgl::PackScheduleTime(t % period, timeCode);
      leg.arriveTime = bgl::PackScheduleTime((t + flight) % period, timeCode);
      leg.arriveIcao = codes[Pick(static_cast<uint32_t>(codeCount))];
      leg.flightLevel = static_cast<uint16_t>(50 + Pick(350));
      leg.flightNumber = static_cast<uint16_t>(Pick(40));
      leg.legFlag = Pick(2) == 0;
      plan.legs.push_back(leg);
      t += flight + 600 + Pick(7200);
    }
    return plan;
  }

  // Mostly windows that begin inside a leg of the plan they name, as a
  // compiler writes them; the rest anywhere, and for plans that are not there.
  bgl::CellSchedule Cell(uint16_t column, uint16_t row, const std::vector<bgl::FlightPlan>& plans) {
    bgl::CellSchedule cell;
    cell.column = column;
    cell.row = row;
    for (uint32_t e = 0, count = 20 + Pick(60); e < count; ++e) {
      const bgl::FlightPlan& plan = plans[Pick(static_cast<uint32_t>(plans.size()))];
      uint32_t planId = plan.planId;
      uint32_t start = Pick(86400);
      if (Pick(10) < 7 && plan.periodCode == 6) {
        const bgl::Leg& leg = plan.legs[Pick(static_cast<uint32_t>(plan.legs.size()))];
        start = (UnpackedDay(leg.departTime) + 60 + Pick(1800)) % 86400;
      } else if (Pick(4) == 0) {
        planId = 1000 + Pick(100);  // names no plan
      }
      const uint32_t end = (start + 1800 + Pick(6 * 3600)) % 86400;  // some run across midnight
      cell.entries.push_back({planId, bgl::PackScheduleTime(start, 6), bgl::PackScheduleTime(end, 6)});
    }
    return cell;
  }

  // Seconds of a packed time of a 24-hour period.
  static uint32_t UnpackedDay(uint16_t packed) {
    return static_cast<uint32_t>((packed & 0x1FFFu) * 86400ull / 8192);
  }

  bgl::TaxiPath Path(const char* const* codes, std::size_t codeCount) {
    const char pathCodes[] = {'A', 'a', 'D', 'd', 'Q'};
    bgl::TaxiPath path;
    path.icao = codes[Pick(static_cast<uint32_t>(codeCount))];
    path.pathCode = pathCodes[Pick(5)];
    path.flightNumber = static_cast<uint16_t>(Pick(40));
    path.latitude = (kCentreLat + Uniform(-1.0, 1.0)) * 3600.0;
    path.longitude = (kCentreLon + Uniform(-1.0, 1.0)) * 3600.0;
    const uint16_t kinds[] = {0, 0, 1, 22, 30};
    for (uint32_t n = 0, count = Pick(5); n < count; ++n) {
      path.nodes.push_back({kinds[Pick(5)], static_cast<uint16_t>(Pick(3)), Uniform(0.0, 6.28),
                            Uniform(100.0, 3000.0), path.latitude + Uniform(-30.0, 30.0),
                            path.longitude + Uniform(-30.0, 30.0)});
    }
    return path;
  }

  std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wendrel-random-world SEED ROOT\n");
    return 2;
  }
  try {
    World(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10))).Write(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wendrel-random-world: %s\n", e.what());
    return 1;
  }
  return 0;
}
