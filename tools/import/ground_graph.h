#pragma once

// An airport's taxi network as an undirected graph in the local frame, with
// the shortest routes over its arcs. Arcs along a runway cost more than their
// length, so routes leave the runway where they can and do not taxi down
// another runway when a taxiway goes the same way.

#include <vector>

#include "tools/import/local_frame.h"

namespace fgimport {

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

  // The vertex nearest p among those `accept` takes; -1 when there is none.
  template <typename Accept>
  int Nearest(LocalPoint p, Accept accept) const {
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

 private:
  std::vector<LocalPoint> points_;
  std::vector<std::vector<Edge>> edges_;
};

}  // namespace fgimport
