#pragma once

// An airport's taxi network as an undirected graph in the local frame, with
// the shortest routes over its arcs. Arcs along a runway cost more than their
// length, so routes leave the runway where they can and do not taxi down
// another runway when a taxiway goes the same way.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/import/local_frame.h"

namespace fgimport {

// Points of the local frame by squares, so that the points near a place are
// found without looking at all of them. The side is a power of two feet, so
// that a point's square is exact. Points that are not finite or lie too far
// out for a square are kept aside, where every look must see them.
class PointGrid {
 public:
  explicit PointGrid(double sideFeet) : side_(sideFeet) {}

  void Add(int id, LocalPoint p);
  double SideFeet() const { return side_; }
  // Whether p is finite and near enough for a square.
  static bool HasSquare(LocalPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kFarthestFeet &&
           std::fabs(p.y) <= kFarthestFeet;
  }
  std::size_t Squares() const { return squares_.size(); }
  const std::vector<int>& Aside() const { return aside_; }

  // Calls f(id) for each point in the squares `ring` squares from p's own
  // (0: p's square, 1: the eight around it, ...); p must have a square.
  template <typename F>
  void ForEachInRing(LocalPoint p, int ring, F f) const {
    const Square centre = SquareOf(p);
    auto look = [&](int64_t dx, int64_t dy) {
      auto found = squares_.find({centre.first + dx, centre.second + dy});
      if (found == squares_.end()) return;
      for (int id : found->second) f(id);
    };
    if (ring == 0) return look(0, 0);
    for (int64_t d = -ring; d <= ring; ++d) {
      look(d, -ring);
      look(d, ring);
    }
    for (int64_t d = -ring + 1; d < ring; ++d) {
      look(-ring, d);
      look(ring, d);
    }
  }

 private:
  static constexpr double kFarthestFeet = 1e12;
  using Square = std::pair<int64_t, int64_t>;
  struct SquareHash {
    std::size_t operator()(const Square& s) const {
      const uint64_t mixed =
          static_cast<uint64_t>(s.first) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(s.second);
      return static_cast<std::size_t>(mixed ^ (mixed >> 32));  // both halves in a 32-bit size
    }
  };
  Square SquareOf(LocalPoint p) const {
    return {static_cast<int64_t>(std::floor(p.x / side_)), static_cast<int64_t>(std::floor(p.y / side_))};
  }

  double side_;
  std::unordered_map<Square, std::vector<int>, SquareHash> squares_;
  std::vector<int> aside_;
};

class GroundGraph {
 public:
  struct Edge {
    int to = 0;
    double cost = 0;  // feet, weighted
  };

  int AddVertex(LocalPoint p);
  // Joins a and b both ways; `onRunway` arcs cost kRunwayArcWeight times their length.
  void Connect(int a, int b, bool onRunway);

  static constexpr double kRunwayArcWeight = 4.0;

  int Size() const { return static_cast<int>(points_.size()); }
  bool Empty() const { return points_.empty(); }
  LocalPoint Point(int v) const { return points_[static_cast<std::size_t>(v)]; }
  const std::vector<Edge>& EdgesOf(int v) const { return edges_[static_cast<std::size_t>(v)]; }

  // Costs from `from` to every vertex (infinity where none) and the tree of
  // previous vertices on the cheapest routes.
  struct Search {
    std::vector<double> cost;
    std::vector<int> previous;
    // The vertices from the search's start to `to`, both included; empty when unreachable.
    std::vector<int> RouteTo(int to) const;
  };
  Search From(int from) const;

  // The vertex nearest p among those `accept` takes, the lowest of equally
  // near ones; -1 when there is none.
  template <typename Accept>
  int Nearest(LocalPoint p, Accept accept) const {
    const int near = NearestBySquares(p, accept);
    return near != kLookAtAll ? near : NearestOfAll(p, accept);
  }
  // The same, looking at every vertex.
  template <typename Accept>
  int NearestOfAll(LocalPoint p, Accept accept) const {
    int best = -1;
    double bestFeet = 0;
    for (int v = 0; v < Size(); ++v) {
      if (!accept(v)) continue;
      const double feet = Distance(p, Point(v));
      if (best < 0 || feet < bestFeet) {
        best = v;
        bestFeet = feet;
      }
    }
    return best;
  }

  static constexpr double kSquareFeet = 256;  // of the vertices' grid

 private:
  static constexpr int kLookAtAll = -2;

  // Ring by ring of squares out from p's own: a vertex not yet seen before
  // ring r is more than r - 1 squares away, so once the nearest seen is
  // nearer (by a foot, for rounding) it is the nearest. Gives up (kLookAtAll)
  // where some vertex or p has no square, or once it has looked at more
  // squares than there are with vertices in them (p far from them all).
  template <typename Accept>
  int NearestBySquares(LocalPoint p, Accept accept) const {
    if (!grid_.Aside().empty() || !PointGrid::HasSquare(p)) return kLookAtAll;
    int best = -1;
    double bestFeet = 0;
    auto look = [&](int v) {
      if (!accept(v)) return;
      const double feet = Distance(p, Point(v));
      if (best < 0 || feet < bestFeet || (feet == bestFeet && v < best)) {
        best = v;
        bestFeet = feet;
      }
    };
    const std::size_t budget = 2 * grid_.Squares() + 9;
    for (int ring = 0;; ++ring) {
      if (best >= 0 && bestFeet < (ring - 1) * grid_.SideFeet() - 1) return best;
      const std::size_t width = 2 * static_cast<std::size_t>(ring) + 1;
      if (width * width > budget) return kLookAtAll;
      grid_.ForEachInRing(p, ring, look);
    }
  }

  std::vector<LocalPoint> points_;
  std::vector<std::vector<Edge>> edges_;
  PointGrid grid_{kSquareFeet};
};

}  // namespace fgimport
