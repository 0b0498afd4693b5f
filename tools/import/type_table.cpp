/*
 * Holds the fixed table of aircraft types and answers lookups in it by spelling. The first lookup
 * splits the '|'-separated spellings of every row and stores them squeezed in a map that later
 * lookups share. Spellings and queries must go through the same Squeeze, or they would not meet.
 * The map points at rows of the static table, so the pointers handed out stay valid while the
 * program runs and callers must not free them. Size classes have two helpers of their own, one
 * giving a class its display text and one deriving a class from a FlightGear performance class;
 * neither uses the map.
 */
#include "tools/import/type_table.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace fgimport {
namespace {

using S = SizeClass;

// Seats are typical two-class figures, only used to find the nearest type.
const TypeInfo kTypes[] = {
    // Airbus
    {"A318", "A320", S::kNarrowBody, 110, "A318|318|A318-100"},
    {"A319", "A320", S::kNarrowBody, 130, "A319|319|A319-100"},
    {"A320", "A320", S::kNarrowBody, 160, "A320|320|A320-200|A320CEO|32S"},
    {"A321", "A320", S::kNarrowBody, 190, "A321|321|A321-200|A321CEO"},
    {"A19N", "A320", S::kNarrowBody, 135, "A19N|31N|A319NEO"},
    {"A20N", "A320", S::kNarrowBody, 165, "A20N|32N|20N|A320NEO|A320N"},
    {"A21N", "A320", S::kNarrowBody, 200, "A21N|32Q|A321NEO|A321N|A321LR|A321XLR"},
    {"BCS1", "A220", S::kNarrowBody, 110, "BCS1|221|CS1|A220-100|CS100|CSERIES100"},
    {"BCS3", "A220", S::kNarrowBody, 135, "BCS3|223|CS3|A220-300|CS300|CSERIES300|A220"},
    {"A30B", "A300", S::kWideBody, 250, "A30B|AB3|AB4|300B2|300B4|A300B2|A300B4|A300"},
    {"A306", "A300", S::kWideBody, 260, "A306|AB6|ABY|ABF|300-600|300-600R|A300-600|A300-600R|A300-600F"},
    {"A310", "A300", S::kWideBody, 220, "A310|310|312|313|A310-200|A310-300"},
    {"A332", "A330", S::kWideBody, 250, "A332|332|33X|A330-200|A330-200F"},
    {"A333", "A330", S::kWideBody, 290, "A333|333|33Y|A330-300|A330"},
    {"A338", "A330", S::kWideBody, 257, "A338|338|A330-800|A330-800NEO"},
    {"A339", "A330", S::kWideBody, 290, "A339|339|A330-900|A330-900NEO|A330NEO"},
    {"A342", "A340", S::kWideBody, 260, "A342|342|A340-200"},
    {"A343", "A340", S::kWideBody, 280, "A343|343|A340-300|A340"},
    {"A345", "A340", S::kWideBody, 300, "A345|345|A340-500"},
    {"A346", "A340", S::kWideBody, 350, "A346|346|A340-600"},
    {"A359", "A350", S::kWideBody, 315, "A359|359|A350-900|A350|A350XWB"},
    {"A35K", "A350", S::kWideBody, 360, "A35K|351|35X|A350-1000"},
    {"A388", "A380", S::kJumbo, 520, "A388|388|380|A380|A380-800"},
    // Boeing
    {"B712", "DC-9", S::kNarrowBody, 110, "B712|717|B717|717-200"},
    {"B731", "737", S::kNarrowBody, 100, "B731|731|737-100"},
    {"B732", "737", S::kNarrowBody, 115, "B732|732|737-200"},
    {"B733", "737", S::kNarrowBody, 140, "B733|733|73Y|73F|737-300"},
    {"B734", "737", S::kNarrowBody, 150, "B734|734|73P|737-400"},
    {"B735", "737", S::kNarrowBody, 120, "B735|735|737-500"},
    {"B736", "737", S::kNarrowBody, 115, "B736|736|737-600"},
    {"B737", "737", S::kNarrowBody, 140, "B737|73G|73W|737-700|737-700W"},
    {"B738", "737", S::kNarrowBody, 170, "B738|738|73H|73K|737-800|737-800W|737|737NG"},
    {"B739", "737", S::kNarrowBody, 180, "B739|739|73J|737-900|737-900ER|739ER"},
    {"B37M", "737", S::kNarrowBody, 140, "B37M|7M7|737MAX7|737-7MAX|737-7"},
    {"B38M", "737", S::kNarrowBody, 175, "B38M|7M8|737MAX8|737-8MAX|737MAX|737-8|737MAX200"},
    {"B39M", "737", S::kNarrowBody, 190, "B39M|7M9|737MAX9|737-9MAX|737-9"},
    {"B3XM", "737", S::kNarrowBody, 200, "B3XM|7MJ|737MAX10|737-10MAX|737-10"},
    {"B741", "747", S::kJumbo, 400, "B741|741|747-100"},
    {"B742", "747", S::kJumbo, 400, "B742|742|747-200"},
    {"B743", "747", S::kJumbo, 400, "B743|743|747-300"},
    {"B744", "747", S::kJumbo, 410, "B744|744|74Y|74F|747-400|747-400F|747-400ERF|747|B747"},
    {"B748", "747", S::kJumbo, 460, "B748|748|74H|74N|747-8|747-8I|747-8F"},
    {"B752", "757", S::kNarrowBody, 200, "B752|752|75F|757-200|757-200F|757|B757"},
    {"B753", "757", S::kNarrowBody, 240, "B753|753|757-300"},
    {"B762", "767", S::kWideBody, 215, "B762|762|76X|767-200|767-200ER"},
    {"B763", "767", S::kWideBody, 260, "B763|763|76Y|767-300|767-300ER|767-300F|767|B767"},
    {"B764", "767", S::kWideBody, 300, "B764|764|767-400|767-400ER"},
    {"B772", "777", S::kWideBody, 310, "B772|772|777-200|777-200ER|777|B777"},
    {"B77L", "777", S::kWideBody, 320, "B77L|77L|77F|777-200LR|777F|777-200F"},
    {"B773", "777", S::kWideBody, 370, "B773|773|777-300"},
    {"B77W", "777", S::kWideBody, 370, "B77W|77W|777-300ER"},
    {"B778", "777", S::kWideBody, 380, "B778|778|777-8|777-8X"},
    {"B779", "777", S::kWideBody, 410, "B779|779|777-9|777-9X"},
    {"B788", "787", S::kWideBody, 240, "B788|788|787-8|787"},
    {"B789", "787", S::kWideBody, 290, "B789|789|787-9"},
    {"B78X", "787", S::kWideBody, 320, "B78X|781|78X|787-10"},
    // McDonnell Douglas
    {"DC93", "DC-9", S::kNarrowBody, 110, "DC93|DC9|DC-9|D93"},
    {"MD82", "DC-9", S::kNarrowBody, 150, "MD82|M82|M80|MD-80|MD-82"},
    {"MD83", "DC-9", S::kNarrowBody, 150, "MD83|M83|MD-83"},
    {"MD88", "DC-9", S::kNarrowBody, 150, "MD88|M88|MD-88"},
    {"MD90", "DC-9", S::kNarrowBody, 160, "MD90|M90|MD-90"},
    {"DC10", "DC-10", S::kWideBody, 270, "DC10|D10|D1F|DC-10|DC-10-30|MD-10"},
    {"MD11", "DC-10", S::kWideBody, 290, "MD11|M11|M1F|MD-11|MD-11F"},
    // Embraer
    {"E135", "ERJ", S::kRegionalJet, 37, "E135|ER3|ERJ135|EMB135|ERJ-135"},
    {"E140", "ERJ", S::kRegionalJet, 44, "E140|ERD|ERJ140|EMB140|ERJ-140"},
    {"E145", "ERJ", S::kRegionalJet, 50, "E145|ER4|ERJ|ERJ145|EMB145|ERJ-145"},
    {"E170", "E-Jet", S::kRegionalJet, 76, "E170|E70|ERJ170|EMB170|E-170|EMBRAER170|ERJ-170"},
    {"E175", "E-Jet", S::kRegionalJet, 80, "E175|E75|E75L|E75S|ERJ175|EMB175|EMBRAER175|ERJ-175"},
    {"E190", "E-Jet", S::kRegionalJet, 100, "E190|E90|ERJ190|EMB190|EMBRAER190|ERJ-190"},
    {"E195", "E-Jet", S::kRegionalJet, 120, "E195|E95|ERJ195|EMB195|EMBRAER195|ERJ-195"},
    {"E290", "E-Jet", S::kRegionalJet, 105, "E290|290|E190E2|E2-190"},
    {"E295", "E-Jet", S::kRegionalJet, 132, "E295|295|E195E2|E2-195"},
    // Canadair and de Havilland Canada
    {"CRJ1", "CRJ", S::kRegionalJet, 50, "CRJ1|CR1|CRJ100|CRJ-100"},
    {"CRJ2", "CRJ", S::kRegionalJet, 50, "CRJ2|CR2|CRJ200|CRJ-200|CRJ"},
    {"CRJ7", "CRJ", S::kRegionalJet, 70, "CRJ7|CR7|CRJ700|CRJ-700"},
    {"CRJ9", "CRJ", S::kRegionalJet, 90, "CRJ9|CR9|CRJ900|CRJ-900"},
    {"CRJX", "CRJ", S::kRegionalJet, 100, "CRJX|CRK|CRJ1000|CRJ-1000"},
    {"DH8A", "Dash 8", S::kTurboprop, 37, "DH8A|DH1|DHC-8-100|DHC8-100|DASH8-100|DASH8Q100|Q100"},
    {"DH8B", "Dash 8", S::kTurboprop, 37, "DH8B|DH2|DHC-8-200|DHC8-200|DASH8-200|DASH8Q200|Q200"},
    {"DH8C", "Dash 8", S::kTurboprop, 50, "DH8C|DH3|DHC-8-300|DHC8-300|DASH8-300|DASH8Q300|Q300"},
    {"DH8D", "Dash 8", S::kTurboprop, 76,
     "DH8D|DH4|DHC-8-400|DHC8-400|DHC-8-402|DASH8-400|DASH8Q400|Q400|DASH8|DHC8"},
    {"DHC6", "DHC-6", S::kTurboprop, 19, "DHC6|DHT|DHC-6|TWINOTTER"},
    // Other airliners
    {"AT43", "ATR", S::kTurboprop, 46, "AT43|AT4|ATR42|ATR-42|ATR42-300"},
    {"AT45", "ATR", S::kTurboprop, 48, "AT45|AT5|AT46|ATR42-500|ATR42-600"},
    {"AT72", "ATR", S::kTurboprop, 70, "AT72|AT7|ATR|ATR72|ATR-72|ATR72-200|ATR72-500"},
    {"AT76", "ATR", S::kTurboprop, 72, "AT76|ATR72-600"},
    {"F70", "Fokker", S::kRegionalJet, 80, "F70|FOKKER70"},
    {"F100", "Fokker", S::kRegionalJet, 100, "F100|100|FOKKER100"},
    {"B462", "BAe 146", S::kRegionalJet, 90, "B462|142|146|BAE146|BAE146-200|146-200"},
    {"RJ85", "BAe 146", S::kRegionalJet, 85, "RJ85|AR8|AVRORJ85"},
    {"RJ1H", "BAe 146", S::kRegionalJet, 100, "RJ1H|AR1|AVRORJ100|RJ100"},
    {"SU95", "SSJ", S::kRegionalJet, 98, "SU95|SU9|SSJ100|SSJ-100|SUPERJET100|RRJ95"},
    {"SF34", "Saab", S::kTurboprop, 34, "SF34|SF3|SAAB340"},
    {"SB20", "Saab", S::kTurboprop, 50, "SB20|S20|SAAB2000"},
    {"JS32", "Jetstream", S::kTurboprop, 19, "JS32|J32|JS31|J31|JETSTREAM31|JETSTREAM32"},
    {"JS41", "Jetstream", S::kTurboprop, 29, "JS41|J41|JETSTREAM41"},
    {"B190", "Beech", S::kTurboprop, 19, "B190|BEH|B1900|B1900D|BEECH1900|BEECH1900D|1900D"},
    {"BE20", "Beech", S::kTurboprop, 9, "BE20|BEECH200|KINGAIR|KINGAIR200|B200|BE200"},
    // Light aircraft and business jets
    {"C208", "Cessna", S::kLight, 9, "C208|CN1|C208B|CESSNA208|CARAVAN|GRANDCARAVAN"},
    {"BN2P", "Islander", S::kLight, 9, "BN2P|BNI|BN2|BN-2|ISLANDER"},
    {"C172", "Cessna", S::kLight, 4, "C172|172|CESSNA172|SKYHAWK"},
    {"C177", "Cessna", S::kLight, 4, "C177|177|CESSNA177|CARDINAL"},
    {"C182", "Cessna", S::kLight, 4, "C182|182|CESSNA182|SKYLANE|C182RG"},
    {"C310", "Cessna", S::kLight, 5, "C310|CESSNA310"},
    {"PA28", "Piper", S::kLight, 4, "PA28|PA-28|CHEROKEE"},
    {"J3", "Piper", S::kLight, 2, "J3|J3CUB|CUB|PIPERCUB"},
    {"GLID", "Glider", S::kLight, 1, "GLID|GLIDER|SAILPLANE|CENTRAIR101"},
    {"C550", "Citation", S::kBusinessJet, 8, "C550|C560|CITATION|CITATIONBRAVO|CITATIONII|CITATIONV"},
    {"LJ45", "Learjet", S::kBusinessJet, 8, "LJ45|LJ35|LEARJET|LEARJET45|LEARJET35"},
};

// Turns each row's spelling string into map keys that point back at the row. Rows are taken in
// table order, which decides who owns a spelling that two rows share: one added to a later row has
// no effect if an earlier row already has it.
std::map<std::string, const TypeInfo*> BuildSpellings() {
  std::map<std::string, const TypeInfo*> out;
  // Must be a reference: the map stores the address of `t`, and a copy would be gone after each
  // round.
  for (const TypeInfo& t : kTypes) {
    const std::string all = t.spellings;
    std::size_t start = 0;
    // For "A318|318|A318-100", 17 characters long, the pieces start at 0, 5 and 9. The last one
    // ends at 17, which sets `start` to 18 and ends the loop.
    while (start <= all.size()) {
      // After the last bar, find returns npos, the largest size_t; min turns that into the end of
      // the string, so the last piece is read like the others.
      const std::size_t bar = std::min(all.find('|', start), all.size());
      // Spellings of one row may also meet once squeezed: "DC9" and "DC-9" both become "DC9", and
      // the second insert changes nothing.
      out.emplace(Squeeze(all.substr(start, bar - start)), &t);  // the first type to name a spelling keeps it
      start = bar + 1;
    }
  }
  return out;
}

}  // namespace

// Returns string literals, so the caller may keep the pointer and must not free it. The switch has
// no default, which lets compilers that check enum switches warn when a new size class is added
// without a text.
const char* SizeClassName(SizeClass size) {
  switch (size) {
    case S::kLight:
      return "light aircraft";
    case S::kBusinessJet:
      return "business jet";
    case S::kTurboprop:
      return "turboprop airliner";
    case S::kRegionalJet:
      return "regional jet";
    case S::kNarrowBody:
      return "narrow-body jet";
    case S::kWideBody:
      return "wide-body jet";
    case S::kJumbo:
      return "four-engined jumbo";
    // Shares the return after the switch, which also covers a value outside the enum.
    case S::kUnknown:
      break;
  }
  return "unknown size";
}

// Each character is judged on its own, so squeezing words one by one and joining them gives the
// same text as squeezing the whole title. FindTypeRun relies on this when it builds "DASH8Q400"
// from three words. Squeezing twice changes nothing more, and text without ASCII letters or digits
// gives an empty string.
std::string Squeeze(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The ctype functions take values of unsigned char; a negative char from non-ASCII text would
    // be undefined behaviour.
    const auto u = static_cast<unsigned char>(c);
    // isalnum may accept bytes above 0x7F in some locales. The bound drops them, so the keys do
    // not depend on the locale.
    if (std::isalnum(u) && u < 0x80) out.push_back(static_cast<char>(std::toupper(u)));
  }
  return out;
}

// The caller must squeeze first, and the whole text must match: "737800" finds B738, while
// "737-800" and "BOEING737800" find nothing. That is why the title reader tries runs from each
// word instead of passing the full title.
const TypeInfo* FindTypeSpelling(const std::string& squeezed) {
  // Built once, on the first call, and only read afterwards. C++ makes the initialisation of a
  // local static safe when several threads arrive together, and finding in a map that no longer
  // changes needs no lock.
  static const std::map<std::string, const TypeInfo*> spellings = BuildSpellings();
  const auto it = spellings.find(squeezed);
  return it == spellings.end() ? nullptr : it->second;
}

// Ignores letter case but does not squeeze, so the underscore counts: "Heavy_Jet" matches and
// "heavy-jet" does not. The answer is coarse: it is never a regional jet, a business jet or a
// jumbo, whatever the aircraft.
SizeClass SizeClassOfPerformance(const std::string& performanceClass) {
  std::string lower;
  for (char c : performanceClass)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // Besides the general class names, these tests accept a few type names used as a class, here
  // "767" and below "737" and "a320". They are compared as plain text and do not go through the
  // type table.
  if (lower == "heavy_jet" || lower == "767") return S::kWideBody;
  if (lower == "jet_transport" || lower == "737" || lower == "a320") return S::kNarrowBody;
  if (lower == "turboprop_transport") return S::kTurboprop;
  if (lower == "light_aircraft" || lower == "light" || lower == "ga") return S::kLight;
  // Empty or unlisted text ends here, so a caller must be ready for a size that is not known.
  return S::kUnknown;
}

}  // namespace fgimport
