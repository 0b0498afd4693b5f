/*
 * Builds made-up air traffic for the picture tests and reads an SVG back for checking. ApproachRun
 * and HubRun each tie a FakeTraffic to a RunRecorder, add the user's aircraft first and then the
 * others, and call Frames so that the recorder gets its samples; Finish then yields the record.
 * ApproachData and HubData supply the airports and taxi paths to draw with those runs. On the
 * reading side, ParseXml flattens a document into elements, TextBoxes turns its texts of one class
 * into rectangles, and Overlaps reports the pairs that collide.
 */
#include "picture_fixtures.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/host/sphere.h"

namespace picture_test {

// Numbers count up from 0 and are not reused after Remove, so a number stays tied to one tail in
// the recorder. Object 0 is named "user" whatever model is passed.
int FakeTraffic::Add(const std::string& tail, double latDeg, double lonDeg, double altFt, double headingDeg,
                     double knots, const std::string& model) {
  const int object = next_++;
  Mover m;
  m.position = GeoPosition{latDeg * 3600, lonDeg * 3600, altFt};
  m.orientation = Orientation{0, headingDeg * sim::kPi / 180, 0};
  m.speed = static_cast<float>(knots * sim::kFeetPerArcMinute / 3600);
  alive_[object] = m;
  recorder_.NameObject(object, tail, object == 0 ? "user" : model);
  return object;
}

// Orientation and speed are kept. Once the first frame has run, the next Frame moves the object
// one step from here before recording it. An unknown or removed number makes at() throw.
void FakeTraffic::Place(int object, double latDeg, double lonDeg, double altFt) {
  alive_.at(object).position = GeoPosition{latDeg * 3600, lonDeg * 3600, altFt};
}

void FakeTraffic::Frame() {
  // The first frame records the starting positions at the starting clock, so n frames cover n - 1
  // steps: 12 frames of 10 s span 110 s.
  if (frames_ > 0) {
    clock_ += step_;
    for (auto& [object, m] : alive_) {
      m.position = sim::MoveAlongOrientation(m.position, m.orientation, m.speed, step_);
    }
  }
  std::vector<sim::ObjectSample> samples;
  for (const auto& [object, m] : alive_) {
    double lon = sim::NormalizedLongitude(m.position.longitude) / 3600;
    // Longitudes past 180 become negative: 190 is recorded as -170.
    if (lon > 180) lon -= 360;
    samples.push_back(sim::ObjectSample{object, m.position.latitude / 3600, lon, m.position.altitude,
                                        m.orientation.heading, m.orientation.pitch, m.speed});
  }
  // The recorded time is a time of day and wraps at midnight: a clock of 86405.5 gives 5.
  recorder_.AddFrame(static_cast<int32_t>(std::floor(clock_)) % 86400, samples);
  ++frames_;
}

double Element::Number(const std::string& attribute) const {
  auto it = attributes.find(attribute);
  EXPECT_NE(it, attributes.end()) << name << " has no " << attribute;
  // A missing attribute fails the test but still yields 0, so the caller can go on and report
  // more.
  return it == attributes.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}

namespace {

struct ParseState {
  std::vector<Element> elements;
  // Indexes of the elements not yet closed, outermost first. Pointers would dangle when the
  // elements vector grows.
  std::vector<std::size_t> open;
};

void Start(void* data, const char* name, const char** attributes) {
  auto* state = static_cast<ParseState*>(data);
  Element e;
  e.name = name;
  for (int i = 0; attributes[i] != nullptr; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
  // Walks from the innermost open element outwards, so the nearest class wins. The new element is
  // not yet on the stack, so its own class never becomes its group. A panel can be both group and
  // panel.
  for (auto it = state->open.rbegin(); it != state->open.rend(); ++it) {
    auto cls = state->elements[*it].attributes.find("class");
    if (cls == state->elements[*it].attributes.end()) continue;
    if (e.group.empty()) e.group = cls->second;
    if (e.panel.empty() && cls->second.rfind("panel-", 0) == 0) e.panel = cls->second;
  }
  state->open.push_back(state->elements.size());
  state->elements.push_back(std::move(e));
}

void End(void* data, const char*) { static_cast<ParseState*>(data)->open.pop_back(); }

// Expat may deliver one run of text in several pieces, hence the append. Text goes to the
// innermost open element only, not to its ancestors.
void Text(void* data, const char* text, int length) {
  auto* state = static_cast<ParseState*>(data);
  if (!state->open.empty())
    state->elements[state->open.back()].text.append(text, static_cast<std::size_t>(length));
}

}  // namespace

std::vector<Element> ParseXml(const std::string& document) {
  ParseState state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCharacterDataHandler(parser, Text);
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  // The error details must be read before the parser is freed. After a failure the elements read
  // so far are still returned.
  EXPECT_TRUE(ok) << "line " << XML_GetCurrentLineNumber(parser) << ": "
                  << XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  return state.elements;
}

std::vector<LabelBox> TextBoxes(const std::vector<Element>& svg, const std::string& className) {
  std::vector<LabelBox> boxes;
  for (const Element& e : svg) {
    auto cls = e.attributes.find("class");
    if (e.name != "text" || cls == e.attributes.end() || cls->second != className) continue;
    auto anchor = e.attributes.find("text-anchor");
    const bool middle = anchor != e.attributes.end() && anchor->second == "middle";
    const double y = e.Number("y"), size = e.Number("font-size"), w = e.Number("textLength");
    const double x = e.Number("x") - (middle ? w / 2 : 0);
    // The box reaches 0.8 of the font size above the baseline and 0.22 below, with y growing
    // downwards: y 100 at size 10 gives 92 to 102.2.
    boxes.push_back(LabelBox{e.text, x, y - 0.8 * size, x + w, y + 0.22 * size});
  }
  return boxes;
}

std::string Overlaps(const std::vector<LabelBox>& boxes) {
  std::ostringstream out;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const LabelBox &a = boxes[i], &b = boxes[j];
      // Strict comparisons: boxes that only share an edge do not overlap.
      if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) {
        out << "'" << a.text << "' (" << a.x0 << "," << a.y0 << ") overlaps '" << b.text << "' (" << b.x0
            << "," << b.y0 << ")\n";
      }
    }
  }
  return out.str();
}

sim::RunRecord ApproachRun(const std::string& tail, const std::string& model) {
  sim::RunRecorder recorder(kAirports, 1.0);
  FakeTraffic traffic(recorder, 12 * 3600, 1.0);
  traffic.Add("USER", 47.4647, 8.5492, 1417, 0, 0);
  const int a = traffic.Add(tail, 47.0, 8.0, 24000, 40, 450, model);
  traffic.Frames(300);
  // The approach: put on the downwind leg, base at 180 s, final at 270 s, down at 450 s.
  traffic.Place(a, 47.4433, 8.4945, 8402);
  // The final heading is 135 degrees, so downwind is its reverse, -45, and base is 45. Pitch is
  // positive on the descent and negative in the climb.
  traffic[a].orientation = Orientation{0.09841397, 135 * sim::kPi / 180 - sim::kPi, 0};
  // 100 knots in feet per second: 100 * 6077 / 3600.
  traffic[a].speed = 168.805556f;
  traffic.Frames(180);
  traffic[a].orientation.heading = 135 * sim::kPi / 180 - sim::kPi / 2;
  traffic.Frames(90);
  traffic[a].orientation = Orientation{0.08209253, 135 * sim::kPi / 180, 0};
  traffic.Frames(180);
  // Roll out and stand.
  traffic.Place(a, 47.4647, 8.5492, 1412);
  traffic[a].orientation = Orientation{0, 135 * sim::kPi / 180, 0};
  traffic[a].speed = 20;
  traffic.Frames(60);
  traffic[a].speed = 0;
  traffic.Frames(300);
  // Climb out.
  traffic[a].orientation = Orientation{-0.1949577, 300 * sim::kPi / 180, 0};
  traffic[a].speed = 168.805556f;
  traffic.Frames(200);
  return recorder.Finish();
}

sim::PictureData ApproachData() {
  sim::PictureData data;
  data.airports = kAirports;
  data.paths.push_back(
      sim::MapTaxiPath{"LSZH", 'A', {{47.4800, 8.5380}, {47.4700, 8.5500}, {47.4647, 8.5492}}, {}});
  return data;
}

namespace {

constexpr double kHubLat = 47.4647, kHubLon = 8.5492, kHubGroundFt = 1412;
constexpr double kPierSpacingDeg = 0.003;     // about 225 m of longitude between piers
constexpr double kStandSpacingDeg = 0.00054;  // 60 m along a pier
constexpr double kStandOffsetDeg = 0.0006;    // 45 m to each side of it
constexpr int kPiers = 6;

// Centres the row of piers on the reference point: pier 0 lies 2.5 spacings west, pier 5 as far
// east.
double PierLon(int pier) { return kHubLon + (pier - (kPiers - 1) / 2.0) * kPierSpacingDeg; }

}  // namespace

// Counts in base 26 from the last letter: 27 gives PH-ABB. Tails stay distinct below 26 * 26 * 26.
std::string HubTail(int i) {
  std::string tail = "PH-AAA";
  for (int at = 5; at >= 3; --at, i /= 26)
    tail[static_cast<std::size_t>(at)] = static_cast<char>('A' + i % 26);
  return tail;
}

sim::RunRecord HubRun() {
  sim::RunRecorder recorder(kAirports, 10.0);
  FakeTraffic traffic(recorder, 8 * 3600 + 11 * 60, 10.0);
  traffic.Add("USER", kHubLat, kHubLon, kHubGroundFt, 0, 0);
  int n = 0;
  const int perPier = kHubStands / kPiers;
  for (int i = 0; i < kHubStands; ++i, ++n) {
    // Stands alternate east and west of the pier, two to a row, each nose towards it. Aircraft 57
    // is stand 7 of pier 1: west side, row 3, heading 90.
    const int pier = i / perPier, stand = i % perPier, side = stand % 2 == 0 ? 1 : -1;
    traffic.Add(HubTail(n), kHubLat + 0.002 + (stand / 2) * kStandSpacingDeg,
                PierLon(pier) + side * kStandOffsetDeg, kHubGroundFt, side > 0 ? 270 : 90, 0, "Wendrel A320");
  }
  for (int i = 0; i < kHubTaxiing; ++i, ++n) {
    traffic.Add(HubTail(n), kHubLat - 0.001, PierLon(0) + i * 0.0008, kHubGroundFt, 90, 15, "Wendrel E190");
  }
  for (int i = 0; i < kHubFlying; ++i, ++n) {
    // Twelve degrees apart, 30 aircraft close a full ring. The wider longitude factor makes up for
    // the shorter degree at this latitude, so the ring is nearly round; headings point inwards.
    const double a = i * 12 * 3.141592653589793 / 180;
    traffic.Add(HubTail(n), kHubLat + 0.15 * std::cos(a), kHubLon + 0.22 * std::sin(a), 4000 + i * 300,
                i * 12 + 180, 180, "Wendrel A330");
  }
  for (const std::string& tail : kHubParked) traffic.Add(tail, kHubLat, kHubLon, 50050, 0, 0, "Wendrel A380");
  traffic.Frames(12);
  return recorder.Finish();
}

sim::PictureData HubData() {
  sim::PictureData data;
  data.airports = kAirports;
  for (int pier = 0; pier < kPiers; ++pier) {
    sim::MapTaxiPath path{"LSZH", 'A', {}, {}};
    path.points.emplace_back(kHubLat - 0.001, PierLon(pier));
    // The integer division gives 25 rows, so the line ends one spacing beyond the last stand row,
    // number 24.
    path.points.emplace_back(kHubLat + 0.002 + kHubStands / kPiers / 2 * kStandSpacingDeg, PierLon(pier));
    data.paths.push_back(path);
    // Two paths along one stretch of the taxiway: they read as one line.
    for (int twice = 0; twice < 2; ++twice) {
      // Each pair starts at pier 0, so the longer ones also cover the shorter; pier 0's own pair
      // has no length.
      data.paths.push_back(sim::MapTaxiPath{
          "LSZH", 'D', {{kHubLat - 0.001, PierLon(0)}, {kHubLat - 0.001, PierLon(pier)}}, {}});
    }
  }
  return data;
}

}  // namespace picture_test
