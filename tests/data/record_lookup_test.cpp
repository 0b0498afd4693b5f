#include "data/record_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/first_match_index.h"
#include "data/record_storage.h"

using namespace wt;

namespace {

// The walks the lookups replace, written as the records were searched when
// they were linked lists: from the first record, the first that matches.
const FlightPlan* PlanWalk(const std::vector<FlightPlan>& plans, uint32_t planId) {
  for (const FlightPlan& plan : plans) {
    if (plan.planId == planId) return &plan;
  }
  return nullptr;
}

const AircraftRecord* AircraftWalk(const std::vector<AircraftRecord>& aircraft, uint32_t aircraftId) {
  for (const AircraftRecord& record : aircraft) {
    if (static_cast<uint32_t>(record.id) == aircraftId) return &record;
  }
  return nullptr;
}

const CellSchedule* CellWalk(const std::vector<CellSchedule>& cells, uint16_t column, uint16_t row) {
  for (const CellSchedule& cell : cells) {
    if (cell.cellColumn == column && cell.cellRow == row) return &cell;
  }
  return nullptr;
}

const TaxiPath* PathWalk(const std::vector<TaxiPath>& paths, const char* icao, uint16_t flightNumber,
                         char code, char otherCode) {
  for (const TaxiPath& path : paths) {
    if (path.pathCode != code && path.pathCode != otherCode) continue;
    if (icao != nullptr && path.flightNumber == flightNumber && std::strncmp(path.icao, icao, 4) == 0)
      return &path;
  }
  return nullptr;
}

// A world of records with keys drawn from narrow ranges, so that ids, cells
// and codes repeat, and some that fall outside them.
struct RandomWorld {
  std::vector<FlightPlan> plans;
  std::vector<AircraftRecord> aircraft;
  std::vector<CellSchedule> cells;
  std::vector<TaxiPath> paths;

  static constexpr const char* kCodes[] = {"EDDL", "EDDF", "AB", "ABC", "eddl", "", "ZZZZ"};
  static constexpr char kPathCodes[] = {'A', 'a', 'D', 'd', 'X', '\0'};

  explicit RandomWorld(uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    const auto pick = [&random](uint32_t below) { return static_cast<uint32_t>(random() % below); };
    const uint32_t idRange = static_cast<uint32_t>(size) / 2 + 1;  // about two records per id
    for (std::size_t i = 0; i < size; ++i) {
      FlightPlan plan{};
      plan.planId = pick(4) == 0 ? static_cast<uint32_t>(random()) : pick(idRange);
      plan.aircraftId = pick(40);
      const std::string tail = "P" + std::to_string(i % 1000000);
      std::memcpy(plan.tailNumber, tail.data(), tail.size());
      plans.push_back(plan);

      AircraftRecord record{};
      record.id = static_cast<uint16_t>(pick(5) == 0 ? random() : pick(idRange));
      std::snprintf(record.title, sizeof record.title, "Type %zu", i);
      aircraft.push_back(record);

      CellSchedule cell{};
      cell.cellColumn = static_cast<uint16_t>(pick(6) == 0 ? random() : pick(12));
      cell.cellRow = static_cast<uint16_t>(pick(6) == 0 ? random() : pick(12));
      cells.push_back(cell);

      TaxiPath path{};
      const char* code = kCodes[pick(std::size(kCodes))];
      std::memcpy(path.icao, code, std::min<std::size_t>(std::strlen(code), 4));
      path.flightNumber = static_cast<uint16_t>(pick(6) == 0 ? random() : pick(8));
      path.pathCode = kPathCodes[pick(std::size(kPathCodes))];
      paths.push_back(path);
    }
  }
};

TEST(RecordLookup, EveryIndexAnswersAsTheWalkOverRandomWorlds) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    for (std::size_t size : {0u, 1u, 7u, 300u, 2000u}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << size << " records");
      const RandomWorld world(seed, size);
      PlanIndex plans;
      AircraftIndex aircraft;
      CellIndex cells;
      TaxiPathIndex paths;
      plans.Build(world.plans);
      aircraft.Build(world.aircraft);
      cells.Build(world.cells);
      paths.Build(world.paths);
      ASSERT_TRUE(plans.Built() && aircraft.Built() && cells.Built() && paths.Built());
      const TaxiPathSet indexed{world.paths, &paths};

      // Every key that is there, and as many drawn at random, most of them absent.
      std::mt19937 random(seed * 7919);
      std::vector<uint32_t> ids = {0, 1, 0xFFFF, 0x10000, 0xFFFFFFFF};
      for (const FlightPlan& plan : world.plans) ids.push_back(plan.planId);
      for (const AircraftRecord& record : world.aircraft) ids.push_back(record.id);
      for (std::size_t i = 0; i < size + 50; ++i)
        ids.push_back(static_cast<uint32_t>(random() % (size + 100)));
      for (const uint32_t id : ids) {
        ASSERT_EQ(plans.Find(world.plans, id), PlanWalk(world.plans, id)) << "plan " << id;
        // Aircraft ids are compared at 32 bits: 0x10007 does not find aircraft 7.
        ASSERT_EQ(aircraft.Find(world.aircraft, id), AircraftWalk(world.aircraft, id)) << "aircraft " << id;
      }
      for (uint16_t column = 0; column < 14; ++column) {
        for (uint16_t row : {uint16_t{0}, uint16_t{5}, uint16_t{11}, uint16_t{13}, uint16_t{65535}}) {
          ASSERT_EQ(cells.Find(world.cells, CellKeyOf(column, row)), CellWalk(world.cells, column, row))
              << column << "," << row;
        }
      }
      for (const CellSchedule& cell : world.cells) {
        ASSERT_EQ(cells.Find(world.cells, CellKeyOf(cell.cellColumn, cell.cellRow)),
                  CellWalk(world.cells, cell.cellColumn, cell.cellRow));
      }
      // Codes as the slots hold them, and as callers might: longer than four
      // characters, bytes after the terminator, differing only in case.
      const char* queries[] = {"EDDL", "EDDF",  "AB",    "ABC", "eddl", "",
                               "ZZZZ", "EDDLX", "AB\0Z", "EDD", "QQQQ"};
      for (const char* icao : queries) {
        for (uint16_t flight = 0; flight < 10; ++flight) {
          ASSERT_EQ(indexed.Find(icao, flight, TaxiDirection::kArrival),
                    PathWalk(world.paths, icao, flight, 'A', 'a'))
              << icao << " " << flight;
          ASSERT_EQ(indexed.Find(icao, flight, TaxiDirection::kDeparture),
                    PathWalk(world.paths, icao, flight, 'D', 'd'))
              << icao << " " << flight;
        }
      }
      EXPECT_EQ(indexed.Find(nullptr, 1, TaxiDirection::kArrival), nullptr);
    }
  }
}

TEST(RecordLookup, DuplicatesAnswerWithTheFirstInFileOrder) {
  std::vector<FlightPlan> plans(6, FlightPlan{});
  const uint32_t ids[] = {4, 9, 4, 4, 9, 1};
  for (std::size_t i = 0; i < plans.size(); ++i) plans[i].planId = ids[i];
  PlanIndex index;
  index.Build(plans);
  EXPECT_EQ(index.Find(plans, 4), &plans[0]);
  EXPECT_EQ(index.Find(plans, 9), &plans[1]);
  EXPECT_EQ(index.Find(plans, 1), &plans[5]);
  EXPECT_EQ(index.Find(plans, 2), nullptr);

  // An 'a' path filed before an 'A' path for the same flight is the arrival
  // path; a path with another code never is, and does not hide one after it.
  std::vector<TaxiPath> paths(4, TaxiPath{});
  const char codes[] = {'X', 'a', 'A', 'd'};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::memcpy(paths[i].icao, "LSZH", 4);
    paths[i].flightNumber = 12;
    paths[i].pathCode = codes[i];
  }
  TaxiPathIndex pathIndex;
  pathIndex.Build(paths);
  const TaxiPathSet set{paths, &pathIndex};
  EXPECT_EQ(set.Find("LSZH", 12, TaxiDirection::kArrival), &paths[1]);
  EXPECT_EQ(set.Find("LSZH", 12, TaxiDirection::kDeparture), &paths[3]);
  EXPECT_EQ(set.Find("lszh", 12, TaxiDirection::kArrival), nullptr);  // codes are matched with case
}

TEST(RecordLookup, RecordsOtherThanTheIndexedOnesAreWalked) {
  std::vector<FlightPlan> plans(3, FlightPlan{});
  for (uint32_t i = 0; i < 3; ++i) plans[i].planId = 10 + i;
  PlanIndex index;
  index.Build(plans);
  // The records changed after the index was built: a new one in front, another array.
  std::vector<FlightPlan> changed = plans;
  changed.insert(changed.begin(), FlightPlan{});
  changed.front().planId = 12;
  EXPECT_EQ(index.Find(changed, 12), &changed[0]);
  EXPECT_EQ(index.Find(changed, 11), &changed[2]);
  plans.push_back(FlightPlan{});
  plans.back().planId = 99;  // the same array, one record longer
  EXPECT_EQ(index.Find(plans, 99), &plans.back());
}

// A record type whose keys the test chooses freely.
struct Keyed {
  uint64_t key;
};
struct KeyedKey {
  static uint64_t Of(const Keyed& record) { return record.key; }
};

// The inverse of x -> x * multiplier modulo 2^64 for an odd multiplier.
uint64_t InverseOf(uint64_t multiplier) {
  uint64_t inverse = multiplier;
  for (int i = 0; i < 6; ++i) inverse *= 2 - multiplier * inverse;
  return inverse;
}

// The key that the index's mixing function turns into `mixed`: the steps of
// the splitmix64 finaliser undone in reverse order.
uint64_t KeyMixedTo(uint64_t mixed) {
  uint64_t x = mixed;
  x ^= (x >> 31) ^ (x >> 62);
  x *= InverseOf(0x94D049BB133111EBull);
  x ^= (x >> 27) ^ (x >> 54);
  x *= InverseOf(0xBF58476D1CE4E5B9ull);
  x ^= (x >> 30) ^ (x >> 60);
  return x;
}

// Keys that all want the first slot of the table, as a file made to defeat
// the hash would have them: their low four bits 0, the rest mixing to a
// value whose top bits are 0.
std::vector<Keyed> CrowdedKeys(std::size_t count) {
  std::vector<Keyed> records;
  for (uint64_t i = 1; records.size() < count; ++i) {
    const uint64_t group = KeyMixedTo(i);
    if (group < (uint64_t{1} << 60)) records.push_back(Keyed{group << 4});
  }
  return records;
}

TEST(RecordLookup, KeysCrowdedOntoOneSlotAreStillFoundByWalking) {
  using Index = FirstMatchIndex<Keyed, KeyedKey>;
  std::vector<Keyed> records = CrowdedKeys(Index::kMaxProbes + 10);
  records.push_back(Keyed{records[3].key});  // a duplicate behind the first
  Index index;
  index.Build(records);
  EXPECT_FALSE(index.Built());
  for (std::size_t i = 0; i + 1 < records.size(); ++i)
    ASSERT_EQ(index.Find(records, records[i].key), &records[i]);
  EXPECT_EQ(index.Find(records, records.back().key), &records[3]);
  EXPECT_EQ(index.Find(records, KeyMixedTo(0x7777) << 4), nullptr);

  // Fewer of them than a lookup looks at fit, and are found through the table.
  records.resize(100);
  index.Build(records);
  EXPECT_TRUE(index.Built());
  for (const Keyed& record : records) ASSERT_EQ(index.Find(records, record.key), &record);
  EXPECT_EQ(index.Find(records, CrowdedKeys(101).back().key), nullptr);
  EXPECT_EQ(index.Find(records, kNoKey), nullptr);
}

}  // namespace
