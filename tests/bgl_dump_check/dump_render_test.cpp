#include "tools/bgl/dump_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// value with `decimals` digits after the point, as C's printf writes it.
std::string Fixed(double value, int decimals) {
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.pop_back();
  return text;
}

// The text dump of lists as the taxi path file's dump writes it.
std::string TaxiDump(const TrafficLists& lists, const bgl_cli::FileLoad& load) {
  std::ostringstream out;
  bgl_cli::WriteTextDump(out, load, lists);
  return out.str();
}

TEST(DumpText, LinesOfAnyLengthAreWrittenWhole) {
  // A reference point far off the sphere prints hundreds of digits: the
  // line keeps them all and its end.
  TrafficLists lists;
  const TaxiNode node{30, 7, 1e300, 2.5, -1e300, 4.0};
  lists.taxiPaths.push_back(TaxiPath{{'K', 'S', 'E', 'A'}, 12, 'D', 1e300, -2.0, &node, 1, 1});
  bgl_cli::FileLoad load;
  load.kind = bgl_cli::DataFileKind::kTaxi;
  const std::string text = TaxiDump(lists, load);
  const std::string far = Fixed(1e300, 3);
  EXPECT_NE(text.find("  [0] \"KSEA\" path code \"D\", flight 12, reference point " + far +
                      " -2.000 arc-s, 1 nodes\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("      node 0: kind 30, extra 7, heading " + Fixed(1e300, 6) +
                      " rad, length 2.500 ft, to " + Fixed(-1e300, 3) + " 4.000 arc-s\n"),
            std::string::npos)
      << text;
}

TEST(DumpText, ASectionHeaderAtZeroIsWrittenAsZero) {
  TrafficLists lists;
  bgl_cli::FileLoad load;
  load.report.indexRead = true;
  load.report.index.airports.headerPosition = 0;
  load.report.index.aircraft.headerPosition = 0x40;
  const std::string text = TaxiDump(lists, load);
  EXPECT_NE(text.find("  airports        count 0, record size 0, section id 0, header at 0 (0)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  aircraft        count 0, record size 0, section id 0, header at 64 (0x40)\n"),
            std::string::npos)
      << text;
}

}  // namespace
