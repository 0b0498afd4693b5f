#pragma once

// Runs built in code for the picture tests: objects moved the way the
// simulated host moves them, handed frame by frame to a RunRecorder, and an
// SVG document read back into its elements.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/host_types.h"
#include "sim/picture/picture_data.h"
#include "sim/picture/run_record.h"

using namespace wt;

namespace picture_test {

inline const std::vector<sim::MapAirport> kAirports = {
    {"LSZH", 47.4647, 8.5492, 1402},
    {"LSGG", 46.2381, 6.1090, 1395},
};

struct Mover {
  GeoPosition position;  // arc-seconds, feet
  Orientation orientation;
  float speed = 0;  // feet per second
};

class FakeTraffic {
 public:
  FakeTraffic(sim::RunRecorder& recorder, int32_t startClock, double stepSeconds)
      : recorder_(recorder), clock_(startClock), step_(stepSeconds) {}
  // A new object (the user's aircraft is object 0, added first); returns its number.
  int Add(const std::string& tail, double latDeg, double lonDeg, double altFt, double headingDeg,
          double knots, const std::string& model = "Wendrel Test");
  Mover& operator[](int object) { return alive_.at(object); }
  void Remove(int object) { alive_.erase(object); }
  // Puts an object somewhere else, as the plug-in's HostSetPosition does.
  void Place(int object, double latDeg, double lonDeg, double altFt);
  // One frame: the host carries every object on (from the second frame on), then the recorder sees them.
  void Frame();
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  int frames() const { return frames_; }

 private:
  sim::RunRecorder& recorder_;
  std::map<int, Mover> alive_;
  int next_ = 0;
  int frames_ = 0;
  double clock_;
  double step_;
};

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::string group;  // the class of the nearest enclosing element that has one
  std::string panel;  // the class of the enclosing panel ("panel-cells", "panel-apron", ...), if any
  double Number(const std::string& attribute) const;
};
// Every element of an XML document in document order; fails the test when it does not parse.
std::vector<Element> ParseXml(const std::string& document);

// The boxes of the SVG's texts of one class (x, y on the baseline at the start, or the middle
// with text-anchor="middle"; textLength the width), as a reader of the document computes them.
struct LabelBox {
  std::string text;
  double x0, y0, x1, y1;
};
std::vector<LabelBox> TextBoxes(const std::vector<Element>& svg, const std::string& className);
// The pairs of label boxes that overlap, as text for a failure message; empty when none do.
std::string Overlaps(const std::vector<LabelBox>& boxes);

// One aircraft that cruises towards LSZH, is put on its approach, lands, stands and climbs out again.
sim::RunRecord ApproachRun(const std::string& tail, const std::string& model);
// The airports and taxi path the pictures of ApproachRun draw.
sim::PictureData ApproachData();

// A hub at its busiest, as an import of a real one gives it: kHubStands aircraft on stands along six
// piers and kHubTaxiing on the taxiways, all within a nautical mile of LSZH's reference point,
// kHubFlying in the air around, and the kHubParked aircraft parked high over the reference point
// (where the plug-in keeps those without a taxi path), the nearest of all to the user, who stands
// there too. Two minutes in 10-second frames.
inline constexpr int kHubStands = 300, kHubTaxiing = 24, kHubFlying = 30;
inline const std::vector<std::string> kHubParked = {"A6-DDA", "A6-DDB"};
sim::RunRecord HubRun();
// Its airports and the taxi paths along its piers and taxiway.
sim::PictureData HubData();
// The tail of the hub's aircraft number i (stands first, then taxiing, then flying): PH-AAA, PH-AAB, ...
std::string HubTail(int i);

}  // namespace picture_test
