// The SVG map of a simulated day at the example hub (the run this suite's fixture makes), read
// back as a document.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "picture_fixtures.h"

namespace {

TEST(HubDayMap, NoTwoLabelsOverlap) {
  std::ifstream in(WT_HUB_DAY ".svg", std::ios::binary);
  ASSERT_TRUE(in) << WT_HUB_DAY ".svg is missing: the day-long run before this test failed";
  std::stringstream text;
  text << in.rdbuf();
  const auto svg = picture_test::ParseXml(text.str());
  const auto labels = picture_test::TextBoxes(svg, "label");
  EXPECT_GT(labels.size(), 50u);
  EXPECT_EQ(picture_test::Overlaps(labels), "");
  EXPECT_EQ(picture_test::Overlaps(picture_test::TextBoxes(svg, "tick")), "");
}

}  // namespace
