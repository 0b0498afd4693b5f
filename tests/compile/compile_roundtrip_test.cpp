#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/traffic_database.h"
#include "host/host_services.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/schedule_times.h"

namespace {

const char* kSchedule =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "airport EGLL 51.4700 -0.4543 25\n"
    "aircraft 0 450 \"Wendrel A320 Alpine\"\n"
    "aircraft 7 280 \"Wendrel ATR 72\"\n"
    "plan 900 7 HB-ABCDE 24h percent=60 flag\n"
    "  leg 06:00 07:10 LSGG FL240 101 flag\n"
    "  leg 08:00 09:10 LSZH FL250 16383\n"
    "plan 901 0 G-EUUA 168h\n"
    "  leg 30:00 31:40 EGLL FL370 201\n"
    "  leg 33:00 34:40 LSZH FL1023 202\n"
    "path LSZH A 16383,202 47.4800 8.5380\n"
    "  node 0 47.4700 8.5500\n"
    "  node 22 47.4690 8.5520 heading=45 length=300 extra=3\n"
    "path EGLL d 201 51.4700 -0.4543\n"
    "  node 30 51.4700 -0.5000\n";

std::string WriteSchedule(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path) << text;
  return path;
}

TEST(CompileRoundTrip, ThePlugInsReadersSeeEveryField) {
  schedule::CompiledData data;
  std::vector<schedule::Error> errors;
  ASSERT_TRUE(schedule::CompileScheduleFile(WriteSchedule("wt_roundtrip.txt", kSchedule), &data, &errors));
  const std::string root = (std::filesystem::temp_directory_path() / "wt_roundtrip_root").string();
  std::filesystem::remove_all(root);
  bgl::SaveDataSet(root, data.traffic, data.taxi);

  HostServices host;
  TrafficDatabase db(host, root);
  ASSERT_EQ(db.airportCount, 3);
  int airports = 0;
  for (const AirportRecord* a = db.airports; a; a = a->next) {
    ++airports;
    if (std::strcmp(a->icao, "EGLL") == 0) {
      EXPECT_NEAR(a->latDegrees + a->latMinutes / 60.0, 51.47, 1e-5);
      EXPECT_NEAR(a->lonDegrees + a->lonMinutes / 60.0, -0.4543, 1e-5);
      EXPECT_EQ(a->elevation, 25);
    }
  }
  EXPECT_EQ(airports, 3);
  ASSERT_NE(db.aircraft, nullptr);
  EXPECT_EQ(db.aircraft->id, 1);  // file id 0, read as 0 + 1
  EXPECT_STREQ(db.aircraft->title, "Wendrel A320 Alpine");
  EXPECT_EQ(db.aircraft->next->cruiseSpeed, 280);

  const FlightPlan* p = db.flightPlans;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->planId, 900u);
  EXPECT_EQ(p->aircraftId, 8u);
  EXPECT_EQ(std::string(p->tailNumber, 8), "HB-ABCDE");
  EXPECT_EQ(p->percent, 60);
  EXPECT_EQ(p->periodCode, 6);
  EXPECT_EQ(p->planFlag, 1);
  const FlightLeg* l = p->legs;
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->departTime, 6 * 3600.0, 6);
  EXPECT_NEAR(l->arriveTime, 7 * 3600.0 + 600, 6);
  EXPECT_STREQ(l->arriveIcao, "LSGG");
  EXPECT_EQ(l->flightLevel, 240);
  EXPECT_EQ(l->flightNumber, 101);
  EXPECT_EQ(l->legFlag, 1);
  EXPECT_EQ(l->next->flightNumber, 16383);
  EXPECT_EQ(l->next->legFlag, 0);
  const FlightPlan* weekly = p->next;
  ASSERT_NE(weekly, nullptr);
  EXPECT_EQ(weekly->periodCode, 7);
  EXPECT_NEAR(weekly->legs->departTime, 30 * 3600.0, 40);
  EXPECT_EQ(weekly->legs->next->flightLevel, 1023);

  // Cell schedules: every entry names a plan of the file, and the hub's cell has both plans.
  int hubEntries = 0;
  for (const CellSchedule* c = db.cellSchedules; c; c = c->next) {
    for (const CellEntry* e = c->entries; e; e = e->next) {
      EXPECT_TRUE(e->planId == 900 || e->planId == 901);
      if (c->cellColumn == 201 && c->cellRow == 60) ++hubEntries;
    }
  }
  EXPECT_GE(hubEntries, 2);

  // Taxi paths: one record per flight number, headings and lengths worked out from the points.
  std::vector<const TaxiPath*> paths;
  for (const TaxiPath* t = db.taxiPaths; t; t = t->next) paths.push_back(t);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0]->flightNumber, 16383);
  EXPECT_EQ(paths[1]->flightNumber, 202);
  EXPECT_EQ(paths[2]->pathCode, 'd');
  EXPECT_NEAR(paths[0]->latitude, 47.48 * 3600, 1e-6);
  const TaxiNode* first = paths[0]->nodes;
  ASSERT_NE(first, nullptr);
  // From (47.48, 8.538) to (47.47, 8.55): south-east.
  EXPECT_GT(first->heading, 1.5708);
  EXPECT_LT(first->heading, 3.1416);
  double north = 0.01 * 60 * 6077, east = 0.012 * 60 * 6077 * std::cos(47.475 * 0.0174533);
  EXPECT_NEAR(first->length, std::hypot(north, east), 5);
  EXPECT_EQ(first->next->kind, 22);
  EXPECT_EQ(first->next->extraCode, 3);
  EXPECT_NEAR(first->next->heading, 45 * 0.017453292519943295, 1e-12);
  EXPECT_DOUBLE_EQ(first->next->length, 300);
  // West longitudes are stored as the host reports them, 0..1296000 arc-seconds.
  EXPECT_NEAR(paths[2]->longitude, 1296000 - 0.4543 * 3600, 1e-6);
  EXPECT_NEAR(paths[2]->nodes->longitude, 1296000 - 0.5 * 3600, 1e-6);
}

TEST(CompileRoundTrip, ErrorsBuildNothing) {
  schedule::CompiledData data;
  std::vector<schedule::Error> errors;
  std::string text = std::string(kSchedule) + "plan 902 7 HB-X 24h\n  leg 06:00 07:00 LSGG 240 1\n";
  EXPECT_FALSE(schedule::CompileScheduleFile(WriteSchedule("wt_bad.txt", text), &data, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].at.line, 17);
  EXPECT_TRUE(data.traffic.flightPlans.empty());
  EXPECT_FALSE(schedule::CompileScheduleFile("/nonexistent/schedule.txt", &data, &errors));
}

TEST(CompileRoundTrip, TheExampleWorldCompilesWithoutLosingWindows) {
  schedule::CompiledData data;
  std::vector<schedule::Error> errors;
  ASSERT_TRUE(
      schedule::CompileScheduleFile(std::string(WT_SOURCE_DIR) + "/examples/alpine_hub.txt", &data, &errors))
      << schedule::FormatError(errors[0]);
  EXPECT_EQ(data.droppedWindows, 0);
  EXPECT_GE(data.traffic.aircraft.size(), 24u);
  EXPECT_GE(data.traffic.flightPlans.size(), 40u);
}

}  // namespace
