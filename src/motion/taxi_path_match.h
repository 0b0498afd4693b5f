#pragma once

#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"

// What the arrival and departure sequences share: finding the path an airport
// files for a flight, walking its nodes by index, and turning a distance along
// a heading into the displacement handed to HostOffsetPosition.

// True when the path is filed under this airport code and flight number. The
// codes are compared as text of at most four characters that ends at the
// first NUL, so a shorter code matches only the same code.
bool TaxiPathServes(const TaxiPath& path, const char* icao, uint16_t flightNumber);

// The first path of the list, in file order, that serves the airport and
// flight and carries one of the two codes (for instance 'A' and 'a'); null
// when there is none.
const TaxiPath* FindTaxiPath(const TaxiPath* head, const char* icao, uint16_t flightNumber, char code,
                             char otherCode);

// The node at the 0-based index, walking from the head; null past the end or
// for a negative index.
const TaxiNode* NodeAt(const TaxiPath& path, int32_t index);

// The path's last node; null when it has none.
const TaxiNode* LastNode(const TaxiPath& path);

// Displacement of `feet` along `headingRad` (clockwise from north) as the
// east/up/north vector (feet * sin h, 0, feet * cos h).
OffsetVector AlongHeading(double feet, double headingRad);

// A position with the latitude and longitude (arc-seconds) of the point and
// the given altitude (feet).
GeoPosition AtAltitude(double latitude, double longitude, double altitudeFt);

struct GroundSequence;

// Feet at which the record's object rides on the ground: groundHeight above
// the airport elevation.
double GroundAltitude(const GroundSequence& record);
