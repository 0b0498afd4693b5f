#pragma once

// Choosing a title of the simulator's model list for a FlightGear aircraft,
// best first:
//   1. the same type and airline: a title that names the aircraft's livery
//      before a plain one;
//   2. the same type of another airline;
//   3. a type of the same family (type_table), 4. a type of the same size
//      class: the aircraft's own airline first, then the type nearest in seats;
//   5. the generic title: the first title of the list that names no type
//      (else the list's first title).
// Within a level, a freighter's title ("Cargo", "Freighter", "747-400F") goes
// to cargo aircraft (FlightGear's flight type "cargo", or a freighter's type
// code) first and a passenger title to the others; then (of the same seats) a
// title naming no airline before one naming another; then the title with the
// fewest words besides type, airline and maker. Remaining ties go to the title
// earlier in the list, so a list gives the same choices on every run. An aircraft's type is read from its
// <actype>, else from its model path; without either, its performance class gives the size class.

#include <set>
#include <string>
#include <vector>

#include "sim/host/model_list.h"
#include "tools/import/fg_traffic.h"
#include "tools/import/title_words.h"

namespace fgimport {

enum class MatchLevel { kModelMap, kTypeAndAirline, kType, kFamily, kSizeClass, kGeneric, kDefault };
constexpr int kMatchLevels = 7;

// "model map", "same type and airline", ... as the report and the written map say it.
const char* MatchLevelName(MatchLevel level);

struct TitleChoice {
  const std::string* title = nullptr;
  MatchLevel level = MatchLevel::kGeneric;
};

class TitleChooser {
 public:
  // `icaoCodes`: the airlines of the traffic, read as airlines in titles.
  TitleChooser(const std::vector<sim::ListedTitle>& titles, const std::set<std::string>& icaoCodes);

  TitleChoice Choose(const FgAircraft& aircraft) const;

  // The list's spelling of a title, matched exactly or else ignoring letter case; null if absent.
  const std::string* Listed(const std::string& title) const;

  const std::string& GenericTitle() const { return titles_[generic_].text; }

 private:
  struct Candidate {
    std::string text;
    TitleWords words;
  };
  struct Wanted;  // what is known of the aircraft
  struct Rank;
  Rank RankOf(const Candidate& c, const Wanted& w) const;

  std::vector<Candidate> titles_;
  std::set<std::string> icaoCodes_;
  std::size_t generic_ = 0;
};

}  // namespace fgimport
