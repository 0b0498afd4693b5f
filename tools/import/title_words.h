#pragma once

// Reading a model title into what it says: the aircraft type (the longest run
// of up to three words that spells a type of type_table, so "Boeing 777-300ER"
// is a B77W and "Dash 8 Q400" a DH8D; a model number with a customer code,
// "A330-343" or "737-8AS", is read as its series, A330-300 and 737-800), the
// airlines it names (an ICAO or IATA code written in capitals, or a name of
// airline_table, up to three words), and the words left over (makers' names
// left out), which name a livery or nothing.

#include <set>
#include <string>
#include <vector>

#include "tools/import/type_table.h"

namespace fgimport {

struct TitleWords {
  const TypeInfo* type = nullptr;  // null: the title names no known type
  bool freighter =
      false;  // "Cargo", "Freighter" or "Freight", or a freighter's type code ("747-400F", "77F")
  std::set<std::string> airlines;  // ICAO codes
  std::vector<std::string> words;  // the other words, squeezed, in order
};

// `icaoCodes`: airline codes read as airlines besides the table's (those of the traffic).
TitleWords ReadTitleWords(const std::string& title, const std::set<std::string>& icaoCodes);

// The type FlightGear's <actype> names ("73H", "A320-214", "Airbus_A321", "ERJ145", "c182rg"):
// read as a title, else by its longest leading spelling of three characters or more.
const TypeInfo* TypeOfFlightGearCode(const std::string& acType);

}  // namespace fgimport
