// What the replay page is given: the run's keyframes in a compact form that reads back exactly,
// the data set's airports and taxi paths, and nothing that could break out of the page.

#include "sim/picture/replay_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "picture_fixtures.h"
#include "sim/picture/pictures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/compile_build.h"

namespace {

// Walks the recorded pieces and the flat number list "k" side by side. Each keyframe takes seven
// numbers: frame, latitude and longitude as differences from the keyframe before, then altitude, a
// fifth number not checked here, speed, and a code for phase and piece start.
TEST(ReplayData, KeyframesReadBackAsRecorded) {
  const sim::RunRecord run = picture_test::ApproachRun("HB-AAA", "Wendrel A320");
  sim::PictureData data = picture_test::ApproachData();
  sim::ArrangePictures(run, sim::PictureOptions{}, &data);
  const auto json = nlohmann::json::parse(sim::ReplayRunJson(run, data));
  EXPECT_EQ(json["start"], 12 * 3600);
  EXPECT_EQ(json["frames"], run.frames);
  EXPECT_EQ(json["rebuilds"], nlohmann::json(run.rebuildFrames));
  ASSERT_EQ(json["aircraft"].size(), 1u);
  EXPECT_EQ(json["aircraft"][0]["tail"], "HB-AAA");
  EXPECT_EQ(json["aircraft"][0]["model"], "Wendrel A320");
  const auto& k = json["aircraft"][0]["k"];
  ASSERT_EQ(k.size() % 7, 0u);
  // The sums run on through all pieces of the aircraft. Resetting them at a piece boundary would
  // misread the first keyframe of every later piece.
  std::size_t at = 0;
  long frame = 0, lat = 0, lon = 0;
  bool first = true;
  for (const sim::TrackPiece& piece : run.aircraft[0].pieces) {
    for (std::size_t i = 0; i < piece.points.size(); ++i, at += 7) {
      ASSERT_LT(at, k.size());
      const sim::Keyframe& p = piece.points[i];
      frame += k[at].get<long>();
      lat += k[at + 1].get<long>();
      lon += k[at + 2].get<long>();
      EXPECT_EQ(frame, p.frame);
      // Positions are whole steps of 1e-5 degrees, so rounding may cost half a step. The tolerance
      // of 0.6 steps applies to the running sum, so rounding errors must not add up from one
      // keyframe to the next.
      EXPECT_NEAR(static_cast<double>(lat) * 1e-5, p.latitudeDeg, 0.6e-5);
      EXPECT_NEAR(static_cast<double>(lon) * 1e-5, p.longitudeDeg, 0.6e-5);
      EXPECT_NEAR(k[at + 3].get<double>(), p.altitudeFt, 0.5);
      // Feet per second become whole knots with 6077 ft to the nautical mile: 759.6 ft/s reads
      // back as 450.
      EXPECT_NEAR(k[at + 5].get<double>(), p.speedFtPerSecond * 3600 / 6077, 0.5);
      const int code = k[at + 6].get<int>();
      EXPECT_EQ(code % 8, static_cast<int>(p.phase));
      // The code is the phase plus eight times this value: 0 for a point that continues a piece, 1
      // for the aircraft's first point whatever its start kind, otherwise 1 plus the start kind. A
      // code of 10 is thus phase 2 on a first point. Phases must stay below 8.
      const int begins = i > 0 ? 0 : first ? 1 : 1 + static_cast<int>(piece.start);
      EXPECT_EQ(code / 8, begins) << "keyframe " << at / 7;
      first = false;
    }
  }
  EXPECT_EQ(at, k.size());
}

TEST(ReplayData, PageHoldsTheRunSafelyAndFetchesNothing) {
  // A model title that would end the page's script element if it were not escaped.
  const sim::RunRecord run = picture_test::ApproachRun("HB-<b>", "</script><b>&");
  sim::PictureData data = picture_test::ApproachData();
  sim::ArrangePictures(run, sim::PictureOptions{}, &data);
  const std::string page = sim::ReplayHtml(run, data);
  EXPECT_EQ(page.find("__RUN_DATA__"), std::string::npos);
  EXPECT_EQ(page.find("</script><b>"), std::string::npos);
  EXPECT_EQ(page.find("http://"), std::string::npos);
  EXPECT_EQ(page.find("https://"), std::string::npos);
  const std::size_t start = page.find("<script id=\"run\" type=\"application/json\">");
  ASSERT_NE(start, std::string::npos);
  const std::size_t from = page.find('>', start) + 1;
  // The JSON ends at the first closing script tag after the opening one, so an unescaped title
  // would cut it short and the parse would throw.
  const auto json = nlohmann::json::parse(page.substr(from, page.find("</script>", from) - from));
  EXPECT_EQ(json["aircraft"][0]["model"], "</script><b>&");
}

// Nothing in the data can end the data's script element or open a comment in it (after "<!--" a
// "<script" makes the browser read on past the element's end), and what is not text is replaced.
TEST(ReplayData, NoTitleEndsTheDataOrOpensAComment) {
  const std::string model = "<!--<script>\x1B[2J\xC3";
  const sim::RunRecord run = picture_test::ApproachRun("A\xC3\x9C\xC3\x9C\xC3\x9C\xC3", model);
  sim::PictureData data = picture_test::ApproachData();
  sim::ArrangePictures(run, sim::PictureOptions{}, &data);
  const std::string json = sim::ReplayRunJson(run, data);
  EXPECT_EQ(json.find('<'), std::string::npos) << "a '<' in the page's data";
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["aircraft"][0]["model"], "<!--<script>\\x1B[2J\xEF\xBF\xBD");
  EXPECT_EQ(parsed["aircraft"][0]["tail"], "A\xC3\x9C\xC3\x9C\xC3\x9C\xEF\xBF\xBD");
}

TEST(ReplayData, TheDataSetsAirportsAndTaxiPathsAreRead) {
  const std::string root = ScratchDir("picture") + "/root";
  std::ofstream(root + ".txt")
      << "airport LSZH 47.4647 8.5492 432\n"
         "airport LSGG 46.2381 6.1090 430\n"
         "aircraft 1 450 \"Wendrel A320\"\n"
         "plan 1 1 HB-AAA 24h\n  leg 06:00 07:00 LSGG 240 101\n  leg 08:00 09:00 LSZH 240 102\n"
         "path LSZH A 102 47.4800 8.5380\n  node 0 47.4700 8.5500\n  node 1 47.4650 8.5520\n";
  std::vector<schedule::Error> errors;
  ASSERT_TRUE(schedule::CompileScheduleFile(root + ".txt", root, &errors));
  const sim::PictureData data = sim::ReadPictureData(root);
  ASSERT_EQ(data.airports.size(), 2u);
  const sim::MapAirport* zurich = sim::FindMapAirport(data.airports, "lszh");
  ASSERT_NE(zurich, nullptr);
  EXPECT_NEAR(zurich->latitudeDeg, 47.4647, 1e-3);
  EXPECT_NEAR(zurich->longitudeDeg, 8.5492, 1e-3);
  // Metres become feet, less 15, with the fraction dropped: 432 m is 1417.32 ft, which gives 1402.
  EXPECT_EQ(zurich->elevationFt, std::trunc(432 * 3.280839895 - 15));
  ASSERT_EQ(data.paths.size(), 1u);
  EXPECT_EQ(data.paths[0].icao, "LSZH");
  // The position on the path line counts as a point besides the two nodes, and node 1 comes last.
  ASSERT_EQ(data.paths[0].points.size(), 3u);
  EXPECT_NEAR(data.paths[0].points[2].first, 47.4650, 1e-3);
  EXPECT_NEAR(data.paths[0].points[2].second, 8.5520, 1e-3);
  // A folder without data files gives an empty picture, not a failure.
  EXPECT_TRUE(sim::ReadPictureData(ScratchDir("picture_empty")).airports.empty());
}

}  // namespace
