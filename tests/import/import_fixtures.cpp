/*
 * Builds small airport, ground network and traffic files as text and writes them beneath a root
 * directory for the importer to read. Positions are laid out in feet from a hub's origin and
 * turned into degrees as each row is written. Airport codes join the three kinds of file, and pool
 * names join aircraft to flights inside the traffic file, so a code or pool changed in one place
 * must change in the others. The text builders touch no disk and keep no state between calls; just
 * the writers at the end of each world create files.
 */
#include "import/import_fixtures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace import_fixtures {
namespace {

// Feet in one degree of latitude: 60 minutes of 6,077 ft, or 364,620 ft. East-west distances need
// this scaled by the cosine of the latitude.
constexpr double kFeetPerDegree = 60.0 * 6077.0;

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

// "N50 00.123" / "E008 00.456"
std::string GroundCoordinate(double value, bool latitude) {
  // The sign is read before fabs drops it. Taking it from the whole degrees would lose it for
  // values such as -0.5, which truncate to 0.
  const char hemisphere = latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E');
  value = std::fabs(value);
  const int degrees = static_cast<int>(value);
  char text[32];
  // Degrees take two digits for latitude and three for longitude, and minutes are padded to
  // 00.000. A point 1,500 ft north of 50 N is 50.0041139 degrees, written as N50 00.247. A
  // thousandth of a minute is about 6 ft, so these positions are coarser than those from Degrees.
  std::snprintf(text, sizeof text, latitude ? "%c%02d %06.3f" : "%c%03d %06.3f", hemisphere, degrees,
                (value - degrees) * 60.0);
  return text;
}

void Write(const std::filesystem::path& path, const std::string& text) {
  // An ofstream doesn't create directories, so the parents must exist before it opens. An existing
  // file is replaced.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A failed open also leaves the stream in a failed state, so this one check after the write
  // covers it too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Treats the ground as flat and takes the cosine at the hub's latitude for each point. That keeps
// x and y independent: 10,000 ft east is about 0.04267 degrees of longitude whatever northFeet is.
void HubPoint(double eastFeet, double northFeet, double* latDeg, double* lonDeg) {
  *latDeg = kHubLat + northFeet / kFeetPerDegree;
  *lonDeg = kHubLon + eastFeet / (kFeetPerDegree * std::cos(kHubLat * 3.141592653589793 / 180.0));
}

// Each airport begins with its row 1, and the rows after it belong to that airport until the next
// row 1, so the order of these appends decides who owns a runway or stand.
std::string AptDatText() {
  double lat09, lon09, lat27, lon27;
  HubPoint(0, 0, &lat09, &lon09);
  HubPoint(10000, 0, &lat27, &lon27);
  std::ostringstream a;
  a << "I\n1100 Version - hand-written test data\n\n";
  a << "1   360 0 0 EAAA Test Hub\n";
  a << "100 45.00 1 0 0.25 1 2 1 09 " << Degrees(lat09) << " " << Degrees(lon09) << " 0 0 3 0 1 0 27 "
    << Degrees(lat27) << " " << Degrees(lon27) << " 0 0 3 0 1 0\n";
  // Ramp starts of the hub are not used: its ground network has its own parkings.
  a << "1300 " << Degrees(lat09 + 0.01) << " " << Degrees(lon09) << " 90.0 gate jets Unused\n";
  a << "110 1 0.25 0.00 Apron\n111 50.0 8.0\n113 50.0 8.0\n";
  a << "1   500 0 0 EBBB Ramp Spoke\n";
  a << "100 45.00 1 0 0.25 1 2 1 18 50.60000000 8.80000000 0 0 3 0 1 0 36 50.56000000 8.80000000 0 0 3 0 1 "
       "0\n";
  // The spoke's two stands come from two kinds of row, 1300 here and 15 below. Row 1301 adds
  // details to the 1300 just before it and must stay directly after it.
  a << "1300 50.58000000 8.80800000 270.0 gate jets|turboprops A1\n";
  a << "1301 C airline TST\n";
  a << "15 50.57900000 8.80800000 270.0 Stand A2\n";
  // No ramp start rows follow for this airport: it has a runway and nothing to park on.
  a << "1   300 0 0 ECCC Bare Spoke\n";
  a << "100 45.00 1 0 0.25 1 2 1 04 49.40000000 7.40000000 0 0 3 0 1 0 22 49.42000000 7.43000000 0 0 3 0 1 "
       "0\n";
  a << "99\n";
  return a.str();
}

// Parkings and nodes share one set of indexes, because an arc names either kind by number alone.
// Each parking has the same x as a taxiway node, so its connector runs straight for 900 ft. The
// taxiway meets the runway just at the two ends, through 10-20 and 14-23.
std::string HubGroundNetText() {
  // Parkings 0-2 at y = 1,500 ft; taxiway nodes 10-14 at y = 600 ft; runway nodes 20-24 on the centre line.
  struct P {
    int index;
    double x, y;
  };
  const P parkings[] = {{0, 4200, 1500}, {1, 5000, 1500}, {2, 5800, 1500}};
  const P nodes[] = {{10, 500, 600}, {11, 4200, 600}, {12, 5000, 600}, {13, 5800, 600}, {14, 9500, 600},
                     {20, 500, 0},   {21, 3000, 0},   {22, 6500, 0},   {23, 9500, 0}};
  std::ostringstream g;
  g << "<?xml version=\"1.0\"?>\n<groundnet>\n  <parkingList>\n";
  for (const P& p : parkings) {
    double lat, lon;
    HubPoint(p.x, p.y, &lat, &lon);
    g << "    <Parking index=\"" << p.index << "\" type=\"gate\" name=\"A\" number=\"" << p.index + 1
      << "\" lat=\"" << GroundCoordinate(lat, true) << "\" lon=\"" << GroundCoordinate(lon, false)
      << "\" heading=\"180\" radius=\"" << (p.index == 0 ? 20 : 35) << "\" airlineCodes=\"\"/>\n";
  }
  g << "  </parkingList>\n  <TaxiNodes>\n";
  for (const P& n : nodes) {
    double lat, lon;
    HubPoint(n.x, n.y, &lat, &lon);
    // The index alone marks a runway node, so a new taxiway node must stay below 20.
    g << "    <node index=\"" << n.index << "\" lat=\"" << GroundCoordinate(lat, true) << "\" lon=\""
      << GroundCoordinate(lon, false) << "\" isOnRunway=\"" << (n.index >= 20 ? 1 : 0) << "\"/>\n";
  }
  g << "  </TaxiNodes>\n  <TaxiWaySegments>\n";
  const int arcs[][2] = {{0, 11},  {1, 12},  {2, 13},  {10, 11}, {11, 12}, {12, 13},
                         {13, 14}, {10, 20}, {14, 23}, {20, 21}, {21, 22}, {22, 23}};
  for (const auto& arc : arcs) {
    // Each pair is written once in each direction: {0, 11} gives 0 to 11, then 11 to 0. The 12
    // pairs make 24 arcs.
    for (int way = 0; way < 2; ++way) {
      g << "    <arc begin=\"" << arc[way] << "\" end=\"" << arc[1 - way]
        << "\" isPushBackRoute=\"0\" name=\"A\"/>\n";
    }
  }
  g << "  </TaxiWaySegments>\n</groundnet>\n";
  return g.str();
}

// Fields are inserted unescaped and unchecked, so they must already be valid XML text. Empty lists
// still give a well-formed document with an empty trafficlist.
std::string TrafficXml(const std::vector<FgAircraftLine>& aircraft,
                       const std::vector<FgFlightLine>& flights) {
  std::ostringstream t;
  t << "<?xml version=\"1.0\"?>\n<trafficlist>\n";
  for (const FgAircraftLine& a : aircraft) {
    t << "  <aircraft>\n    <model>Aircraft/Test/" << a.type << ".xml</model>\n    <livery>TST</livery>\n"
      << "    <airline>TST</airline>\n    <home-port>" << a.home << "</home-port>\n    <required-aircraft>"
      << a.pool << "</required-aircraft>\n    <actype>" << a.type
      << "</actype>\n    <offset>0</offset>\n    <radius>" << a.radius
      << "</radius>\n    <flighttype>gate</flighttype>\n    <performance-class>" << a.performanceClass
      << "</performance-class>\n    <registration>" << a.registration
      << "</registration>\n    <heavy>false</heavy>\n"
      << "  </aircraft>\n";
  }
  for (const FgFlightLine& f : flights) {
    t << "  <flight>\n    <callsign>" << f.callsign << "</callsign>\n    <required-aircraft>" << f.pool
      << "</required-aircraft>\n    <fltrules>IFR</fltrules>\n    <departure>\n      <port>" << f.from
      << "</port>\n      <time>" << f.depart
      << "</time>\n    </departure>\n    <cruise-alt>200</cruise-alt>\n"
      << "    <arrival>\n      <port>" << f.to << "</port>\n      <time>" << f.arrive
      << "</time>\n    </arrival>\n"
      << "    <repeat>" << f.repeat << "</repeat>\n  </flight>\n";
  }
  t << "</trafficlist>\n";
  return t.str();
}

std::string TrafficText() {
  const std::vector<FgAircraftLine> aircraft = {
      {"TST-320", "320", "D-ATSA", "EAAA", "jet_transport", 18},
      {"TST-320", "320", "D-ATSB", "EAAA", "jet_transport", 18},
      {"TST-320", "320", "D-ATSC", "EAAA", "jet_transport", 18},
      {"TST-738", "738", "D-ATSD", "EAAA", "jet_transport", 18},
      {"TST-E90", "E90", "D-ATSE", "EAAA", "jet_transport", 14},
  };
  // Flights name a pool, not a tail, so the times decide how many aircraft are needed. TST100,
  // TST110 and TST120 are all at EBBB from 07:10 until TST101 leaves at 07:30: three aircraft for
  // two stands.
  const std::vector<FgFlightLine> flights = {
      // Out and back twice, on Wednesdays (day 2): closes at the hub.
      {"TST100", "TST-320", "EAAA", "2/06:00:00", "EBBB", "2/06:40:00", "WEEK"},
      {"TST101", "TST-320", "EBBB", "2/07:30:00", "EAAA", "2/08:10:00", "WEEK"},
      {"TST102", "TST-320", "EAAA", "2/09:00:00", "ECCC", "2/09:40:00", "WEEK"},
      {"TST103", "TST-320", "ECCC", "2/10:30:00", "EAAA", "2/11:10:00", "WEEK"},
      // A second aircraft at the spoke while the first stands there, and a third: the spoke has two stands.
      {"TST110", "TST-320", "EAAA", "2/06:20:00", "EBBB", "2/07:00:00", "WEEK"},
      {"TST111", "TST-320", "EBBB", "2/08:00:00", "EAAA", "2/08:40:00", "WEEK"},
      {"TST120", "TST-320", "EAAA", "2/06:30:00", "EBBB", "2/07:10:00", "WEEK"},
      {"TST121", "TST-320", "EBBB", "2/08:20:00", "EAAA", "2/09:00:00", "WEEK"},
      // The evening flight that ends an aircraft's day at the spoke.
      {"TST130", "TST-320", "EAAA", "2/20:00:00", "EBBB", "2/20:40:00", "WEEK"},
      // Other days are not flown on a Wednesday.
      {"TST190", "TST-320", "EAAA", "3/06:00:00", "EBBB", "3/06:40:00", "WEEK"},
      // Every day, across midnight.
      {"TST200", "TST-738", "EAAA", "23:30:00", "ECCC", "00:10:00", "24Hr"},
      {"TST201", "TST-738", "ECCC", "01:00:00", "EAAA", "01:40:00", "24Hr"},
      // One aircraft, two flights at once: the second cannot be flown.
      {"TST300", "TST-E90", "EAAA", "2/12:00:00", "EBBB", "2/12:40:00", "WEEK"},
      {"TST301", "TST-E90", "EAAA", "2/12:10:00", "ECCC", "2/12:50:00", "WEEK"},
      // An airport the airport file does not have.
      {"TST400", "TST-E90", "EAAA", "2/15:00:00", "EXXX", "2/16:00:00", "WEEK"},
  };
  return TrafficXml(aircraft, flights);
}

// The ground network goes in a directory named after the hub's code. Files already under the root
// with other names are left in place.
void WriteFgData(const std::string& root, const std::string& traffic) {
  const std::filesystem::path base(root);
  Write(base / "Airports" / "apt.dat", AptDatText());
  Write(base / "AI" / "Airports" / "EAAA" / "parking.xml", HubGroundNetText());
  Write(base / "AI" / "Traffic" / "T" / "TST.xml", traffic);
}

void WriteFgData(const std::string& root) { WriteFgData(root, TrafficText()); }

std::string RunwayHubAptText(int stands) {
  const double cosLat = std::cos(kRunwayHubLat * 3.141592653589793 / 180.0);
  auto lat = [](double northFeet) { return Degrees(kRunwayHubLat + northFeet / kFeetPerDegree); };
  auto lon = [&](double eastFeet) { return Degrees(kRunwayHubLon + eastFeet / (kFeetPerDegree * cosLat)); };
  // Takes x before y for each end, while the row wants latitude before longitude, hence lat(ay)
  // ahead of lon(ax).
  auto runway = [&](const char* a, double ax, double ay, const char* b, double bx, double by) {
    return "100 45.00 1 0 0.25 1 2 1 " + std::string(a) + " " + lat(ay) + " " + lon(ax) + " 0 0 3 0 1 0 " +
           b + " " + lat(by) + " " + lon(bx) + " 0 0 3 0 1 0\n";
  };
  std::ostringstream a;
  a << "I\n1100 Version - hand-written test data\n\n";
  a << "1   10 0 0 EPPP Parallel Hub\n";
  a << runway("09L", 0, kRunwayHubSpacingFeet, "27R", 10000, kRunwayHubSpacingFeet);
  a << runway("09C", 0, 0, "27C", 10000, 0);
  a << runway("09R", 0, -kRunwayHubSpacingFeet, "27L", 10000, -kRunwayHubSpacingFeet);
  // Running from 4,500 ft north to 4,500 ft south at x = 9,000, it crosses the parallels at y =
  // 3,000, 0 and -3,000.
  a << runway("18", 9000, 4500, "36", 9000, -4500);
  for (int s = 0; s < stands; ++s) {
    // Stands run east between the north and centre runways. The 40th is at 1000 + 150 * 39 = 6,850
    // ft; the 55th would be at 9,100 ft, beyond the crossing runway's centre line.
    a << "1300 " << lat(2000) << " " << lon(1000 + 150.0 * s) << " 180.0 gate jets P" << s + 1 << "\n";
  }
  a << "1   20 0 0 ESSS Spoke\n";
  a << "100 45.00 1 0 0.25 1 2 1 09 52.50000000 5.50000000 0 0 3 0 1 0 27 52.50000000 5.55000000 0 0 3 0 1 "
       "0\n";
  // The last stand is at 5.5 + 0.0008 * 59 = 5.5472 E, just short of the runway's east end at
  // 5.55.
  for (int s = 0; s < 60; ++s) {
    a << "1300 52.50300000 " << Degrees(5.5 + 0.0008 * s) << " 180.0 gate jets S" << s + 1 << "\n";
  }
  a << "99\n";
  return a.str();
}

std::string RushHourTraffic(int aircraft) {
  // The lines point into these.
  std::vector<std::string> names;
  // Five strings are kept per aircraft. The reserve must cover them all: if the vector grew, its
  // strings would move, and pointers to short ones held inside the string object would dangle.
  // Another keep call in the loop needs a larger factor.
  names.reserve(static_cast<std::size_t>(aircraft) * 5);
  auto keep = [&names](std::string text) {
    names.push_back(std::move(text));
    return names.back().c_str();
  };
  auto clock = [](int minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "2/%02d:%02d:00", minutes / 60, minutes % 60);
    return std::string(text);
  };
  std::vector<FgAircraftLine> fleet;
  std::vector<FgFlightLine> flights;
  for (int i = 0; i < aircraft; ++i) {
    // Two letters count in base 26: i = 27 gives D-ARBB. Up to 364 aircraft stay clear of D-AROA,
    // which is used below.
    const char* tail =
        keep("D-AR" + std::string(1, static_cast<char>('A' + i / 26)) + static_cast<char>('A' + i % 26));
    fleet.push_back({"TST-RSH", "320", tail, kRunwaySpoke, "jet_transport", 18});
    // Outbound flights take even numbers and returns odd ones, from 700 up, clear of TST690 and
    // TST691 below.
    const char* out = keep("TST" + std::to_string(700 + 2 * i));
    const char* back = keep("TST" + std::to_string(701 + 2 * i));
    // For i = 5 the return leaves at 11:10 and lands at 11:50. Since the outbound flights all
    // leave at 08:00, each needs its own aircraft.
    const char* leave = keep(clock(11 * 60 + 2 * i));
    const char* land = keep(clock(11 * 60 + 40 + 2 * i));
    flights.push_back({out, "TST-RSH", kRunwaySpoke, "2/08:00:00", kRunwayHub, "2/08:40:00", "WEEK"});
    flights.push_back({back, "TST-RSH", kRunwayHub, leave, kRunwaySpoke, land, "WEEK"});
  }
  // One flight each way whose aircraft's day ends away from where it began.
  fleet.push_back({"TST-ONE", "320", "D-AROA", kRunwayHub, "jet_transport", 18});
  fleet.push_back({"TST-TWO", "320", "D-AROB", kRunwaySpoke, "jet_transport", 18});
  flights.push_back({"TST690", "TST-ONE", kRunwayHub, "2/09:30:00", kRunwaySpoke, "2/10:10:00", "WEEK"});
  flights.push_back({"TST691", "TST-TWO", kRunwaySpoke, "2/06:00:00", kRunwayHub, "2/06:40:00", "WEEK"});
  // The text is copied into the result here, while names is still alive; the line structs
  // themselves must not outlive this function.
  return TrafficXml(fleet, flights);
}

// Writes no ground network, so the ramp starts in apt.dat are the stands this world supplies.
void WriteRunwayHubData(const std::string& root, const std::string& traffic, int stands) {
  const std::filesystem::path base(root);
  Write(base / "Airports" / "apt.dat", RunwayHubAptText(stands));
  Write(base / "AI" / "Traffic" / "T" / "TST.xml", traffic);
}

}  // namespace import_fixtures
