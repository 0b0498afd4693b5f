// A taxi node's heading beyond a turn either way is reduced before the ground
// sequences use it: every host call is then exactly that of the path whose
// headings were written reduced, and every heading the host is sent lies
// within a turn. A heading within a turn keeps its bits (2 pi stays 2 pi).
#include <cmath>

#include "ground_fixture.h"
#include "motion/angles.h"
#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"
#include "motion/traffic_slot.h"

using namespace wt;

namespace ground_test {
namespace {

constexpr float kElevation = 250.0f;

// Headings as a file may write them, beyond a turn either way, and the first within a turn.
const double kWritten[] = {angles::kTwoPi, 1e308, -7.25, 4.0e9, -angles::kTwoPi - 1e-9};

std::vector<NodeValues> NodesWith(bool reduced) {
  std::vector<NodeValues> nodes;
  const double lengths[] = {900.0, 400.0, 250.0, 120.0, 300.0};
  for (std::size_t i = 0; i < std::size(kWritten); ++i) {
    const double heading = reduced ? std::fmod(kWritten[i], angles::kTwoPi) : kWritten[i];
    nodes.push_back({static_cast<uint16_t>(i == 3 ? 22 : 0), i == 0 ? kWritten[0] : heading, lengths[i],
                     kRefLat + 3.0 * static_cast<double>(i + 1), kRefLon + 4.0 * static_cast<double>(i + 1)});
  }
  return nodes;
}

class HeadingReductionTest : public SimFixture {
 protected:
  // The calls of an arrival (kind 1) or departure (kind 2) started at `clock`
  // and stepped for a few minutes, from the mark on.
  std::vector<Json> Run(bool reduced, int kind, uint32_t clock) {
    paths_.Clear();
    paths_.Add("LSZH", kind == 1 ? 'A' : 'D', 5, kRefLat, kRefLon, NodesWith(reduced));
    const GeoPosition current{170000.0, 30000.0, 9000.0};
    ObjectRef object = NewObject(current);
    GroundSequence record{};
    record.sequenceKind = kind == 1 ? SequenceKind::kArrival : SequenceKind::kDeparture;
    record.flightNumber = 5;
    record.startElapsed = clock;
    TrafficSlot slot;
    const size_t mark = Mark();
    bool running = kind == 1
                       ? StartArrival(record, object, host_, paths_.Set(), "LSZH", current, kElevation)
                       : StartDeparture(record, object, host_, paths_.Set(), "LSZH", current, kElevation);
    slot.arrivalRunning = kind == 1 && running ? 1 : 0;
    slot.departureRunning = kind == 2 && running ? 1 : 0;
    for (uint32_t s = clock; s < clock + 400 && (slot.arrivalRunning || slot.departureRunning); ++s) {
      record.elapsed = s;
      if (kind == 1) {
        StepArrival(record, slot, object, host_, s);
      } else {
        StepDeparture(record, slot, object, host_, s);
      }
      NextFrame(static_cast<int>(s));
    }
    std::vector<Json> calls;
    std::vector<Json> all = Trace();
    for (size_t i = mark; i < all.size(); ++i) {
      if (!all[i].contains("call")) continue;
      all[i].erase("frame");
      all[i].erase("clock");
      all[i].erase("object");
      calls.push_back(all[i]);
    }
    return calls;
  }

  PathList paths_;
};

TEST_F(HeadingReductionTest, HeadingsBeyondATurnGiveTheCallsOfTheirReducedValues) {
  const struct {
    int kind;
    uint32_t clock;
  } starts[] = {{1, 100}, {1, 200}, {1, 300}, {1, 450}, {1, 500}, {2, 0}, {2, 70}, {2, 400}};
  for (const auto& start : starts) {
    SCOPED_TRACE(std::to_string(start.kind) + " at " + std::to_string(start.clock));
    const std::vector<Json> written = Run(false, start.kind, start.clock);
    const std::vector<Json> reduced = Run(true, start.kind, start.clock);
    ASSERT_GT(written.size(), 3u);
    EXPECT_EQ(written, reduced);
    for (const Json& call : written) {
      if (call["call"] != "HostSetOrientation") continue;
      EXPECT_LE(std::fabs(call["orientation"][1].get<double>()), angles::kTwoPi + angles::kPi);
    }
  }
}

TEST(WithinOneTurn, KeepsAnglesWithinATurnAndReducesOthersExactly) {
  const double kept[] = {0.0, -0.0, 1.0, angles::kTwoPi, -angles::kTwoPi, 3.5};
  for (double a : kept) {
    const double r = angles::WithinOneTurn(a);
    EXPECT_EQ(std::signbit(r), std::signbit(a));
    EXPECT_EQ(r, a);
  }
  EXPECT_EQ(angles::WithinOneTurn(angles::kTwoPi + 1.0), std::fmod(angles::kTwoPi + 1.0, angles::kTwoPi));
  EXPECT_LT(std::fabs(angles::WithinOneTurn(1e308)), angles::kTwoPi);
  EXPECT_LT(angles::WithinOneTurn(-1e300), 0.0);
}

}  // namespace
}  // namespace ground_test
