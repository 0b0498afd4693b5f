#include "motion/taxi_path_match.h"

#include <cmath>
#include <cstring>

#include "traffic/ground_sequence.h"

bool TaxiPathServes(const TaxiPath& path, const char* icao, uint16_t flightNumber) {
  if (icao == nullptr) return false;
  return path.flightNumber == flightNumber && std::strncmp(path.icao, icao, 4) == 0;
}

const TaxiPath* FindTaxiPath(const TaxiPath* head, const char* icao, uint16_t flightNumber, char code,
                             char otherCode) {
  for (const TaxiPath* path = head; path != nullptr; path = path->next) {
    if (path->pathCode != code && path->pathCode != otherCode) continue;
    if (TaxiPathServes(*path, icao, flightNumber)) return path;
  }
  return nullptr;
}

const TaxiNode* NodeAt(const TaxiPath& path, int32_t index) {
  if (index < 0) return nullptr;
  const TaxiNode* node = path.nodes;
  for (int32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node;
}

const TaxiNode* LastNode(const TaxiPath& path) {
  const TaxiNode* node = path.nodes;
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

OffsetVector AlongHeading(double feet, double headingRad) {
  return OffsetVector{feet * std::sin(headingRad), 0.0, feet * std::cos(headingRad)};
}

GeoPosition AtAltitude(double latitude, double longitude, double altitudeFt) {
  return GeoPosition{latitude, longitude, altitudeFt};
}

double GroundAltitude(const GroundSequence& record) {
  return static_cast<double>(record.groundHeight) + static_cast<double>(record.elevation);
}
