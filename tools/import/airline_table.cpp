/*
 * Holds a constant table of airlines and answers exact lookups in it by ICAO code, IATA code or
 * name. The first lookup of any kind builds three maps from the table, and later ones reuse them.
 * The maps hold pointers into the table, so a result stays valid for the whole run and is not the
 * caller's to free. Names pass through Squeeze when they are indexed, while codes are indexed just
 * as the table spells them.
 */
#include "tools/import/airline_table.h"

#include <algorithm>
#include <map>

#include "tools/import/type_table.h"

namespace fgimport {
namespace {

// A row is an ICAO code, an IATA code and the names. Write codes in the form Squeeze gives, since
// they are indexed unchanged but looked up with squeezed text. The order of the rows matters only
// if two of them share a key.
const AirlineInfo kAirlines[] = {
    {"AAL", "AA", "American|American Airlines"},
    {"ACA", "AC", "Air Canada"},
    {"AEA", "UX", "Air Europa"},
    {"AEE", "A3", "Aegean|Aegean Airlines"},
    {"AFL", "SU", "Aeroflot"},
    {"AFR", "AF", "Air France"},
    {"AHY", "J2", "Azerbaijan Airlines|AZAL"},
    {"AIC", "AI", "Air India"},
    {"AJA", "", "AnadoluJet"},
    {"AJX", "NQ", "Air Japan"},
    {"AKX", "EH", "ANA Wings"},
    {"ALK", "UL", "SriLankan|SriLankan Airlines"},
    {"AMX", "AM", "Aeromexico"},
    {"ANA", "NH", "ANA|All Nippon|All Nippon Airways"},
    {"ANG", "PX", "Air Niugini"},
    {"ANZ", "NZ", "Air New Zealand"},
    {"ASA", "AS", "Alaska|Alaska Airlines"},
    {"ATN", "8C", "ATI|Air Transport International"},
    {"AUA", "OS", "Austrian|Austrian Airlines"},
    {"AUI", "PS", "Ukraine International|UIA"},
    {"AVA", "AV", "Avianca"},
    {"AXM", "AK", "AirAsia"},
    {"AZA", "AZ", "Alitalia"},
    {"BAW", "BA", "British Airways|British"},
    {"BCS", "QY", "European Air Transport"},
    {"BEL", "SN", "Brussels Airlines|Brussels"},
    {"BRU", "B2", "Belavia"},
    {"BTI", "BT", "airBaltic|Air Baltic"},
    {"CAL", "CI", "China Airlines"},
    {"CCA", "CA", "Air China"},
    {"CEB", "5J", "Cebu Pacific"},
    {"CES", "MU", "China Eastern"},
    {"CFG", "DE", "Condor"},
    {"CLH", "CL", "Lufthansa CityLine|CityLine"},
    {"CLX", "CV", "Cargolux"},
    {"CMP", "CM", "Copa|Copa Airlines"},
    {"CPA", "CX", "Cathay Pacific|Cathay"},
    {"CSA", "OK", "Czech Airlines|CSA"},
    {"CSN", "CZ", "China Southern"},
    {"DAH", "AH", "Air Algerie"},
    {"DAL", "DL", "Delta|Delta Air Lines"},
    {"DHK", "D0", "DHL"},
    {"DLH", "LH", "Lufthansa"},
    {"EIN", "EI", "Aer Lingus"},
    {"EJU", "EC", "easyJet Europe"},
    {"ELY", "LY", "El Al"},
    {"ETD", "EY", "Etihad|Etihad Airways"},
    {"EVA", "BR", "EVA Air"},
    {"EWG", "EW", "Eurowings"},
    {"EXS", "LS", "Jet2"},
    {"EZS", "DS", "easyJet Switzerland"},
    {"EZY", "U2", "easyJet"},
    {"FDB", "FZ", "flydubai"},
    {"FDX", "FX", "FedEx"},
    {"FIN", "AY", "Finnair"},
    {"GFA", "GF", "Gulf Air"},
    {"GIA", "GA", "Garuda|Garuda Indonesia"},
    {"GLO", "G3", "GOL"},
    {"HAL", "HA", "Hawaiian|Hawaiian Airlines"},
    {"HOP", "A5", "HOP"},
    {"HVN", "VN", "Vietnam Airlines"},
    {"IAW", "IA", "Iraqi Airways"},
    {"IBE", "IB", "Iberia"},
    {"IBS", "I2", "Iberia Express"},
    {"ICE", "FI", "Icelandair"},
    {"JAL", "JL", "Japan Airlines|JAL"},
    {"JBU", "B6", "JetBlue"},
    {"JST", "JQ", "Jetstar"},
    {"KAC", "KU", "Kuwait Airways"},
    {"KAL", "KE", "Korean Air|Korean"},
    {"KLM", "KL", "KLM|Royal Dutch Airlines"},
    {"KQA", "KQ", "Kenya Airways"},
    {"KZR", "KC", "Air Astana"},
    {"LAN", "LA", "LATAM|LAN"},
    {"LGL", "LG", "Luxair"},
    {"LNI", "JT", "Lion Air"},
    {"LOG", "LM", "Loganair"},
    {"LOT", "LO", "LOT|LOT Polish"},
    {"MAS", "MH", "Malaysia Airlines|Malaysia"},
    {"MEA", "ME", "Middle East Airlines|MEA"},
    {"MSR", "MS", "EgyptAir"},
    {"NAX", "DY", "Norwegian"},
    {"OMA", "WY", "Oman Air"},
    {"PAL", "PR", "Philippine Airlines|Philippine"},
    {"PGT", "PC", "Pegasus"},
    {"PIA", "PK", "Pakistan International|PIA"},
    {"QFA", "QF", "Qantas"},
    {"QLK", "", "QantasLink"},
    {"QTR", "QR", "Qatar|Qatar Airways"},
    {"QXE", "QX", "Horizon|Horizon Air"},
    {"RAM", "AT", "Royal Air Maroc"},
    {"RJA", "RJ", "Royal Jordanian"},
    {"ROT", "RO", "TAROM"},
    {"RPA", "YX", "Republic|Republic Airways"},
    {"RXA", "ZL", "Rex|Regional Express"},
    {"RYR", "FR", "Ryanair"},
    {"SAA", "SA", "South African|South African Airways"},
    {"SAS", "SK", "SAS|Scandinavian"},
    {"SBI", "S7", "S7|S7 Airlines|Siberia"},
    {"SDM", "FV", "Rossiya"},
    {"SIA", "SQ", "Singapore|Singapore Airlines"},
    {"SKW", "OO", "SkyWest"},
    {"SVA", "SV", "Saudia"},
    {"SVR", "U6", "Ural Airlines"},
    {"SWR", "LX", "Swiss"},
    {"SXS", "XQ", "SunExpress"},
    {"TAP", "TP", "TAP|TAP Air Portugal"},
    {"TAR", "TU", "Tunisair"},
    {"TGW", "TR", "Scoot"},
    {"THA", "TG", "Thai|Thai Airways"},
    {"THY", "TK", "Turkish|Turkish Airlines"},
    {"TRA", "HV", "Transavia"},
    {"TSC", "TS", "Air Transat|Transat"},
    {"TVF", "TO", "Transavia France"},
    {"TVS", "QS", "Smartwings|Travel Service"},
    {"UAE", "EK", "Emirates"},
    {"UAL", "UA", "United|United Airlines"},
    {"UPS", "5X", "UPS"},
    {"UTA", "UT", "UTair"},
    {"UZB", "HY", "Uzbekistan Airways"},
    {"VIR", "VS", "Virgin Atlantic"},
    {"VLG", "VY", "Vueling"},
    {"VOE", "V7", "Volotea"},
    {"VOZ", "VA", "Virgin Australia"},
    {"WEN", "WR", "WestJet Encore"},
    {"WIF", "WF", "Wideroe"},
    {"WJA", "WS", "WestJet"},
    {"WZZ", "W6", "Wizz Air|Wizz"},
};

// Three ways into the same rows. A row can stand in the name map several times, once for each
// different spelling.
struct Index {
  std::map<std::string, const AirlineInfo*> icao, iata, name;
};

Index BuildIndex() {
  Index index;
  for (const AirlineInfo& a : kAirlines) {
    // emplace never replaces an entry, so of two rows with the same key the earlier one wins, in
    // all three maps.
    index.icao.emplace(a.icao, &a);
    // Rows without an IATA code, such as AJA and QLK, stay out; otherwise an empty key would find
    // the first of them.
    if (*a.iata) index.iata.emplace(a.iata, &a);
    const std::string all = a.names;
    std::size_t start = 0;
    // Cuts the names at the bars. "ANA|All Nippon|All Nippon Airways" gives the pieces at 0 to 3,
    // 4 to 14 and 15 to 33; start then becomes 34, past the size of 33, and the loop ends. An
    // empty list or a bar at the end would add an empty piece as a name, so the table must have
    // neither.
    while (start <= all.size()) {
      // After the last bar find returns npos. min turns it into the end of the string; without
      // that, bar + 1 would wrap to 0 and the loop would start over for ever.
      const std::size_t bar = std::min(all.find('|', start), all.size());
      index.name.emplace(Squeeze(all.substr(start, bar - start)), &a);
      start = bar + 1;
    }
  }
  return index;
}

// Built on the first call, which the language makes safe even when several threads arrive
// together. Nothing changes the maps afterwards, so they can be read without a lock.
const Index& TheIndex() {
  static const Index index = BuildIndex();
  return index;
}

// Whole keys only: there is no prefix or near match. A miss gives null and adds nothing to the
// map.
const AirlineInfo* Find(const std::map<std::string, const AirlineInfo*>& index, const std::string& key) {
  const auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

// The three lookups differ only in the map they read. One text can be a key in more than one of
// them, as "KLM" is both a code and a name, so the caller decides which kind to try first.
const AirlineInfo* FindAirlineIcao(const std::string& squeezed) { return Find(TheIndex().icao, squeezed); }
const AirlineInfo* FindAirlineIata(const std::string& squeezed) { return Find(TheIndex().iata, squeezed); }
const AirlineInfo* FindAirlineName(const std::string& squeezed) { return Find(TheIndex().name, squeezed); }

}  // namespace fgimport
