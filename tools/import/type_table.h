#pragma once

// The aircraft types the model matching knows: each with its family and its
// size class, and the spellings by which titles and FlightGear name it (ICAO
// designators such as B738, FlightGear's IATA codes such as 73H, and the model
// names titles write: "737-800", "Boeing 777-300ER", "Dash 8 Q400").
// docs/import.md lists the families and size classes.

#include <string>

namespace fgimport {

enum class SizeClass {
  kUnknown,
  kLight,
  kBusinessJet,
  kTurboprop,
  kRegionalJet,
  kNarrowBody,
  kWideBody,
  kJumbo
};

const char* SizeClassName(SizeClass size);

struct TypeInfo {
  const char* designator;  // the ICAO designator (or the name the table gives a type without one)
  const char* family;      // types a model of one can stand in for
  SizeClass size;
  int seats;              // typical seats: the nearest stands in within a family or class
  const char* spellings;  // '|'-separated, compared as squeezed text (see Squeeze)
};

// Upper case, letters and digits only: "Boeing 737-800" -> "BOEING737800".
std::string Squeeze(const std::string& text);

// The type whose spelling is exactly this squeezed text; null if none.
const TypeInfo* FindTypeSpelling(const std::string& squeezed);

// The size class FlightGear's performance class implies (heavy_jet, jet_transport,
// turboprop_transport, light_aircraft, ...); kUnknown for others.
SizeClass SizeClassOfPerformance(const std::string& performanceClass);

}  // namespace fgimport
