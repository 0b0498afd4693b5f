// Positioning legs: flown unseen to close a circuit or break a stay. The
// compiler accepts their arrival at the next departure's time, writes no
// window of their cruise, lets the window before them last until the last of
// a chain has its own, which opens one packed step before its arrival, and
// writes the spare bit of their legs.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/schedule_time.h"
#include "tools/bgl/compile_build.h"
#include "tools/bgl/schedule_cells.h"
#include "tools/bgl/schedule_checks.h"
#include "tools/bgl/schedule_text.h"

using namespace wt;

namespace {

const char* const kAirports =
    "airport LSZH 47.4647 8.5492 432\n"
    "airport LSGG 46.2381 6.1090 430\n"
    "airport LFSB 47.5896 7.5299 270\n"
    "aircraft 1 300 \"Test Jet\"\n";

// A day that ends away from home, closed by a chain of two positioning legs
// that lands as the first leg departs.
const char* const kClosed =
    "plan 1 1 HB-AAA 24h\n"
    "  leg 06:00 06:40 LSGG FL200 1\n"                  // LSZH to LSGG
    "  leg 20:00 20:30 LFSB FL200 2\n"                  // LSGG to LFSB
    "  leg 05:58 05:58:30 LSGG FL400 0 positioning\n"   // LFSB to LSGG, unseen
    "  leg 05:59:30 06:00 LSZH FL400 3 positioning\n";  // LSGG to LSZH, as leg 1 departs

schedule::Schedule Parse(const std::string& text, std::vector<schedule::Error>* errors) {
  schedule::Schedule s;
  std::istringstream in(text);
  schedule::ParseSchedule(in, "test.txt", &s, errors);
  if (errors->empty()) schedule::ValidateSchedule(s, errors);
  return s;
}

TEST(PositioningLeg, ReadAndAcceptedArrivingAtTheNextDeparture) {
  std::vector<schedule::Error> errors;
  const schedule::Schedule s = Parse(std::string(kAirports) + kClosed, &errors);
  ASSERT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  ASSERT_EQ(s.plans[0].legs.size(), 4u);
  EXPECT_FALSE(s.plans[0].legs[1].positioning);
  EXPECT_TRUE(s.plans[0].legs[2].positioning);
  EXPECT_TRUE(s.plans[0].legs[3].positioning);
  // A real leg may not arrive at the next departure's time, nor may a plan be all positioning.
  std::string real = std::string(kAirports) + kClosed;
  real.replace(real.rfind(" positioning"), 12, "");
  Parse(real, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].reason.find("equals the first departure"), std::string::npos) << errors[0].reason;
  errors.clear();
  Parse(std::string(kAirports) +
            "plan 1 1 HB-AAA 24h\n  leg 06:00 07:00 LSGG FL200 1 positioning\n"
            "  leg 08:00 09:00 LSZH FL200 2 positioning\n",
        &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].reason.find("not a positioning leg"), std::string::npos);
}

// With a window grid too: the hand-over leg lasts 30 s, between two marks,
// and its window still opens a packed step before its arrival.
class PositioningOnAGrid : public testing::TestWithParam<uint32_t> {};

TEST_P(PositioningOnAGrid, NoWindowShowsItsFlightAndTheLastOneHoldsTheDeparture) {
  std::vector<schedule::Error> errors;
  const schedule::Schedule s = Parse(std::string(kAirports) + kClosed, &errors);
  ASSERT_TRUE(errors.empty());
  const schedule::PreparedSchedule prepared = schedule::PrepareSchedule(s, 1);
  schedule::PlanCircuit plan = prepared.Circuit(0);
  plan.windowGridSeconds = GetParam();
  std::vector<schedule::CellWindow> windows;
  schedule::PlanWindows(plan, &windows);
  const uint32_t step = 86400 / 8192;
  int lastChainWindows = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const schedule::CellWindow& w = windows[i];
    const uint32_t start = UnpackScheduleTime(w.start), end = UnpackScheduleTime(w.end);
    // The first positioning leg has no window; the last only its arrival window at LSZH.
    EXPECT_NE(w.leg, 2) << start;
    if (w.leg == 3) {
      ++lastChainWindows;
      EXPECT_TRUE(w.arrival);
      EXPECT_TRUE(w.cell == plan.legs[3].destinationCell);
      EXPECT_NEAR(static_cast<double>(start), 6 * 3600.0 - step, step);
      EXPECT_GT(end, 6 * 3600u + 900);  // it holds the first departure and its climb-out
      // The window before it is the stay at LFSB, over the night until this one opens.
      const schedule::CellWindow& before = windows[(i + windows.size() - 1) % windows.size()];
      EXPECT_EQ(before.leg, 1);
      EXPECT_TRUE(before.arrival);
      EXPECT_TRUE(before.cell == plan.legs[1].destinationCell);
      EXPECT_EQ(before.end, w.start);
      EXPECT_GT(UnpackScheduleTime(before.start), 20 * 3600u);
    }
  }
  EXPECT_EQ(lastChainWindows, 1);
}

INSTANTIATE_TEST_SUITE_P(WindowGrid, PositioningOnAGrid, testing::Values(0u, 30u, 60u, 120u),
                         [](const testing::TestParamInfo<uint32_t>& grid) {
                           return "every_" + std::to_string(grid.param) + "_s";
                         });

TEST(PositioningLeg, MarkedInTheFileAndLeftOutOfTheTimingNotes) {
  std::vector<schedule::Error> errors;
  const schedule::Schedule s = Parse(std::string(kAirports) + kClosed, &errors);
  ASSERT_TRUE(errors.empty());
  bgl::BytesSink traffic, taxi;
  schedule::CompileReport report;
  ASSERT_TRUE(schedule::CompileToSinks(s, traffic, taxi, {}, &report));
  for (const schedule::TimingNote& note : report.timing) EXPECT_LT(note.leg, 2u);  // real legs only
  // The legs' packed words, found through the section index (flight plans at
  // index offset 44: record count, then the header position at +16; the
  // header's bytes 4-7 give the first record): bit 25 on the positioning legs only.
  const bgl::Bytes& bytes = traffic.Data();
  auto u32 = [&](std::size_t at) {
    return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 3]} << 24);
  };
  const std::size_t index = 168 + 44;
  std::size_t record = u32(u32(index + 16) + 4);
  ASSERT_EQ(u32(index), 1u);
  const uint32_t legs = (u32(record) - 22) / 12;
  ASSERT_EQ(legs, 4u);
  int marked = 0;
  for (uint32_t k = 0; k < legs; ++k) {
    const uint32_t word = u32(record + 22 + 12 * k + 8);
    EXPECT_EQ((word >> 25) & 1u, k >= 2 ? 1u : 0u) << k;
    marked += static_cast<int>((word >> 25) & 1u);
  }
  EXPECT_EQ(marked, 2);
}

}  // namespace
