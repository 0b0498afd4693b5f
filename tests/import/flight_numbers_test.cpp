// Flight numbers that name a stand and its runways: the numbers of one runway
// for both are those of the importer before there were several, every
// combination of an airport names its own paths, and all fit the leg word's
// 14 bits.

#include "tools/import/flight_numbers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace fgimport;

TEST(FlightNumbers, OneRunwayKeepsTheStandNumbersAndSeveralNameTheirRunways) {
  const struct {
    FlightRole role;
    int stand, landing, takeoff;
    RunwayCounts counts;
    uint32_t number;
  } cases[] = {
      {FlightRole::kBoth, 0, 0, 0, {1, 1}, 1},
      {FlightRole::kBoth, 41, 0, 0, {1, 1}, 42},
      {FlightRole::kArriveOnly, 41, 0, 0, {1, 1}, 5042},
      {FlightRole::kDepartOnly, 41, 0, 0, {1, 1}, 10042},
      {FlightRole::kNone, 41, 0, 0, {1, 1}, 0},
      {FlightRole::kBoth, -1, 0, 0, {1, 1}, 0},
      // Two landing runways: five combinations of 3,276 stands.
      {FlightRole::kBoth, 41, 1, 0, {2, 1}, 3318},  // second landing runway
      {FlightRole::kArriveOnly, 41, 1, 0, {2, 1}, 9870},
      {FlightRole::kDepartOnly, 41, 0, 0, {2, 1}, 13146},
      {FlightRole::kDepartOnly, 3275, 0, 0, {2, 1}, 16380},
      {FlightRole::kDepartOnly, 41, 0, 1, {1, 2}, 13146},  // two take-off runways alike
      // Two and two: eight of 2,047.
      {FlightRole::kBoth, 41, 1, 1, {2, 2}, 6183},
      {FlightRole::kArriveOnly, 41, 1, 0, {2, 2}, 10277},
      {FlightRole::kDepartOnly, 2046, 0, 1, {2, 2}, 16376},  // the largest
      // Beyond the stands named: the last one's.
      {FlightRole::kBoth, 7000, 0, 0, {1, 1}, 5000},
      {FlightRole::kDepartOnly, 7000, 0, 1, {2, 2}, 16376},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FlightNumberOf(c.role, c.stand, c.landing, c.takeoff, c.counts), c.number)
        << static_cast<int>(c.role) << " stand " << c.stand << " runways " << c.landing << "/" << c.takeoff
        << " of " << c.counts.landing << "/" << c.counts.takeoff;
  }
}

TEST(FlightNumbers, EveryCombinationOfAnAirportIsItsOwnNumber) {
  for (int lands = 1; lands <= kMaxRunwaysASide; ++lands) {
    for (int takes = 1; takes <= kMaxRunwaysASide; ++takes) {
      const RunwayCounts counts{lands, takes};
      std::set<uint32_t> seen;
      std::size_t combinations = 0;
      const int named = StandsNamed(counts);
      for (int stand : {0, 1, named - 1}) {
        // Each number names its stand: the plug-in's paths of stand k are found by it.
        auto add = [&](uint32_t number) {
          seen.insert(number);
          ++combinations;
          EXPECT_EQ((number - 1) % static_cast<uint32_t>(named), static_cast<uint32_t>(stand)) << number;
        };
        for (int l = 0; l < lands; ++l) {
          for (int t = 0; t < takes; ++t) add(FlightNumberOf(FlightRole::kBoth, stand, l, t, counts));
          add(FlightNumberOf(FlightRole::kArriveOnly, stand, l, 0, counts));
        }
        for (int t = 0; t < takes; ++t) add(FlightNumberOf(FlightRole::kDepartOnly, stand, 0, t, counts));
      }
      EXPECT_EQ(seen.size(), combinations) << lands << " landing, " << takes << " take-off runways";
      EXPECT_EQ(seen.count(0), 0u);
      EXPECT_LE(*seen.rbegin(), kLargestFlightNumber);
    }
  }
}

}  // namespace
