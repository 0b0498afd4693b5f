/*
 * Splits a title into words and hands them out in a fixed order: first the longest run that spells
 * a type, then airlines among the words still free, then the rest, less the makers' names. The
 * `used` mark on each token carries the result from step to step, so no word counts as both type
 * and airline. Lookups take squeezed text; the raw text is kept for what squeezing loses, the
 * hyphen of a model number and the letter case of an airline code.
 */
#include "tools/import/title_words.h"

#include <cctype>

#include "tools/import/airline_table.h"

namespace fgimport {
namespace {

constexpr std::size_t kLongestRun = 3;  // words one type or airline name may take

struct Token {
  std::string raw;       // as written, with its hyphens
  std::string squeezed;  // see Squeeze
  bool used = false;
};

// The 0x80 bound keeps the answer to ASCII whatever the locale says, so the bytes of an accented
// letter split words. The hyphen stays in the word because SeriesOfModelNumber needs it.
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (std::isalnum(u) && u < 0x80) || c == '-';
}

std::vector<Token> Tokens(const std::string& text) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && IsWordChar(text[j])) ++j;
    Token t{text.substr(i, j - i), Squeeze(text.substr(i, j - i))};
    // A lone hyphen squeezes to nothing and is dropped, so "737 - 800" gives the neighbours 737
    // and 800, which join to "737800".
    if (!t.squeezed.empty()) out.push_back(t);
    i = j;
  }
  return out;
}

// "A330-343" -> "A330300", "737-8AS" -> "737800", "767-383ER" -> "767300ER": a series
// (three digits ending the part before the hyphen) and a model number with a
// two-character customer code, read as the series' plain model.
std::string SeriesOfModelNumber(const std::string& raw) {
  const std::size_t hyphen = raw.find('-');
  // Needs three characters before the hyphen and three after it; this also keeps the indexes and
  // the substr start below in range. "747-8F" is too short and gives empty text.
  if (hyphen == std::string::npos || hyphen < 3 || raw.size() < hyphen + 4) return "";
  auto digit = [&](std::size_t k) { return std::isdigit(static_cast<unsigned char>(raw[k])) != 0; };
  if (!digit(hyphen - 3) || !digit(hyphen - 2) || !digit(hyphen - 1) || !digit(hyphen + 1)) return "";
  return Squeeze(raw.substr(0, hyphen + 2) + "00" + raw.substr(hyphen + 4));
}

struct Run {
  std::size_t first = 0, count = 0, length = 0;
  const TypeInfo* type = nullptr;
  bool freighter = false;  // the spelling ends in F: "747-8F", "MD-11F", FlightGear's "75F"
};

// The longest run of words that spells a type; the earliest among equals.
Run FindTypeRun(const std::vector<Token>& tokens) {
  Run best;
  for (std::size_t first = 0; first < tokens.size(); ++first) {
    std::string joined;
    // A run that spells nothing does not end the search, since a longer one may: "Dash 8 Q400"
    // tries DASH (nothing), DASH8 (5 characters), then DASH8Q400 (9), which wins.
    for (std::size_t count = 1; count <= kLongestRun && first + count <= tokens.size(); ++count) {
      joined += tokens[first + count - 1].squeezed;
      const TypeInfo* type = FindTypeSpelling(joined);
      // Only a single word is tried as a model number, and only when its own spelling is unknown.
      // Its length still counts as written: "A330-343" scores 7.
      if (!type && count == 1) type = FindTypeSpelling(SeriesOfModelNumber(tokens[first].raw));
      if (type && joined.size() > best.length)
        best = Run{first, count, joined.size(), type, joined.back() == 'F'};
    }
  }
  return best;
}

bool WrittenInCapitals(const std::string& raw) {
  for (char c : raw) {
    if (std::islower(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// An airline code (one word in capitals) or name (up to three words) starting at
// `first`, the longest; the words it takes, 0 if none.
std::size_t ReadAirline(const std::vector<Token>& tokens, std::size_t first,
                        const std::set<std::string>& icaoCodes, std::set<std::string>* airlines) {
  std::string joined, found;
  std::size_t taken = 0;
  for (std::size_t count = 1; count <= kLongestRun && first + count <= tokens.size(); ++count) {
    const Token& t = tokens[first + count - 1];
    // A name cannot reach across a word already taken by the type or by an earlier airline.
    if (t.used) break;
    joined += t.squeezed;
    if (const AirlineInfo* named = FindAirlineName(joined)) {
      found = named->icao;
      taken = count;
    } else if (count == 1 && WrittenInCapitals(t.raw)) {
      const AirlineInfo* coded = joined.size() == 2 ? FindAirlineIata(joined) : FindAirlineIcao(joined);
      if (coded) {
        found = coded->icao;
        taken = 1;
      } else if (joined.size() == 3 && icaoCodes.count(joined)) {
        found = joined;
        taken = 1;
      }
    }
  }
  if (taken > 0) airlines->insert(found);
  return taken;
}

bool IsMakerWord(const std::string& squeezed) {
  static const std::set<std::string> makers = {
      "AIRBUS", "BOEING", "EMBRAER", "BOMBARDIER", "CANADAIR",   "DEHAVILLAND", "MCDONNELL", "DOUGLAS",
      "FOKKER", "CESSNA", "PIPER",   "BEECH",      "BEECHCRAFT", "SAAB",        "SUKHOI"};
  return makers.count(squeezed) > 0;
}

}  // namespace

TitleWords ReadTitleWords(const std::string& title, const std::set<std::string>& icaoCodes) {
  std::vector<Token> tokens = Tokens(title);
  TitleWords out;
  // The type is claimed before the airlines, so letters that belong to a type are not also read as
  // an airline code.
  const Run run = FindTypeRun(tokens);
  out.type = run.type;
  for (std::size_t k = run.first; k < run.first + run.count; ++k) tokens[k].used = true;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].used) continue;
    const std::size_t taken = ReadAirline(tokens, k, icaoCodes, &out.airlines);
    for (std::size_t m = k; m < k + taken; ++m) tokens[m].used = true;
    // The loop's own ++k adds the last step, landing on the word after the airline.
    if (taken > 0) k += taken - 1;
  }
  out.freighter = run.freighter;
  for (const Token& t : tokens) {
    if (t.used || IsMakerWord(t.squeezed)) continue;
    out.words.push_back(t.squeezed);
    out.freighter =
        out.freighter || t.squeezed == "CARGO" || t.squeezed == "FREIGHTER" || t.squeezed == "FREIGHT";
  }
  return out;
}

const TypeInfo* TypeOfFlightGearCode(const std::string& acType) {
  const TitleWords words = ReadTitleWords(acType, {});
  if (words.type) return words.type;
  const std::string squeezed = Squeeze(acType);
  // Drops one character at a time from the end, so the most specific spelling wins: "777-300SF"
  // goes 777300SF, 777300S, 777300 and gives B773, before the shorter 777 could give B772.
  // Stopping at three also keeps the unsigned counter from wrapping.
  for (std::size_t n = squeezed.size(); n >= 3; --n) {
    if (const TypeInfo* type = FindTypeSpelling(squeezed.substr(0, n))) return type;
  }
  return nullptr;
}

}  // namespace fgimport
