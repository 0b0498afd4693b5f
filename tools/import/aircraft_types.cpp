/*
 * Turns aircraft type text into a cruise speed and a leg length into a flight level. The speed
 * comes from a prefix match in the type table, then from an exact match in the class table, then
 * from a fixed 450 knots, so unknown or empty text still gives a speed. The flight level needs a
 * speed as well as a distance, because the speed picks the formula and its limits.
 */
#include "tools/import/aircraft_types.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fgimport {
namespace {

// Codes must be upper case, since the type is upper-cased before it is compared.
struct Entry {
  const char* code;
  int knots;
};

// Typical cruise speeds (true airspeed, knots) of the types in FlightGear's traffic.
const Entry kTypes[] = {
    // Airbus
    {"318", 450},
    {"319", 450},
    {"320", 450},
    {"321", 450},
    {"32N", 450},
    {"32Q", 450},
    {"32", 450},
    {"A318", 450},
    {"A319", 450},
    {"A320", 450},
    {"A321", 450},
    {"AIRBUS_A32", 450},
    {"310", 470},
    {"313", 470},
    {"A310", 470},
    {"300", 470},
    {"AB", 470},
    {"33", 470},
    {"A33", 470},
    {"34", 475},
    {"35", 488},
    {"38", 488},
    {"A38", 488},
    // Boeing
    {"717", 430},
    {"73", 450},
    {"7M", 453},
    {"737", 450},
    {"74", 493},
    {"747", 493},
    {"75", 459},
    {"757", 459},
    {"76", 470},
    {"767", 470},
    {"77", 490},
    {"777", 490},
    {"78", 488},
    {"787", 488},
    // McDonnell Douglas
    {"M1", 473},
    {"M8", 440},
    {"M9", 440},
    // Regional jets
    {"E7", 447},
    {"E9", 447},
    {"ER", 450},
    {"E17", 447},
    {"E19", 447},
    {"CR", 447},
    {"CRJ", 447},
    {"CS", 470},
    {"22", 470},
    {"F70", 420},
    {"F10", 420},
    {"100", 420},
    {"SU", 460},
    {"14", 420},
    // Turboprops
    {"AT", 275},
    {"ATR", 275},
    {"DH8", 290},
    {"DH4", 360},
    {"DH1", 270},
    {"DH2", 270},
    {"DH3", 280},
    {"DHT", 180},
    {"SF", 280},
    {"J3", 260},
    {"J4", 260},
    {"B19", 280},
    {"BEECH", 260},
    {"BNI", 140},
    {"CN", 170},
    {"C208", 180},
    // Light aircraft
    {"C1", 120},
    {"C3", 170},
    {"PA", 120},
    {"CUB", 80},
    {"CENTRAIR", 60},
    {"CITATION", 400},
};

struct ClassEntry {
  const char* name;
  int knots;
};

// Names must be lower case and complete: the performance class is lowered, then compared whole,
// not by prefix.
const ClassEntry kClasses[] = {
    {"heavy_jet", 480},
    {"jet_transport", 450},
    {"turboprop_transport", 280},
    {"light_aircraft", 120},
    {"light", 120},
    {"737", 450},
    {"767", 470},
    {"a320", 450},
};

std::string Upper(const std::string& text) {
  std::string out;
  // The cast to unsigned char matters: toupper is undefined for negative char values.
  for (char c : text) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

TypeSpeed CruiseSpeedOf(const std::string& acType, const std::string& performanceClass) {
  const std::string type = Upper(acType);
  const Entry* best = nullptr;
  for (const Entry& e : kTypes) {
    const std::size_t n = std::strlen(e.code);
    // The longest code wins whatever the table order: "737-800" matches both "73" and "737" and
    // takes "737". A type shorter than a code cannot match it.
    if (type.compare(0, n, e.code) == 0 && (!best || n > std::strlen(best->code))) best = &e;
  }
  // The returned code points at a string literal, so it stays valid after the call.
  if (best) return TypeSpeed{best->knots, best->code};
  std::string lower;
  for (char c : performanceClass)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const ClassEntry& c : kClasses) {
    if (lower == c.name) return TypeSpeed{c.knots, c.name};
  }
  return TypeSpeed{450, "default"};
}

int DefaultFlightLevel(double distanceNm, int cruiseKnots) {
  if (cruiseKnots < 200) return std::clamp(static_cast<int>(20 + distanceNm / 10), 30, 100);
  if (cruiseKnots < 320) return std::clamp(static_cast<int>(100 + distanceNm / 4), 100, 250);
  // Dividing and multiplying by 10 as integers rounds down to a whole ten: 500 nm gives 316, then
  // 310. The upper limit is reached at 720 nm.
  return std::clamp(static_cast<int>(150 + distanceNm / 3) / 10 * 10, 150, 390);
}

}  // namespace fgimport
