#include "sim/picture/label_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using sim::Box;
using sim::LabelLayout;
using sim::LabelRequest;

TEST(LabelLayout, SegmentCrossesBox) {
  const Box box{10, 10, 20, 20};
  struct Case {
    double x0, y0, x1, y1;
    bool crosses;
  };
  const Case cases[] = {
      {0, 15, 30, 15, true},   // straight through
      {0, 0, 30, 30, true},    // through the corners
      {12, 12, 18, 18, true},  // wholly inside
      {0, 15, 12, 15, true},   // ends inside
      {0, 5, 30, 5, false},    // above, parallel
      {0, 0, 5, 30, false},    // to the left
      {0, 25, 25, 0, true},    // a diagonal that cuts the corner at (10, 15)-(15, 10)
      {0, 15, 15, 0, false},   // a diagonal that passes outside the corner (10, 10)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::SegmentCrossesBox(c.x0, c.y0, c.x1, c.y1, box), c.crosses)
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST(LabelLayout, ALabelWithRoomStaysBesideItsPoint) {
  LabelLayout layout(Box{0, 0, 400, 300});
  auto label = layout.Place(LabelRequest{"HB-JMDT", 200, 150, 10, 3, true});
  ASSERT_TRUE(label.has_value());
  EXPECT_FALSE(label->led);
  EXPECT_GT(label->box.x0, 200.0);  // to the right first
  EXPECT_LT(label->box.x0, 210.0);
  EXPECT_LT(label->box.y0, 150.0);
  EXPECT_GT(label->box.y1, 150.0);
  // A point at the right edge gets its label on the left: nothing leaves the area.
  auto edge = layout.Place(LabelRequest{"HB-JMDT", 398, 20, 10, 3, true});
  ASSERT_TRUE(edge.has_value());
  EXPECT_LT(edge->box.x1, 398.0);
  EXPECT_TRUE(edge->box.Inside(Box{0, 0, 400, 300}));
}

TEST(LabelLayout, BlockedRegionsStayFree) {
  LabelLayout layout(Box{0, 0, 400, 300});
  const Box legend{190, 100, 400, 200};
  layout.Block(legend);
  auto label = layout.Place(LabelRequest{"LSZH", 184, 150, 12, 4, true});
  ASSERT_TRUE(label.has_value());
  EXPECT_FALSE(label->box.Intersects(legend));
}

// Crowds as they come at a hub: forty aircraft on one point, lines of aircraft, a scatter.
TEST(LabelLayout, NoTwoLabelsOverlapAtAnyDensity) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> x(0, 500), y(0, 400);
  const Box area{0, 0, 500, 400};
  for (int density : {10, 60, 300}) {
    LabelLayout layout(area);
    std::vector<sim::PlacedLabel> placed;
    std::vector<LabelRequest> requests;
    for (int i = 0; i < 40; ++i)
      requests.push_back(LabelRequest{"HB-J" + std::to_string(100 + i), 250, 200, 10, 3, true});
    for (int i = 0; i < density; ++i) {
      requests.push_back(LabelRequest{"F-G" + std::to_string(i), x(random), y(random), 10, 3, true});
      requests.push_back(LabelRequest{"D-" + std::to_string(i), 20 + i % 50 * 9.0, 380, 11, 4, i % 2 == 0});
    }
    int led = 0;
    for (const LabelRequest& r : requests) {
      if (auto label = layout.Place(r)) {
        placed.push_back(*label);
        led += label->led ? 1 : 0;
      }
    }
    EXPECT_GT(led, 0) << density;
    EXPECT_LT(placed.size(), requests.size()) << "some labels at the crowded point must be left out";
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(placed[i].box.Inside(area));
      for (std::size_t j = 0; j < placed.size(); ++j) {
        if (i == j) continue;
        EXPECT_FALSE(placed[i].box.Intersects(placed[j].box)) << density << ": " << i << " and " << j;
        if (placed[j].led) {
          EXPECT_FALSE(sim::SegmentCrossesBox(placed[j].leaderX0, placed[j].leaderY0, placed[j].leaderX1,
                                              placed[j].leaderY1, placed[i].box))
              << density << ": the line of " << j << " crosses the label " << i;
        }
      }
    }
  }
}

}  // namespace
