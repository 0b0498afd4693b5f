// The SVG map read back as a document: what a reader sees in it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "picture_fixtures.h"
#include "sim/picture/label_layout.h"
#include "sim/picture/pictures.h"
#include "sim/picture/replay_data.h"

namespace {

using picture_test::Element;
using picture_test::FakeTraffic;
using picture_test::kAirports;

// Returns the first text element, in document order, that begins with the given words. Without a
// match the result is empty, so the caller's comparison fails and prints the title it expected.
std::string TitleOf(const std::vector<Element>& svg, const std::string& starting) {
  for (const Element& e : svg) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (e.name == "text" && e.text.rfind(starting, 0) == 0) return e.text;
  }
  return "";
}

// Compares the whole text of an element: a search for "N" is not satisfied by "47°30'N".
bool HasText(const std::vector<Element>& svg, const std::string& text) {
  for (const Element& e : svg) {
    if (e.name == "text" && e.text == text) return true;
  }
  return false;
}

// A busy hub: sixty aircraft standing on a few hundred metres of apron, forty arriving and
// leaving around it, all named; the user at the hub.
sim::RunRecord BusyHubRun() {
  sim::RunRecorder recorder(kAirports, 5.0);
  FakeTraffic traffic(recorder, 8 * 3600, 5.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  // Six rows of latitude by ten columns of longitude, 0.0004 degrees apart (about 44 m and 30 m).
  // The tails run from HB-J100 to HB-J159, and the overlap test counts them by the prefixes HB-J
  // and HB-J1, so a change of names must reach it too.
  for (int i = 0; i < 60; ++i)
    traffic.Add("HB-J" + std::to_string(100 + i), 47.4640 + (i % 6) * 0.0004, 8.5480 + (i / 6) * 0.0004, 1412,
                i * 6, i % 3 == 0 ? 10 : 0);
  for (int i = 0; i < 40; ++i) {
    // Steps of 9 degrees close the circle. The longitude radius is larger because a degree of
    // longitude is shorter at this latitude. For i = 10 the bearing is 90 degrees: the aircraft is
    // due east at longitude 9.1492, at 14000 ft, heading 270 towards the hub.
    const double a = i * 9 * 3.141592653589793 / 180;
    traffic.Add("D-A" + std::to_string(10 + i), 47.4647 + 0.4 * std::cos(a), 8.5492 + 0.6 * std::sin(a),
                9000 + i * 500, i * 9 + 180, 300);
  }
  // The first frame is at the start time, so 120 frames 5 s apart run from 08:00:00 to 08:09:55.
  traffic.Frames(120);
  return recorder.Finish();
}

// Fills the fixture's picture data for one run, with LSZH as the hub. ArrangePictures writes the
// close-up into the data, so it has to run before the data is handed to a picture; an empty
// closeUp leaves the choice of airport to it.
sim::PictureData Arranged(const sim::RunRecord& run, const std::string& closeUp = "") {
  sim::PictureData data = picture_test::ApproachData();
  sim::ArrangePictures(run, sim::PictureOptions{closeUp, "LSZH"}, &data);
  return data;
}

TEST(TrafficMap, NoTwoLabelsOverlapAtABusyHub) {
  const sim::RunRecord run = BusyHubRun();
  const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
  const auto labels = picture_test::TextBoxes(svg, "label");
  EXPECT_EQ(picture_test::Overlaps(labels), "");
  // Every label stays inside the panel it belongs to (no label cut off at an edge).
  std::vector<sim::Box> panels;
  // A clipPath opens an empty box and the next rect fills it. Once x1 is set, later rects are
  // ignored, so this relies on each panel's own rect being the first one after its clipPath.
  for (const Element& e : svg) {
    if (e.name == "clipPath") panels.push_back({});
    if (e.name == "rect" && !panels.empty() && panels.back().x1 == 0) {
      panels.back() = sim::Box{e.Number("x"), e.Number("y"), e.Number("x") + e.Number("width"),
                               e.Number("y") + e.Number("height")};
    }
  }
  // Has to stop the test on failure, because the loop below indexes all three panels.
  ASSERT_EQ(panels.size(), 3u) << "the cells, the close-up and the apron";
  int tails = 0;
  for (const auto& l : labels) {
    const sim::Box box{l.x0, l.y0, l.x1, l.y1};
    // A label has to lie wholly inside one panel; straddling two is not enough. The last condition
    // lets through text that starts below the third panel, where no clip box applies.
    EXPECT_TRUE(box.Inside(panels[0]) || box.Inside(panels[1]) || box.Inside(panels[2]) ||
                l.y0 > panels[2].y1)
        << l.text;
    tails += l.text.rfind("HB-J", 0) == 0 ? 1 : 0;
  }
  // The crowd cannot all be named on the apron; every aircraft can still be read by hovering.
  EXPECT_GT(tails, 5);
  EXPECT_LT(tails, 120);
  int titled = 0;
  // All sixty hub tails begin with HB-J1. The check is "at least" because an aircraft may carry a
  // title on more than one panel.
  for (const Element& e : svg) titled += e.name == "title" && e.text.rfind("HB-J1", 0) == 0 ? 1 : 0;
  EXPECT_GE(titled, 60);
}

TEST(TrafficMap, TitlesScaleGridAndArrowTellWhereAndWhen) {
  const sim::RunRecord run = picture_test::ApproachRun("HB-AAA", "Wendrel A320");
  const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
  EXPECT_EQ(TitleOf(svg, "Traffic of"),
            "Traffic of a wendrel-sim run, 12:00:00\u201312:21:49 (22 min): 1 aircraft, 1 rebuilds");
  // Arranged was given no airport to close up, so the reason in the title is the nearest one, not
  // "asked for".
  EXPECT_EQ(TitleOf(svg, "Close-up"), "Close-up of LSZH (nearest to the user), 8 nm around");
  EXPECT_NE(TitleOf(svg, "Altitude over time").find("12:00:00\u201312:21:49"), std::string::npos);
  for (const char* text : {"cell 201,60", "LSZH", "HB-AAA", "N", "47\u00b030'N", "8\u00b030'E"}) {
    EXPECT_TRUE(HasText(svg, text)) << text;
  }
  int arrows = 0, bars = 0, rings = 0;
  for (const Element& e : svg) {
    // The count comes first because at() throws for an element without the attribute. Each
    // condition adds 0 or 1.
    arrows += e.attributes.count("class") && e.attributes.at("class") == "north-arrow";
    bars += e.attributes.count("class") && e.attributes.at("class") == "scale-bar";
    // Rings are recognised by their stroke colour alone, so a new colour in the picture has to be
    // changed here as well.
    rings += e.name == "circle" && e.attributes.count("stroke") && e.attributes.at("stroke") == "#6b5ca5";
  }
  EXPECT_EQ(arrows, 3) << "the cells, the close-up and the apron";
  EXPECT_EQ(bars, 3);
  EXPECT_GE(rings, 3) << "the approach and the roll-out are re-placements, marked on both maps and the chart";
}

// The altitude chart breaks its lines where an aircraft is re-placed: no line falls from cruise to
// the pattern, and no line in the ground's colour leaves the ground.
TEST(TrafficMap, AltitudeChartBreaksAtReplacementsAndColoursByPhase) {
  const sim::RunRecord run = picture_test::ApproachRun("HB-AAA", "Wendrel A320");
  const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
  // The chart's scale from its axis labels.
  double y0ft = 0, y20000ft = 0;
  for (const Element& e : svg) {
    // The label's baseline sits 4 units below its grid line, hence the subtraction.
    if (e.name == "text" && e.text == "0 ft") y0ft = e.Number("y") - 4;
    if (e.name == "text" && e.text == "20000 ft") y20000ft = e.Number("y") - 4;
  }
  // SVG's y grows downwards, so 0 ft must have the larger y. Equal values, as when neither label
  // is found, would make feet() divide by zero.
  ASSERT_GT(y0ft, y20000ft);
  // Linear between the two labels: with 0 ft at y = 400 and 20000 ft at y = 200, a point at y =
  // 300 is at 10000 ft.
  auto feet = [&](double y) { return (y0ft - y) / (y0ft - y20000ft) * 20000; };
  int lines = 0;
  for (const Element& e : svg) {
    // Polylines outside this group are skipped, as their y is no altitude.
    if (e.name != "polyline" || e.group != "altitude-lines") continue;
    std::vector<double> ys;
    std::regex pair("([-0-9.]+),([-0-9.]+)");
    const std::string points = e.attributes.at("points");
    for (auto it = std::sregex_iterator(points.begin(), points.end(), pair); it != std::sregex_iterator();
         ++it) {
      // Group 2 of each "x,y" pair is the y.
      ys.push_back(std::stod((*it)[2]));
    }
    ++lines;
    const std::string colour = e.attributes.at("stroke");
    // Compares neighbouring points of one line. A step from 20000 ft to 3000 ft is 17000 ft and
    // fails; the same jump between two separate lines is not compared.
    for (std::size_t i = 1; i < ys.size(); ++i) {
      EXPECT_LT(std::fabs(feet(ys[i]) - feet(ys[i - 1])), 10000) << colour << ": a cliff in one line";
    }
    if (colour == sim::PhaseColour(sim::Phase::kGround)) {
      for (double y : ys) EXPECT_LT(feet(y), 2500) << "a line on the ground leaves it";
    }
  }
  // The checks above pass when no line is found at all, so the count shows that they had something
  // to test.
  EXPECT_GE(lines, 4);
}

TEST(TrafficMap, ARunWithoutArrivalsSaysThereIsNothingToDraw) {
  sim::RunRecorder recorder(kAirports, 1.0);
  FakeTraffic traffic(recorder, 23 * 3600 + 1800, 1.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  traffic.Add("HB-CRU", 47.0, 8.0, 33000, 45, 450);
  // 3600 frames of 1 s starting at 23:30:00 end at 00:29:59, as the note and the chart title say.
  // The clock times wrap at midnight while the length stays 1 h.
  traffic.Frames(3600);  // over midnight
  const sim::RunRecord run = recorder.Finish();
  const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
  std::string note;
  for (const Element& e : svg) {
    if (e.attributes.count("class") && e.attributes.at("class") == "note") note = e.text;
    // regex_match needs the whole text to fit, so this catches axis labels such as "20000 ft" but
    // not a sentence that mentions feet.
    EXPECT_FALSE(e.name == "text" && std::regex_match(e.text, std::regex("[0-9]+ ft")))
        << "an axis with no data: " << e.text;
  }
  EXPECT_EQ(note, "No aircraft flew an approach between 23:30:00 and 00:29:59: nothing to draw.");
  EXPECT_NE(TitleOf(svg, "Altitude over time").find("23:30:00\u201300:29:59 (1 h)"), std::string::npos);
}

// The time labels fit at every run length: round clock times, none overlapping.
TEST(TrafficMap, TimeAxisFitsTheRunLength) {
  // The start at 09:07 is not itself a round time for long runs, and the 24-hour run passes
  // midnight.
  for (double hours : {0.1, 1.0, 6.0, 24.0}) {
    sim::RunRecorder recorder(kAirports, 30.0);
    FakeTraffic traffic(recorder, 9 * 3600 + 7 * 60, 30.0);
    traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
    // 120 frames of 30 s make an hour: 0.1 h gives 12 frames, 24 h gives 2880.
    traffic.Frames(static_cast<int>(hours * 120));
    const sim::RunRecord run = recorder.Finish();
    const auto svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
    const auto ticks = picture_test::TextBoxes(svg, "tick");
    EXPECT_GE(ticks.size(), 3u) << hours;
    EXPECT_LE(ticks.size(), 24u) << hours;
    EXPECT_EQ(picture_test::Overlaps(ticks), "") << hours;
    // Seconds are optional but must be a multiple of ten: 09:07:30 passes, 09:07:15 does not.
    for (const auto& t : ticks)
      EXPECT_TRUE(std::regex_match(t.text, std::regex("[0-2][0-9]:[0-5][0-9](:[0-5]0)?"))) << t.text;
  }
}

// Both pictures show the same close-up: the airport asked for, else the nearest inside the
// user's cells, else the hub, else the user's own place.
TEST(TrafficMap, BothPicturesCloseUpTheSameAirport) {
  struct Case {
    double userLat, userLon;
    std::string asked, hub;
    std::string icao, reason;
  };
  // The hub differs from the expected airport in the first three rows, so it cannot be the answer
  // by chance. The third row also asks in lower case for an airport that is not the nearest.
  const Case cases[] = {
      {47.46, 8.55, "", "LSGG", "LSZH", "nearest to the user"},
      {46.30, 6.20, "", "LSZH", "LSGG", "nearest to the user"},
      {47.46, 8.55, "lsgg", "LSZH", "LSGG", "asked for"},
      {50.50, 1.00, "", "LSZH", "LSZH", "the hub"},  // mid-route, no airport in the cells
      {50.50, 1.00, "", "", "", "the user's place"},
  };
  for (const Case& c : cases) {
    sim::RunRecorder recorder(kAirports, 1.0);
    FakeTraffic traffic(recorder, 12 * 3600, 1.0);
    traffic.Add("USER", c.userLat, c.userLon, 30000, 90, 300);
    traffic.Frames(10);
    const sim::RunRecord run = recorder.Finish();
    sim::PictureData data = picture_test::ApproachData();
    sim::ArrangePictures(run, sim::PictureOptions{c.asked, c.hub}, &data);
    EXPECT_EQ(data.closeUp.icao, c.icao) << c.userLat << " " << c.asked;
    EXPECT_EQ(data.closeUp.reason, c.reason) << c.userLat << " " << c.asked;
    const auto svg = picture_test::ParseXml(sim::TrafficMapSvg(run, data));
    // With no airport to name, the title gives the place alone, without a reason in brackets.
    const std::string where = c.icao.empty() ? "the user's place" : c.icao + " (" + c.reason + ")";
    EXPECT_EQ(TitleOf(svg, "Close-up"), "Close-up of " + where + ", 8 nm around");
    // The replay's JSON is made from the same data as the map, so both must name the same airport
    // and place it within 1e-9 degrees.
    const auto json = nlohmann::json::parse(sim::ReplayRunJson(run, data));
    EXPECT_EQ(json["closeUp"]["icao"], c.icao);
    EXPECT_NEAR(json["closeUp"]["lat"].get<double>(), data.closeUp.latitudeDeg, 1e-9);
  }
}

// The marks labels must leave free, per panel: airports, last places and rings as circles, and the
// apron's aircraft as arrows of the radius they carry.
std::vector<std::pair<std::string, sim::Box>> Marks(const std::vector<Element>& svg) {
  std::vector<std::pair<std::string, sim::Box>> marks;
  for (const Element& e : svg) {
    if (e.name == "circle") {
      // A circle counts as its bounding square, so a label that touches only a corner of the
      // square is reported too.
      const double x = e.Number("cx"), y = e.Number("cy"), r = e.Number("r");
      marks.emplace_back(e.panel, sim::Box{x - r, y - r, x + r, y + r});
    }
    const auto cls = e.attributes.find("class");
    if (e.name == "g" && cls != e.attributes.end() && cls->second == "aircraft") {
      double x = 0, y = 0;
      // The transform must begin with translate(x,y) in this exact form; otherwise x and y stay 0
      // and the mark lands in the wrong place.
      std::sscanf(e.attributes.at("transform").c_str(), "translate(%lf,%lf)", &x, &y);
      const double r = e.Number("data-radius");
      marks.emplace_back(e.panel, sim::Box{x - r, y - r, x + r, y + r});
    }
  }
  return marks;
}

// Labels that cover a mark of their own panel, as text for a failure message; empty when none do.
std::string LabelsOverMarks(const std::vector<Element>& svg) {
  const auto marks = Marks(svg);
  std::ostringstream out;
  for (const Element& e : svg) {
    const auto cls = e.attributes.find("class");
    if (e.name != "text" || cls == e.attributes.end() || cls->second != "label") continue;
    const double y = e.Number("y"), size = e.Number("font-size"), x = e.Number("x"),
                 w = e.Number("textLength");
    // y is the text's baseline: the box reaches 0.8 of the font size above it and 0.22 below. At
    // size 10 and y = 100 it spans 92 to 102.2. The width is the textLength the picture wrote, so
    // no font has to be measured.
    const sim::Box box{x, y - 0.8 * size, x + w, y + 0.22 * size};
    for (const auto& [panel, mark] : marks) {
      if (panel == e.panel && box.Intersects(mark)) {
        out << e.panel << ": '" << e.text << "' at (" << x << "," << y << ") covers the mark (" << mark.x0
            << "," << mark.y0 << ")-(" << mark.x1 << "," << mark.y1 << ")\n";
      }
    }
  }
  return out.str();
}

// The apron of a hub at its busiest: framed to its stands, stand-level labels that neither overlap
// nor cover an aircraft, and the aircraft parked high kept off it and listed.
TEST(TrafficMap, TheApronOfAHubCanBeRead) {
  const sim::RunRecord run = picture_test::HubRun();
  sim::PictureData data = picture_test::HubData();
  sim::ArrangePictures(run, sim::PictureOptions{}, &data);
  const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, data));
  // Kept in a named string because the match results below point into it.
  const std::string title = TitleOf(svg, "Apron of ");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      title, m,
      std::regex(
          R"(Apron of LSZH \(busiest on the ground: ([0-9]+) aircraft at 08:11\), ([0-9.]+) nm across)")))
      << title;
  // The count in the title leaves out the aircraft parked high, which are checked at the end of
  // this test.
  EXPECT_EQ(std::stoi(m[1]), picture_test::kHubStands + picture_test::kHubTaxiing);
  EXPECT_GE(std::stod(m[2]), 1.0);
  EXPECT_LE(std::stod(m[2]), 3.0);
  std::vector<picture_test::LabelBox> apronLabels;
  for (const auto& l : picture_test::TextBoxes(svg, "label")) {
    for (const Element& e : svg) {
      // TextBoxes gives no panel, so each label is traced back to its element. Text alone would
      // not do, since the same tail can be named on another panel; the left edge tells them apart.
      if (e.name == "text" && e.text == l.text && e.panel == "panel-apron" && e.Number("x") == l.x0) {
        apronLabels.push_back(l);
        // Stops at the first match so that a label is counted once.
        break;
      }
    }
  }
  int aircraft = 0;
  for (const Element& e : svg)
    aircraft += e.name == "g" && e.attributes.count("class") && e.attributes.at("class") == "aircraft";
  EXPECT_EQ(aircraft, picture_test::kHubStands + picture_test::kHubTaxiing)
      << "every aircraft on the ground, none parked high";
  EXPECT_GE(apronLabels.size(), 60u) << "stand-level labels";
  EXPECT_EQ(picture_test::Overlaps(picture_test::TextBoxes(svg, "label")), "");
  EXPECT_EQ(LabelsOverMarks(svg), "");
  std::string outOfSight;
  for (const Element& e : svg) {
    if (e.group == "out-of-sight") outOfSight += e.text + "\n";
    if (e.name == "title") {
      for (const std::string& tail : picture_test::kHubParked) {
        // A result of 0 means the tooltip begins with the tail, so the aircraft was drawn.
        EXPECT_NE(e.text.rfind(tail, 0), 0u) << tail << " is drawn: " << e.text;
      }
    }
  }
  for (const std::string& tail : picture_test::kHubParked) {
    EXPECT_NE(outOfSight.find(tail), std::string::npos) << tail << " is not listed:\n" << outOfSight;
  }
}

// No label covers a ring, a dot or an airport, on the maps and in the altitude chart.
TEST(TrafficMap, LabelsNeverCoverMarks) {
  for (const sim::RunRecord& run : {picture_test::ApproachRun("HB-AAA", "Wendrel A320"), BusyHubRun()}) {
    const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
    EXPECT_EQ(LabelsOverMarks(svg), "");
  }
}

// Tails and titles come from strangers' data: the map stays a well-formed document whatever they
// hold, and shows what can be shown of them.
TEST(TrafficMap, TextFromTheDataKeepsTheDocumentWhole) {
  struct Case {
    const char* why;
    std::string tail, model, shownTail;
  };
  // Each row puts hostile bytes in the tail and, in most rows, the model as well. The markup tail
  // is expected unescaped because the text is compared after parsing, which turns the entities
  // back into characters.
  const Case cases[] = {
      {"a control byte", "HB-\x01X", "Wendrel\x1B[2J A320", "HB-\\x01X"},
      {"a broken UTF-8 sequence", "HB-\xC3(", "Z\xFCrich Express", "HB-\xEF\xBF\xBD("},
      {"a registration cut mid-character", "A\xC3\x9C\xC3\x9C\xC3\x9C\xC3", "A320",
       "A\xC3\x9C\xC3\x9C\xC3\x9C\xEF\xBF\xBD"},
      {"markup", "HB-<b>", "<!--<script>]]>&", "HB-<b>"},
  };
  for (const Case& c : cases) {
    const sim::RunRecord run = picture_test::ApproachRun(c.tail, c.model);
    const std::vector<Element> svg = picture_test::ParseXml(sim::TrafficMapSvg(run, Arranged(run)));
    EXPECT_TRUE(HasText(svg, c.shownTail)) << c.why;
    int titles = 0;
    // The " (" after the tail makes sure the shown tail is complete and not the start of a longer
    // one.
    for (const Element& e : svg) titles += e.name == "title" && e.text.rfind(c.shownTail + " (", 0) == 0;
    EXPECT_GE(titles, 2) << c.why << ": the tracks and the last place carry the tail as a tooltip";
  }
}

TEST(TrafficMap, AFileThatCannotBeWrittenIsReported) {
  const sim::RunRecord run = picture_test::ApproachRun("HB-AAA", "x");
  std::string error;
  EXPECT_FALSE(sim::WriteTrafficMapSvg(run, Arranged(run), "/nonexistent/dir/map.svg", &error));
  EXPECT_NE(error.find("/nonexistent/dir/map.svg"), std::string::npos);
  // The same error string is used again; looking for the replay's own path shows that this call
  // set it, not the one before.
  EXPECT_FALSE(sim::WriteReplayHtml(run, Arranged(run), "/nonexistent/dir/replay.html", &error));
  EXPECT_NE(error.find("/nonexistent/dir/replay.html"), std::string::npos);
}

}  // namespace
