// Generated stands laid out with the stands and the taxi network kept by
// squares give what looking at every stand and every vertex gives: the same
// places, names and joins to the network, on random grounds, crowded ones
// among them where most places are passed over; and the nearest vertex by
// squares is the nearest of all, ties and far places included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "import/ground_fixture.h"
#include "tools/import/airport_ground.h"
#include "tools/import/ground_graph.h"

namespace {

using namespace fgimport;

// ---- The plain way: every runway, every stand, every vertex ----

LocalPoint SlotPosition(const AirportGround& g, int slot) {
  const double spacing = 250.0;
  const int perRow = std::max(1, static_cast<int>(std::max(g.runway.lengthFeet * 0.8, spacing) / spacing));
  const int row = slot / perRow, column = slot % perRow;
  return g.runway.Along(g.runway.lengthFeet * 0.1 + spacing * (column + 0.5)) +
         HeadingVector(g.runway.headingRad + kPi / 2) * (g.generatedSide * (1100.0 + 250.0 * row));
}

bool PlainClear(const AirportGround& g, LocalPoint p) {
  for (const RunwayUse& r : g.allRunways) {
    const double along = r.AlongOf(p);
    if (along > -1000 && along < r.lengthFeet + 1000 && std::fabs(r.RightOf(p)) < r.widthFeet / 2 + 500)
      return false;
  }
  return std::none_of(g.stands.begin(), g.stands.end(),
                      [&](const Stand& s) { return Distance(s.position, p) < 200; });
}

int PlainAddGenerated(AirportGround* g, double radiusMetres) {
  LocalPoint position;
  for (int tries = 0;; ++tries) {
    position = SlotPosition(*g, g->nextGeneratedSlot++);
    if (PlainClear(*g, position) || tries > 100000) break;
  }
  Stand stand;
  stand.name = "remote " + std::to_string(g->stands.size() - static_cast<std::size_t>(g->realStands) + 1);
  stand.position = position;
  stand.headingRad = std::fmod(g->runway.headingRad - g->generatedSide * kPi / 2 + 4 * kPi, 2 * kPi);
  stand.radiusMetres = std::max(radiusMetres, 40.0);
  stand.type = "gate";
  stand.generated = true;
  if (!g->graph.Empty()) {
    const int near = g->graph.NearestOfAll(
        position, [&](int v) { return !g->vertexOnRunway[static_cast<std::size_t>(v)]; });
    if (near >= 0) {
      stand.vertex = g->graph.AddVertex(position);
      g->vertexOnRunway.push_back(false);
      g->graph.Connect(stand.vertex, near, false);
    }
  }
  g->stands.push_back(stand);
  return static_cast<int>(g->stands.size()) - 1;
}

// ---- Random grounds ----

double Uniform(std::mt19937& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

// Real stands and taxiway vertices where the remote rows go: scattered over
// the first rows, or right beside the places (a hair inside or outside
// 200 ft, on the edges of the squares), some rows full; now and then a
// runway across the rows.
void Crowd(std::mt19937& random, AirportGround* g) {
  const int count = std::uniform_int_distribution<int>(0, 300)(random);
  const int slots = std::uniform_int_distribution<int>(1, 400)(random);
  for (int i = 0; i < count; ++i) {
    Stand stand;
    stand.name = "R" + std::to_string(i);
    const LocalPoint slot = SlotPosition(*g, std::uniform_int_distribution<int>(0, slots)(random));
    switch (random() % 4) {
      case 0: {
        stand.position = {slot.x + Uniform(random, -600, 600), slot.y + Uniform(random, -600, 600)};
        break;
      }
      case 1: {
        const double heading = Uniform(random, 0, 2 * kPi);
        const double apart = 200 + (random() % 2 ? 1e-9 : -1e-9) * 200;
        stand.position = slot + HeadingVector(heading) * apart;
        break;
      }
      case 2:
        // On a corner of the squares near the place.
        stand.position = {std::round(slot.x / 256) * 256, std::round(slot.y / 256) * 256};
        break;
      default:
        stand.position = slot;
        break;
    }
    g->stands.push_back(stand);
    if (!g->graph.Empty() && random() % 2) {
      g->graph.AddVertex(stand.position);
      g->vertexOnRunway.push_back(random() % 4 == 0);
    }
  }
  g->realStands = static_cast<int>(g->stands.size());
  if (random() % 3 == 0) {
    RunwayUse across;
    across.start =
        SlotPosition(*g, 0) + LocalPoint{Uniform(random, -3000, 3000), Uniform(random, -3000, 3000)};
    across.headingRad = Uniform(random, 0, 2 * kPi);
    across.lengthFeet = Uniform(random, 1000, 20000);
    across.end = across.Along(across.lengthFeet);
    across.widthFeet = Uniform(random, 60, 300);
    g->allRunways.push_back(across);
  }
}

void ExpectSameGround(const AirportGround& plain, const AirportGround& ground, int round) {
  ASSERT_EQ(ground.stands.size(), plain.stands.size()) << "round " << round;
  EXPECT_EQ(ground.nextGeneratedSlot, plain.nextGeneratedSlot) << "round " << round;
  for (std::size_t s = 0; s < ground.stands.size(); ++s) {
    const Stand& a = ground.stands[s];
    const Stand& b = plain.stands[s];
    ASSERT_EQ(a.name, b.name) << "round " << round << " stand " << s;
    ASSERT_EQ(a.position.x, b.position.x) << "round " << round << " stand " << s;
    ASSERT_EQ(a.position.y, b.position.y) << "round " << round << " stand " << s;
    ASSERT_EQ(a.headingRad, b.headingRad) << "round " << round << " stand " << s;
    ASSERT_EQ(a.radiusMetres, b.radiusMetres) << "round " << round << " stand " << s;
    ASSERT_EQ(a.vertex, b.vertex) << "round " << round << " stand " << s;
  }
  ASSERT_EQ(ground.graph.Size(), plain.graph.Size()) << "round " << round;
  for (int v = 0; v < ground.graph.Size(); ++v) {
    const auto& a = ground.graph.EdgesOf(v);
    const auto& b = plain.graph.EdgesOf(v);
    ASSERT_EQ(a.size(), b.size()) << "round " << round << " vertex " << v;
    for (std::size_t e = 0; e < a.size(); ++e)
      ASSERT_EQ(a[e].to, b[e].to) << "round " << round << " vertex " << v;
  }
}

TEST(GeneratedStands, LaidOutByTheirSquaresAsByLookingAtEveryStand) {
  import_fixtures::FixtureAirports airports;
  const AirportGround hub = airports.Ground(import_fixtures::kHub);          // with its ground network
  const AirportGround spoke = airports.Ground(import_fixtures::kRampSpoke);  // no network
  int passedOver = 0;
  for (int round = 0; round < 120; ++round) {
    std::mt19937 random(static_cast<unsigned>(round));
    AirportGround start = round % 2 ? hub : spoke;
    Crowd(random, &start);
    AirportGround plain = start, ground = start;
    GeneratedStands remotes(&ground);
    const int count = std::uniform_int_distribution<int>(1, 300)(random);
    for (int i = 0; i < count; ++i) {
      const double radius = random() % 5 == 0 ? 0 : Uniform(random, 10, 60);
      ASSERT_EQ(remotes.Add(radius), PlainAddGenerated(&plain, radius)) << "round " << round;
    }
    ExpectSameGround(plain, ground, round);
    if (HasFatalFailure()) return;
    passedOver += ground.nextGeneratedSlot - count;
  }
  // Crowded enough that many places were passed over.
  EXPECT_GT(passedOver, 2000);
}

TEST(GeneratedStands, OneAtATimeAsManyInARow) {
  // AddGeneratedStand (one stand, looking at all) and GeneratedStands (many)
  // continue each other: the same places in any mix.
  import_fixtures::FixtureAirports airports;
  std::mt19937 random(99);
  AirportGround start = airports.Ground(import_fixtures::kHub);
  Crowd(random, &start);
  AirportGround plain = start, ground = start;
  for (int i = 0; i < 60; ++i) {
    if (i % 20 < 10) {
      GeneratedStands remotes(&ground);
      remotes.Add(18);
      remotes.Add(18);
    } else {
      ground.AddGeneratedStand(18);
      ground.AddGeneratedStand(18);
    }
    PlainAddGenerated(&plain, 18);
    PlainAddGenerated(&plain, 18);
  }
  ExpectSameGround(plain, ground, 0);
}

// ---- The nearest vertex ----

TEST(GroundGraphNearest, BySquaresAsOfAllVertices) {
  for (int round = 0; round < 200; ++round) {
    std::mt19937 random(static_cast<unsigned>(7000 + round));
    GroundGraph graph;
    std::vector<bool> taken;
    // Clusters of vertices (a network, rows of remote stands) or a few far
    // apart; some on the squares' edges and some twice, so that ties occur.
    const int clusters = std::uniform_int_distribution<int>(1, 4)(random);
    const int count = std::uniform_int_distribution<int>(0, 400)(random);
    std::vector<LocalPoint> centres;
    for (int c = 0; c < clusters; ++c)
      centres.push_back({Uniform(random, -50000, 50000), Uniform(random, -50000, 50000)});
    const double spread = std::vector<double>{50, 500, 5000, 100000}[random() % 4];
    for (int i = 0; i < count; ++i) {
      LocalPoint p = centres[random() % centres.size()];
      switch (random() % 5) {
        case 0:
          p = {std::round(p.x / 256 + Uniform(random, -3, 3)) * 256,
               std::round(p.y / 256 + Uniform(random, -3, 3)) * 256};
          break;
        case 1:
          if (graph.Size() > 0)
            p = graph.Point(std::uniform_int_distribution<int>(0, graph.Size() - 1)(random));
          break;
        default:
          p = {p.x + Uniform(random, -spread, spread), p.y + Uniform(random, -spread, spread)};
          break;
      }
      graph.AddVertex(p);
      taken.push_back(random() % 3 != 0);
    }
    // Now and then a vertex no square holds: every look sees every vertex.
    if (round % 25 == 3) {
      graph.AddVertex({std::numeric_limits<double>::quiet_NaN(), 0});
      taken.push_back(true);
    }
    const bool rejectMost = random() % 4 == 0;
    auto accept = [&](int v) { return taken[static_cast<std::size_t>(v)] && (!rejectMost || v % 7 == 0); };
    for (int q = 0; q < 60; ++q) {
      LocalPoint p = centres[random() % centres.size()];
      switch (q % 4) {
        case 0:  // among the vertices
          p = {p.x + Uniform(random, -spread, spread), p.y + Uniform(random, -spread, spread)};
          break;
        case 1:  // on a vertex
          if (graph.Size() > 0)
            p = graph.Point(std::uniform_int_distribution<int>(0, graph.Size() - 1)(random));
          break;
        case 2:  // far from them all
          p = {p.x + Uniform(random, -1e7, 1e7), p.y + Uniform(random, -1e7, 1e7)};
          break;
        default:  // halfway between two squares' edges
          p = {std::round(p.x / 256) * 256 + 128, std::round(p.y / 256) * 256};
          break;
      }
      ASSERT_EQ(graph.Nearest(p, accept), graph.NearestOfAll(p, accept))
          << "round " << round << " query " << q << " at " << p.x << ", " << p.y;
    }
  }
}

}  // namespace
