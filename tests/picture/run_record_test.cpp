// The record of a run keeps only the moments at which motion changed; these
// tests check that a straight line between two kept moments is where the
// aircraft really was, and that jumps, rebuilds and absences are told apart.

#include "sim/picture/run_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "picture_fixtures.h"
#include "sim/host/sphere.h"

namespace {

using picture_test::FakeTraffic;
using picture_test::kAirports;

// Where the record puts an aircraft at a frame: on the line between the kept points around it.
bool Interpolated(const sim::AircraftTrack& track, int frame, double* lat, double* lon, double* alt) {
  for (const sim::TrackPiece& piece : track.pieces) {
    const auto& p = piece.points;
    if (frame < p.front().frame || frame > p.back().frame) continue;
    for (std::size_t i = 0; i + 1 < p.size() || i == 0; ++i) {
      const sim::Keyframe& a = p[i];
      const sim::Keyframe& b = i + 1 < p.size() ? p[i + 1] : p[i];
      if (frame < a.frame || frame > b.frame) continue;
      const double u = b.frame == a.frame ? 0 : double(frame - a.frame) / (b.frame - a.frame);
      *lat = a.latitudeDeg + (b.latitudeDeg - a.latitudeDeg) * u;
      *lon = a.longitudeDeg + (b.longitudeDeg - a.longitudeDeg) * u;
      *alt = a.altitudeFt + (b.altitudeFt - a.altitudeFt) * u;
      return true;
    }
  }
  return false;
}

// A run of every kind of motion: a long cruise with a turn, a climb, a stop, taxiing and a re-placement.
TEST(RunRecord, KeptPointsReproduceEverySampleAndStaySmall) {
  sim::RunRecorder recorder(kAirports, 1.0);
  FakeTraffic traffic(recorder, 6 * 3600, 1.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  const int a = traffic.Add("HB-AAA", 46.5, 7.0, 30000, 60, 450);
  std::vector<std::vector<double>> truth;  // lat, lon, alt per frame
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      traffic.Frame();
      const GeoPosition& p = traffic[a].position;
      truth.push_back({p.latitude / 3600, p.longitude / 3600, p.altitude});
    }
  };
  run(2 * 3600);  // two hours on one heading: about 900 nm
  traffic[a].orientation.heading = 200 * sim::kPi / 180;
  traffic[a].orientation.pitch = 0.05;  // descending
  run(300);
  traffic[a].orientation.pitch = 0;
  traffic[a].speed = 0;
  run(600);  // standing
  traffic[a].speed = 20;
  run(120);
  const sim::RunRecord record = recorder.Finish();
  ASSERT_EQ(record.aircraft.size(), 1u);
  const sim::AircraftTrack& track = record.aircraft[0];
  ASSERT_EQ(track.pieces.size(), 1u);
  std::size_t kept = track.pieces[0].points.size();
  // A point per change and one every five minutes of flight, not one per frame.
  EXPECT_LE(kept, 2u * 3600 / 300 + 10) << kept;
  double worstFt = 0;
  for (int frame = 0; frame < static_cast<int>(truth.size()); ++frame) {
    double lat, lon, alt;
    ASSERT_TRUE(Interpolated(track, frame, &lat, &lon, &alt)) << frame;
    const std::vector<double>& expected = truth[static_cast<std::size_t>(frame)];
    const double dLat = (lat - expected[0]) * 60 * 6077;
    const double dLon = (lon - expected[1]) * 60 * 6077 * std::cos(lat * sim::kPi / 180);
    worstFt = std::max(worstFt, std::hypot(dLat, dLon));
    EXPECT_NEAR(alt, expected[2], 1.0) << frame;
  }
  // Within the curve of five minutes of flight: a few hundred feet over a run of 900 nm.
  EXPECT_LT(worstFt, 600.0);
  EXPECT_EQ(record.frames, static_cast<int>(truth.size()));
  EXPECT_EQ(record.firstClock, 6 * 3600);
}

TEST(RunRecord, JumpsRebuildsAndAbsencesStartPiecesOfTheirOwnKind) {
  sim::RunRecorder recorder(kAirports, 1.0);
  FakeTraffic traffic(recorder, 12 * 3600, 1.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  int a = traffic.Add("HB-AAA", 47.0, 8.0, 20000, 45, 400);
  int b = traffic.Add("HB-BBB", 47.2, 8.2, 10000, 90, 300);
  traffic.Frames(100);
  // The plug-in puts HB-AAA on its approach: miles away and 12,000 ft lower.
  traffic.Place(a, 47.4433, 8.4945, 8402);
  traffic[a].orientation.pitch = 0.098;
  traffic.Frames(50);
  // A rebuild: both objects destroyed and made again in one frame, HB-AAA where the host would have
  // carried it, HB-BBB 2 nm off.
  const picture_test::Mover keepA = traffic[a], keepB = traffic[b];
  traffic.Remove(a);
  traffic.Remove(b);
  a = traffic.Add("HB-AAA", 0, 0, 0, 0, 0);
  traffic[a] = keepA;
  b = traffic.Add("HB-BBB", 0, 0, 0, 0, 0);
  traffic[b] = keepB;
  traffic[b].position.latitude += 2 * 60;
  traffic.Frames(50);
  // HB-BBB leaves the cells and comes back later.
  traffic.Remove(b);
  traffic.Frames(100);
  b = traffic.Add("HB-BBB", 47.3, 8.3, 10000, 90, 300);
  traffic.Frames(10);
  const sim::RunRecord record = recorder.Finish();
  ASSERT_EQ(record.aircraft.size(), 2u);
  const sim::AircraftTrack& first = record.aircraft[0];
  const sim::AircraftTrack& second = record.aircraft[1];
  ASSERT_EQ(first.tail, "HB-AAA");
  ASSERT_EQ(second.tail, "HB-BBB");
  ASSERT_EQ(first.pieces.size(), 2u) << "the rebuild that left HB-AAA in place is no jump";
  EXPECT_EQ(first.pieces[1].start, sim::PieceStart::kReplaced);
  EXPECT_EQ(first.pieces[0].points.back().frame + 1, first.pieces[1].points.front().frame);
  EXPECT_EQ(first.pieces[1].points.front().phase, sim::Phase::kApproach);
  EXPECT_TRUE(first.arrives);
  EXPECT_FALSE(second.arrives);
  ASSERT_EQ(second.pieces.size(), 3u);
  EXPECT_EQ(second.pieces[0].start, sim::PieceStart::kAppeared);
  EXPECT_EQ(second.pieces[1].start, sim::PieceStart::kRebuilt);
  EXPECT_EQ(second.pieces[2].start, sim::PieceStart::kAppeared);
  EXPECT_TRUE(second.aliveAtEnd);
  // The frames on which objects were made or destroyed: the first, the rebuild, the leaving, the return.
  EXPECT_EQ(record.rebuildFrames, (std::vector<int>{0, 150, 200, 300}));
}

TEST(RunRecord, TwoAircraftUnderOneTailNumberKeepTracksOfTheirOwn) {
  sim::RunRecorder recorder(kAirports, 2.0);
  FakeTraffic traffic(recorder, 0, 2.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  int north = traffic.Add("HB-DUP", 47.8, 8.0, 20000, 90, 400);
  int south = traffic.Add("HB-DUP", 47.0, 8.0, 20000, 90, 400);
  traffic.Frames(20);
  // A rebuild makes them again, the southern one first.
  const picture_test::Mover n = traffic[north], s = traffic[south];
  traffic.Remove(north);
  traffic.Remove(south);
  south = traffic.Add("HB-DUP", 0, 0, 0, 0, 0);
  north = traffic.Add("HB-DUP", 0, 0, 0, 0, 0);
  traffic[south] = s;
  traffic[north] = n;
  traffic.Frames(20);
  const sim::RunRecord record = recorder.Finish();
  ASSERT_EQ(record.aircraft.size(), 2u);
  for (const sim::AircraftTrack& track : record.aircraft) {
    EXPECT_EQ(track.pieces.size(), 1u) << "each goes on where it was";
    const double lat0 = track.pieces.front().points.front().latitudeDeg;
    for (const sim::TrackPiece& piece : track.pieces) {
      for (const sim::Keyframe& k : piece.points) EXPECT_NEAR(k.latitudeDeg, lat0, 0.05);
    }
  }
}

}  // namespace
