#include "tools/import/stand_assignment.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

#include "tools/import/day_flights.h"
#include "tools/import/ground_graph.h"
#include "tools/import/local_frame.h"

namespace fgimport {
namespace {

int64_t Mod(int64_t t) { return ((t % kDaySeconds) + kDaySeconds) % kDaySeconds; }

bool HasWord(const std::string& list, const std::string& word) {
  if (word.empty()) return false;
  std::size_t i = 0;
  while (i < list.size()) {
    // Commas, bars and blanks all separate items. Empty items between them match nothing, because
    // an empty word was turned away above.
    std::size_t j = list.find_first_of(",| ", i);
    if (j == std::string::npos) j = list.size();
    std::string item = list.substr(i, j - i);
    if (item.size() == word.size() && std::equal(item.begin(), item.end(), word.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return true;
    }
    i = j + 1;
  }
  return false;
}

}  // namespace

bool VisitsOverlap(const Visit& a, const Visit& b) {
  const int64_t lengthA = a.until - a.from, lengthB = b.until - b.from;
  if (lengthA >= kDaySeconds || lengthB >= kDaySeconds) return true;
  // They overlap when one begins while the other lasts. For 23:00-06:00 and 05:00-07:00, the
  // second begins 6 hours into a stay of 7. An end that equals the other's start does not count,
  // so a stand can be handed over at that moment.
  return Mod(b.from - a.from) < lengthA || Mod(a.from - b.from) < lengthB;
}

double StandScore(const Stand& stand, const StandNeed& need) {
  double score = 0;
  if (!stand.airlines.empty()) score += HasWord(stand.airlines, need.airline) ? -1000 : 200;
  const bool cargoStand = stand.type == "cargo";
  if (need.flightType == "cargo")
    score += cargoStand ? -100 : 50;
  else if (cargoStand)
    score += 150;
  if (stand.radiusMetres > 0 && need.radiusMetres > 0) score += stand.radiusMetres - need.radiusMetres;
  if (stand.generated) score += 5000;
  return score;
}

bool StandFits(const Stand& stand, const StandNeed& need) {
  const bool airliner = need.flightType != "ga";
  if (stand.type.rfind("mil", 0) == 0) return false;
  if (airliner && stand.type == "ga") return false;
  // Half a metre of shortfall is tolerated, and a size of 0 on either side means unknown and rules
  // nothing out.
  if (stand.radiusMetres > 0 && need.radiusMetres > 0 && stand.radiusMetres + 0.5 < need.radiusMetres)
    return false;
  if (!stand.classes.empty() && !HasWord(stand.classes, "all")) {
    // Heavy aircraft need the class "heavy"; lighter jets may use it as well, but turboprops and
    // props may not.
    const bool ok = need.heavy ? HasWord(stand.classes, "heavy")
                               : HasWord(stand.classes, need.engine) ||
                                     (need.engine == "jets" && HasWord(stand.classes, "heavy"));
    if (!ok) return false;
  }
  return true;
}

double RadiusOn(const Stand& stand, const StandNeed& need) {
  return need.radiusMetres > 0 ? need.radiusMetres : stand.radiusMetres;
}

bool StandClear(double apartMetres, double radiusA, double radiusB) {
  return apartMetres >= radiusA + radiusB;
}

int OverlappingStandPairs(const AirportGround& ground) {
  // By distance east, so that each stand is compared only with those within
  // reach of the largest radius.
  const std::size_t real =
      std::min(ground.stands.size(), static_cast<std::size_t>(std::max(ground.realStands, 0)));
  std::vector<std::size_t> byX(real);
  std::iota(byX.begin(), byX.end(), 0);
  auto stand = [&](std::size_t i) -> const Stand& { return ground.stands[byX[i]]; };
  std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) {
    return ground.stands[a].position.x < ground.stands[b].position.x;
  });
  double largest = 0;
  for (std::size_t i = 0; i < real; ++i) largest = std::max(largest, stand(i).radiusMetres);
  int pairs = 0;
  for (std::size_t i = 0; i < real; ++i) {
    const double reachFeet = (stand(i).radiusMetres + largest) * kFeetPerMetre;
    for (std::size_t j = i + 1; j < real && stand(j).position.x - stand(i).position.x < reachFeet; ++j) {
      const double apart = Distance(stand(i).position, stand(j).position) / kFeetPerMetre;
      if (!StandClear(apart, stand(i).radiusMetres, stand(j).radiusMetres)) ++pairs;
    }
  }
  return pairs;
}

namespace {

// Until which moment a free stand may be held, for a stand that nobody holds
// over midnight, and for one that is not free now.
constexpr int64_t kOpenEnded = std::numeric_limits<int64_t>::max();
constexpr int64_t kNotFree = -1;

// The largest aircraft, in metres of half its span, whose neighbours are
// kept per stand (the largest real one is 40).
constexpr double kLargestBySquares = 100;

// The largest value of each range of places, so that the lowest place whose
// value reaches a bound is found by one walk down. Grows as places are added.
class LowestReaching {
 public:
  void Set(std::size_t place, int64_t value) {
    while (place >= width_) Widen();
    std::size_t i = place + width_;
    node_[i] = value;
    for (i /= 2; i > 0; i /= 2) node_[i] = std::max(node_[2 * i], node_[2 * i + 1]);
  }
  // The lowest place from `start` on whose value is at least `bound`, or -1.
  int Find(int64_t bound, std::size_t start = 0) const {
    if (start >= width_) return -1;
    // Up from the leaf at `start` to the first range right of the path that
    // reaches the bound, then down that range to its lowest such place.
    std::size_t i = start + width_;
    if (node_[i] >= bound) return static_cast<int>(start);
    for (;;) {
      while (i % 2 == 1) {
        i /= 2;
        if (i == 0) return -1;
      }
      ++i;  // the right sibling
      if (node_[i] >= bound) break;
    }
    while (i < width_) i = node_[2 * i] >= bound ? 2 * i : 2 * i + 1;
    return static_cast<int>(i - width_);
  }

 private:
  void Widen() {
    std::vector<int64_t> wider(4 * width_, kNotFree);
    std::copy(node_.begin() + static_cast<std::ptrdiff_t>(width_), node_.end(),
              wider.begin() + static_cast<std::ptrdiff_t>(2 * width_));
    width_ *= 2;
    node_ = std::move(wider);
    for (std::size_t i = width_ - 1; i > 0; --i) node_[i] = std::max(node_[2 * i], node_[2 * i + 1]);
  }
  std::size_t width_ = 1;
  std::vector<int64_t> node_ = std::vector<int64_t>(2, kNotFree);
};

// Stands alike in everything that decides whether an aircraft fits and how
// well: every visit prefers the same of them, the lowest that is free.
struct StandKind {
  std::vector<int> stands;     // by index
  std::size_t firstIdle = 0;   // where to look for the lowest stand nobody has held yet
  LowestReaching free;         // by place in `stands`: until when it may be held, or kNotFree
  LowestReaching freeToTouch;  // the same for those touched this very second: free only to a visit as short
  // By place, of the stands nobody has held yet (kNotFree for the others):
  // the room aircraft held all day on the stands around leave (RoomKey).
  LowestReaching idleRoom;
};

// A stand next to one whose aircraft stays all day (or over midnight) is
// in the way of a visit all day (or over midnight) when its aircraft is
// wider than the room left: the distance apart less the other's radius, in
// micrometres, rounded up a millimetre, so that a stand passed over by the
// room is one the visit's own check would pass over too.
constexpr double kRoomMarginMetres = 1e-3;
int64_t RoomKey(double metres) {
  const double key = std::ceil((metres + kRoomMarginMetres) * 1e6);
  return static_cast<int64_t>(std::clamp(key, -1e15, 1e15));
}
int64_t RadiusKey(double metres) { return static_cast<int64_t>(std::floor(std::min(metres, 1e9) * 1e6)); }

// What one stand holds, as far as the visits still to come can tell.
struct StandHold {
  int kind = 0;
  std::size_t place = 0;               // in its kind's stands
  bool idle = true;                    // nobody holds it at any moment
  bool wholeDay = false;               // held all day: free to nobody
  int64_t overnightFrom = kOpenEnded;  // held from then to midnight
  int64_t overnightUntil = 0;          // and from midnight until then
};

// A radius by its bits, so that equal keys always mean the same number.
uint64_t Bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

using KindKey = std::tuple<std::string, std::string, uint64_t, bool, std::string>;
using NeedKey = std::tuple<uint64_t, bool, std::string, std::string, std::string>;

KindKey KeyOf(const Stand& s) { return {s.airlines, s.type, Bits(s.radiusMetres), s.generated, s.classes}; }

NeedKey KeyOf(const StandNeed& n) {
  return {Bits(n.radiusMetres), n.heavy, n.engine, n.flightType, n.airline};
}

// Whether a kind of stand fits a kind of aircraft, and how well.
struct KindFit {
  bool fits = false;
  double score = 0;
};

// The airport's stands by kind, and which of them are free as the day's
// visits come in: first those over midnight, then the rest by arrival.
class StandBook {
 public:
  StandBook(AirportGround* ground, const std::vector<Visit>& visits) : ground_(ground) {
    for (const Visit& visit : visits) {
      if (visit.need.radiusMetres > 0)
        largestAircraft_ = std::max(largestAircraft_, visit.need.radiusMetres);
      else
        unknownSize_ = true;
    }
    if (BySquares()) squares_.emplace(SquareSide());
    for (std::size_t s = 0; s < ground->stands.size(); ++s) Enter(static_cast<int>(s));
  }

  // The free stand that fits best, or -1: of each kind that fits, its lowest
  // free stand, taken by index as a look along all stands would meet them, a
  // lower score replacing the one held so far.
  int Best(const Visit& visit, bool overnight, int64_t arrival) {
    const int64_t length = visit.until - visit.from;
    const std::vector<KindFit>& fits = FitsOf(visit.need);
    candidates_.clear();
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
      if (!fits[k].fits) continue;
      const int stand = overnight || length >= kDaySeconds ? LowestIdle(k, visit, overnight, arrival)
                                                           : LowestFree(k, visit, arrival, length);
      if (stand >= 0) candidates_.push_back({stand, fits[k].score});
    }
    std::sort(candidates_.begin(), candidates_.end());
    int best = -1;
    double bestScore = 0;
    for (const auto& [stand, score] : candidates_) {
      if (best < 0 || score < bestScore) {
        best = stand;
        bestScore = score;
      }
    }
    return best;
  }

  // A new stand (laid out by the caller) into its kind.
  void Enter(int stand) {
    const Stand& data = ground_->stands[static_cast<std::size_t>(stand)];
    const auto [found, added] = kindOf_.emplace(KeyOf(data), kinds_.size());
    const std::size_t k = found->second;
    if (added) kinds_.emplace_back();
    StandHold hold;
    hold.kind = static_cast<int>(k);
    hold.place = kinds_[k].stands.size();
    kinds_[k].stands.push_back(stand);
    kinds_[k].free.Set(hold.place, kOpenEnded);
    kinds_[k].idleRoom.Set(hold.place, kOpenEnded);
    holds_.push_back(hold);
    held_.emplace_back();
    room_.push_back(std::numeric_limits<double>::infinity());
    FindNeighbours(stand);
    // Aircraft already all day on the stands around.
    for (const Neighbour& n : neighbours_[static_cast<std::size_t>(stand)]) {
      for (const HeldVisit& h : held_[static_cast<std::size_t>(n.stand)]) {
        if (h.kept) NarrowRoom(stand, n.metres - h.radius);
      }
    }
  }

  // Whether an aircraft of `visit` on `stand` would overlap one standing at
  // the same moment on a neighbouring stand. Visits within the day that left
  // before `now` are forgotten on the way (the visits come by arrival), unless
  // `overnight`: over midnight the day's visits are yet to come.
  bool Blocked(int stand, const Visit& visit, bool overnight, int64_t now) {
    const Stand& data = ground_->stands[static_cast<std::size_t>(stand)];
    const double radius = RadiusOn(data, visit.need);
    const std::vector<Neighbour>& neighbours = neighbours_[static_cast<std::size_t>(stand)];
    if (!BySquares()) {
      // No reach known, or one wider than an airport: every aircraft on the
      // ground is looked at.
      return std::any_of(onGround_.begin(), onGround_.end(), [&](const OnGround& g) {
        if (g.stand == stand) return false;
        const double apart =
            Distance(data.position, ground_->stands[static_cast<std::size_t>(g.stand)].position);
        return !StandClear(apart / kFeetPerMetre, radius, g.held.radius) &&
               VisitsOverlap(visit, *g.held.visit);
      });
    }
    for (const Neighbour& n : neighbours) {
      std::vector<HeldVisit>& held = held_[static_cast<std::size_t>(n.stand)];
      if (!overnight) {
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [&](const HeldVisit& h) { return !h.kept && h.until < now; }),
                   held.end());
      }
      for (const HeldVisit& h : held) {
        if (!StandClear(n.metres, radius, h.radius) && VisitsOverlap(visit, *h.visit)) return true;
      }
    }
    return false;
  }

  // The visit is on the stand: its neighbours see it.
  void Record(int stand, const Visit& visit, bool overnight, int64_t arrival) {
    const int64_t length = visit.until - visit.from;
    // One of no length (or less) is still in the way of those that come at its second.
    const HeldVisit held{&visit, RadiusOn(ground_->stands[static_cast<std::size_t>(stand)], visit.need),
                         arrival + std::max<int64_t>(length, 0), overnight || length >= kDaySeconds};
    if (!BySquares()) {
      onGround_.push_back({stand, held});
      return;
    }
    held_[static_cast<std::size_t>(stand)].push_back(held);
    if (held.kept) {
      for (const Neighbour& n : neighbours_[static_cast<std::size_t>(stand)])
        NarrowRoom(n.stand, n.metres - held.radius);
    }
  }

  // Of two aircraft on neighbouring stands at once: the least distance
  // between them, and the least between their wingtips.
  void Closest(const std::vector<Visit>& visits, StandResult* result) const {
    std::vector<std::vector<std::size_t>> onStand(neighbours_.size());
    for (std::size_t v = 0; v < visits.size(); ++v) {
      const int stand = result->standOfVisit[v];
      if (stand >= 0) onStand[static_cast<std::size_t>(stand)].push_back(v);
    }
    for (std::size_t s = 0; s < neighbours_.size(); ++s) {
      const Stand& data = ground_->stands[s];
      for (const Neighbour& n : neighbours_[s]) {
        if (static_cast<std::size_t>(n.stand) < s) continue;
        const Stand& other = ground_->stands[static_cast<std::size_t>(n.stand)];
        for (std::size_t a : onStand[s]) {
          for (std::size_t b : onStand[static_cast<std::size_t>(n.stand)]) {
            if (!VisitsOverlap(visits[a], visits[b])) continue;
            const double tips = n.metres - RadiusOn(data, visits[a].need) - RadiusOn(other, visits[b].need);
            if (result->closestApartMetres < 0 || n.metres < result->closestApartMetres)
              result->closestApartMetres = n.metres;
            if (!result->leastWingtipsMetres || tips < *result->leastWingtipsMetres)
              result->leastWingtipsMetres = tips;
          }
        }
      }
    }
  }

  // A visit over midnight takes the stand: the day's other visits see it then.
  void HoldOvernight(int stand, int64_t arrival, int64_t length) {
    StandHold& hold = Take(stand);
    if (length >= kDaySeconds) {
      hold.wholeDay = true;
      KindOf(hold).free.Set(hold.place, kNotFree);
      return;
    }
    hold.overnightFrom = arrival;
    hold.overnightUntil = arrival + length - kDaySeconds;
    KindOf(hold).free.Set(hold.place, kNotFree);
    Release(stand, hold.overnightUntil);
  }

  // A visit within the day takes the stand.
  void Hold(int stand, int64_t arrival, int64_t length) {
    StandHold& hold = Take(stand);
    StandKind& kind = KindOf(hold);
    kind.free.Set(hold.place, kNotFree);
    if (length >= kDaySeconds) {
      hold.wholeDay = true;
    } else if (length > 0) {
      Release(stand, arrival + length);
    } else {
      // Touched and left at once: it stays free to other visits as short, and
      // to all from the next second on.
      kind.freeToTouch.Set(hold.place, hold.overnightFrom);
      touched_.push_back(stand);
    }
  }

  // The clock moves on to `arrival`: stands left by then are free again.
  void MoveTo(int64_t arrival) {
    if (arrival != touchedAt_) {
      for (int stand : touched_) MakeFree(stand);
      touched_.clear();
      touchedAt_ = arrival;
    }
    while (!released_.empty() && released_.top().first <= arrival) {
      MakeFree(released_.top().second);
      released_.pop();
    }
    if (arrival != onGroundAt_ && !onGround_.empty()) {
      onGround_.erase(
          std::remove_if(onGround_.begin(), onGround_.end(),
                         [&](const OnGround& g) { return !g.held.kept && g.held.until < arrival; }),
          onGround_.end());
      onGroundAt_ = arrival;
    }
  }

 private:
  StandKind& KindOf(const StandHold& hold) { return kinds_[static_cast<std::size_t>(hold.kind)]; }

  StandHold& Take(int stand) {
    StandHold& hold = holds_[static_cast<std::size_t>(stand)];
    hold.idle = false;
    KindOf(hold).idleRoom.Set(hold.place, kNotFree);
    return hold;
  }

  // An aircraft all day on a stand around leaves this much room on `stand`.
  void NarrowRoom(int stand, double metres) {
    double& room = room_[static_cast<std::size_t>(stand)];
    if (metres >= room) return;
    room = metres;
    const StandHold& hold = holds_[static_cast<std::size_t>(stand)];
    if (hold.idle) kinds_[static_cast<std::size_t>(hold.kind)].idleRoom.Set(hold.place, RoomKey(room));
  }

  void Release(int stand, int64_t at) { released_.push({at, stand}); }

  void MakeFree(int stand) {
    StandHold& hold = holds_[static_cast<std::size_t>(stand)];
    StandKind& kind = KindOf(hold);
    kind.freeToTouch.Set(hold.place, kNotFree);
    if (!hold.wholeDay) kind.free.Set(hold.place, hold.overnightFrom);
  }

  // The lowest stand of the kind nobody holds and no neighbour's aircraft is in the way of.
  int LowestIdle(std::size_t k, const Visit& visit, bool overnight, int64_t arrival) {
    StandKind& kind = kinds_[k];
    if (BySquares()) {
      // Every aircraft held all day (or over midnight) is on the ground with
      // this visit: the stands it leaves too little room beside are passed
      // over without a look.
      const int64_t bound = RadiusKey(visit.need.radiusMetres);
      for (int place = kind.idleRoom.Find(bound); place >= 0;
           place = kind.idleRoom.Find(bound, static_cast<std::size_t>(place) + 1)) {
        const int stand = kind.stands[static_cast<std::size_t>(place)];
        if (!Blocked(stand, visit, overnight, arrival)) return stand;
      }
      return -1;
    }
    while (kind.firstIdle < kind.stands.size() &&
           !holds_[static_cast<std::size_t>(kind.stands[kind.firstIdle])].idle) {
      ++kind.firstIdle;
    }
    for (std::size_t place = kind.firstIdle; place < kind.stands.size(); ++place) {
      const int stand = kind.stands[place];
      if (holds_[static_cast<std::size_t>(stand)].idle && !Blocked(stand, visit, overnight, arrival))
        return stand;
    }
    return -1;
  }

  // Free from `arrival` for `length`: left by everyone before, and not wanted
  // again overnight before the visit ends (a visit of no length still needs
  // its second), nor in the way of a neighbour's aircraft.
  int LowestFree(std::size_t k, const Visit& visit, int64_t arrival, int64_t length) {
    const StandKind& kind = kinds_[k];
    const int64_t needUntil = arrival + std::max<int64_t>(length, 1);
    auto lowestClear = [&](const LowestReaching& places) {
      int place = places.Find(needUntil);
      while (place >= 0 && Blocked(kind.stands[static_cast<std::size_t>(place)], visit, false, arrival))
        place = places.Find(needUntil, static_cast<std::size_t>(place) + 1);
      return place;
    };
    int place = lowestClear(kind.free);
    if (length <= 0) {
      const int touched = lowestClear(kind.freeToTouch);
      if (touched >= 0 && (place < 0 || touched < place)) place = touched;
    }
    return place < 0 ? -1 : kind.stands[static_cast<std::size_t>(place)];
  }

  // The stands an aircraft on `stand` could reach over from one of the day's
  // (with the largest aircraft of the day on both), both ways: the stands
  // near it are looked up by squares of that reach.
  void FindNeighbours(int stand) {
    neighbours_.emplace_back();
    if (!BySquares()) return;
    const Stand& data = ground_->stands[static_cast<std::size_t>(stand)];
    const auto look = [&](int other) {
      const Stand& o = ground_->stands[static_cast<std::size_t>(other)];
      const double apart = Distance(data.position, o.position) / kFeetPerMetre;
      if (StandClear(apart, largestAircraft_, largestAircraft_)) return;
      neighbours_[static_cast<std::size_t>(stand)].push_back({other, apart});
      neighbours_[static_cast<std::size_t>(other)].push_back({stand, apart});
    };
    if (PointGrid::HasSquare(data.position)) {
      for (int ring = 0; ring <= 1; ++ring) squares_->ForEachInRing(data.position, ring, look);
      for (int other : squares_->Aside()) look(other);
    } else {
      for (int other = 0; other < stand; ++other) look(other);
    }
    squares_->Add(stand, data.position);
  }

  // Squares as wide as two of the day's largest aircraft, so that a stand's
  // neighbours lie in its own square or the eight around it. Not where some
  // aircraft's size is unknown (it counts as its stand's, any size), nor for
  // aircraft of a size no aircraft has (then each would have most of the
  // airport's stands as neighbours): the same stands either way, only the
  // cost differs.
  double SquareSide() const { return 2 * largestAircraft_ * kFeetPerMetre; }
  bool BySquares() const {
    return !unknownSize_ && largestAircraft_ > 0 && largestAircraft_ <= kLargestBySquares;
  }

  const std::vector<KindFit>& FitsOf(const StandNeed& need) {
    const auto [found, added] = needOf_.emplace(KeyOf(need), fits_.size());
    if (added) fits_.emplace_back();
    std::vector<KindFit>& fits = fits_[found->second];
    while (fits.size() < kinds_.size()) {
      const Stand& stand = ground_->stands[static_cast<std::size_t>(kinds_[fits.size()].stands[0])];
      fits.push_back({StandFits(stand, need), StandScore(stand, need)});
    }
    return fits;
  }

  // A stand near enough to another that two aircraft on them may overlap.
  struct Neighbour {
    int stand = 0;
    double metres = 0;  // apart
  };
  // A visit on a stand, as its neighbours see it.
  struct HeldVisit {
    const Visit* visit = nullptr;
    double radius = 0;  // metres, of its aircraft on that stand
    int64_t until = 0;  // on the day's clock from its arrival
    bool kept = false;  // over midnight or all day: in the way of visits to come all day
  };

  struct OnGround {
    int stand = 0;
    HeldVisit held;
  };

  AirportGround* ground_;
  std::vector<OnGround> onGround_;  // the visits held, as far as those to come can meet them
  int64_t onGroundAt_ = -1;
  double largestAircraft_ = 0;                      // metres, of the day's visits
  bool unknownSize_ = false;                        // some visit gives no size
  std::vector<std::vector<Neighbour>> neighbours_;  // by stand
  std::vector<std::vector<HeldVisit>> held_;        // by stand
  std::vector<double> room_;  // by stand: metres the aircraft all day around leave (infinity: no limit)
  std::optional<PointGrid> squares_;  // the stands entered, by squares (BySquares)
  std::vector<StandKind> kinds_;
  std::map<KindKey, std::size_t> kindOf_;
  std::vector<StandHold> holds_;            // by stand
  std::map<NeedKey, std::size_t> needOf_;   // the kinds of aircraft seen so far
  std::vector<std::vector<KindFit>> fits_;  // by kind of aircraft, then kind of stand
  std::vector<std::pair<int, double>> candidates_;
  std::priority_queue<std::pair<int64_t, int>, std::vector<std::pair<int64_t, int>>, std::greater<>>
      released_;
  std::vector<int> touched_;
  int64_t touchedAt_ = -1;
};

}  // namespace

StandResult AssignStands(AirportGround* ground, const std::vector<Visit>& visits) {
  StandResult result;
  result.standOfVisit.assign(visits.size(), -1);
  // Visits that hold a stand over midnight first, then by the time they begin.
  std::vector<std::size_t> order(visits.size());
  std::iota(order.begin(), order.end(), 0);
  auto acrossMidnight = [&](const Visit& v) { return Mod(v.from) + (v.until - v.from) > kDaySeconds; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool wa = acrossMidnight(visits[a]), wb = acrossMidnight(visits[b]);
    if (wa != wb) return wa;
    return Mod(visits[a].from) < Mod(visits[b].from);
  });
  result.overlappingPairs = OverlappingStandPairs(*ground);
  StandBook book(ground, visits);
  std::optional<GeneratedStands> remotes;  // laid out when the first is needed
  for (std::size_t v : order) {
    const Visit& visit = visits[v];
    const bool overnight = acrossMidnight(visit);
    const int64_t arrival = Mod(visit.from), length = visit.until - visit.from;
    if (!overnight) book.MoveTo(arrival);
    int best = book.Best(visit, overnight, arrival);
    // Remote stands in the way of a large aircraft on the one beside are
    // passed over for the next; data giving an aircraft hundreds of metres
    // wide would pass over ever more, so the last of a few is taken anyway.
    constexpr int kRemoteTries = 16;
    for (int tries = 1; best < 0; ++tries) {
      if (!remotes) remotes.emplace(ground);
      const int remote = remotes->Add(visit.need.radiusMetres);
      book.Enter(remote);
      ++result.generated;
      if (tries == kRemoteTries || !book.Blocked(remote, visit, overnight, arrival)) best = remote;
    }
    if (overnight)
      book.HoldOvernight(best, arrival, length);
    else
      book.Hold(best, arrival, length);
    book.Record(best, visit, overnight, arrival);
    result.standOfVisit[v] = best;
  }
  book.Closest(visits, &result);
  // The most visits on the ground at once: sweep the day's starts and ends.
  std::vector<std::pair<int64_t, int>> events;
  for (const Visit& visit : visits) {
    const int64_t from = Mod(visit.from), until = from + (visit.until - visit.from);
    events.push_back({from, 1});
    events.push_back({until, -1});
    events.push_back({from + kDaySeconds, 1});
    events.push_back({until + kDaySeconds, -1});
  }
  std::sort(events.begin(), events.end());
  int onGround = 0;
  for (auto& [time, change] : events) {
    onGround += change;
    if (time >= kDaySeconds && time < 2 * kDaySeconds) result.peak = std::max(result.peak, onGround);
  }
  return result;
}

}  // namespace fgimport
