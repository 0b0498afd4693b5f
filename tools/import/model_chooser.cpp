/*
 * Finds the listed title closest to an aircraft. The constructor reads each title's words once and
 * remembers a generic title; Choose turns the aircraft into a Wanted, has RankOf compare it with
 * every candidate, and keeps the lowest rank. Listed is a separate path that looks a finished
 * title up by its text. The titles handed out are pointers into the chooser's own list, so they
 * last no longer than the chooser.
 */
#include "tools/import/model_chooser.h"

#include <cctype>
#include <cstdlib>
#include <tuple>

#include "tools/import/airline_table.h"

namespace fgimport {

const char* MatchLevelName(MatchLevel level) {
  switch (level) {
    case MatchLevel::kModelMap:
      return "model map";
    case MatchLevel::kTypeAndAirline:
      return "same type and airline";
    case MatchLevel::kType:
      return "same type, another airline";
    case MatchLevel::kFamily:
      return "same family";
    case MatchLevel::kSizeClass:
      return "same size class";
    case MatchLevel::kGeneric:
      return "generic title";
    case MatchLevel::kDefault:
      return "default";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

struct TitleChooser::Wanted {
  const TypeInfo* type = nullptr;
  SizeClass size = SizeClass::kUnknown;
  std::set<std::string> airlines;        // the operator, and the livery's airline where it is another
  std::string liveryAirline;             // the livery as an airline code, when it is another airline's
  std::vector<std::string> liveryWords;  // the livery's words when it is not an airline code
  bool cargo = false;                    // a freighter: FlightGear's flight type "cargo"
};

// Smaller is better, compared in order.
struct TitleChooser::Rank {
  // One past the last real level, meaning no match; Choose skips such ranks.
  int level = kMatchLevels;
  int airline = 0;  // 0: names the aircraft's airline
  int livery = 0;
  int role = 0;  // 1: a freighter's title for a passenger aircraft, or the other way round
  int seats = 0;
  int otherAirline = 0;  // 1: names another airline
  std::size_t words = 0;
  // The order here is the priority: role comes before seats, so for a passenger aircraft a
  // passenger title 50 seats off beats a freighter's title with the exact number, other things
  // being equal.
  auto Tie() const { return std::tie(level, airline, livery, role, seats, otherAirline, words); }
};

namespace {

bool NamesAny(const TitleWords& words, const std::set<std::string>& airlines) {
  for (const std::string& a : airlines) {
    if (words.airlines.count(a)) return true;
  }
  return false;
}

bool HasAllWords(const TitleWords& title, const std::vector<std::string>& wanted) {
  for (const std::string& w : wanted) {
    bool found = false;
    for (const std::string& t : title.words) found = found || t == w;
    if (!found) return false;
  }
  // With nothing wanted the answer is false, so an aircraft without livery words ranks all titles
  // of its type and airline alike on livery.
  return !wanted.empty();
}

std::string Lower(const std::string& text) {
  std::string out;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can give for non-ASCII bytes.
  for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

TitleChooser::TitleChooser(const std::vector<sim::ListedTitle>& titles,
                           const std::set<std::string>& icaoCodes)
    : icaoCodes_(icaoCodes) {
  bool genericFound = false;
  for (const sim::ListedTitle& t : titles) {
    titles_.push_back(Candidate{t.text, ReadTitleWords(t.text, icaoCodes_)});
    // The first title that names no known type becomes the last resort; if every title names one,
    // generic_ keeps its initial value.
    if (!genericFound && !titles_.back().words.type) {
      generic_ = titles_.size() - 1;
      genericFound = true;
    }
  }
}

TitleChooser::Rank TitleChooser::RankOf(const Candidate& c, const Wanted& w) const {
  Rank r;
  const TypeInfo* t = c.words.type;
  if (!t) return r;
  const bool ownAirline = NamesAny(c.words, w.airlines);
  // Set only when the title names some airline but none of the wanted ones, so a title naming no
  // airline ranks ahead of another airline's.
  r.otherAirline = !ownAirline && !c.words.airlines.empty() ? 1 : 0;
  if (w.type && t == w.type && ownAirline) {
    r.level = static_cast<int>(MatchLevel::kTypeAndAirline);
    const bool liveryNamed = w.liveryAirline.empty() ? HasAllWords(c.words, w.liveryWords)
                                                     : c.words.airlines.count(w.liveryAirline) > 0;
    r.livery = liveryNamed ? 0 : 1;
  } else if (w.type && t == w.type) {
    r.level = static_cast<int>(MatchLevel::kType);
  } else if (w.type && std::string(t->family) == w.type->family) {
    // Compared as text, since equal family names need not share an address.
    r.level = static_cast<int>(MatchLevel::kFamily);
    r.airline = ownAirline ? 0 : 1;
    // The distance counts both ways: for 180 wanted seats, a type with 200 (20 off) beats one with
    // 150 (30 off).
    r.seats = std::abs(t->seats - w.type->seats);
  } else if (w.size != SizeClass::kUnknown && t->size == w.size) {
    r.level = static_cast<int>(MatchLevel::kSizeClass);
    r.airline = ownAirline ? 0 : 1;
    r.seats = w.type ? std::abs(t->seats - w.type->seats) : 0;
  } else {
    return r;
  }
  r.role = c.words.freighter != w.cargo ? 1 : 0;
  r.words = c.words.words.size();
  return r;
}

TitleChoice TitleChooser::Choose(const FgAircraft& aircraft) const {
  Wanted w;
  w.type = TypeOfFlightGearCode(aircraft.acType);
  // When the type code is unknown, the model's text may still name a type; failing that, only the
  // performance class gives a size.
  if (!w.type) w.type = ReadTitleWords(aircraft.model, {}).type;
  w.size = w.type ? w.type->size : SizeClassOfPerformance(aircraft.performanceClass);
  const std::string code = Squeeze(aircraft.acType);
  // A trailing F in the type code marks a freighter too, but only when the type is known.
  w.cargo = Lower(aircraft.flightType) == "cargo" || (w.type && !code.empty() && code.back() == 'F');
  w.airlines.insert(Squeeze(aircraft.airline));
  const std::string livery = Squeeze(aircraft.livery);
  if (livery != Squeeze(aircraft.airline)) {
    // A livery counts as another airline only if it is a three-character code found in the traffic
    // or the airline table. Both airlines then count as the aircraft's own, and the livery rank
    // favours titles naming the livery's.
    if (livery.size() == 3 && (icaoCodes_.count(livery) || FindAirlineIcao(livery))) {
      w.liveryAirline = livery;
      w.airlines.insert(livery);
    } else {
      w.liveryWords = ReadTitleWords(aircraft.livery, {}).words;
    }
  }
  const Candidate* best = nullptr;
  Rank bestRank;
  for (const Candidate& c : titles_) {
    const Rank r = RankOf(c, w);
    // The strict comparison leaves equal ranks to the title that comes first in the list.
    if (r.level < kMatchLevels && (!best || r.Tie() < bestRank.Tie())) {
      best = &c;
      bestRank = r;
    }
  }
  // Needs at least one title in the list.
  if (!best) return TitleChoice{&titles_[generic_].text, MatchLevel::kGeneric};
  return TitleChoice{&best->text, static_cast<MatchLevel>(bestRank.level)};
}

const std::string* TitleChooser::Listed(const std::string& title) const {
  for (const Candidate& c : titles_) {
    if (c.text == title) return &c.text;
  }
  // Ignoring case comes second, so an exact match further down the list wins over a near one
  // higher up. The caller gets the list's spelling.
  const std::string lower = Lower(title);
  for (const Candidate& c : titles_) {
    if (Lower(c.text) == lower) return &c.text;
  }
  return nullptr;
}

}  // namespace fgimport
