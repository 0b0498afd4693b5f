/*
 * Builds the taxi graph and finds cheapest routes over it with Dijkstra's algorithm. Vertices are
 * numbered in the order they are added, and that number indexes the points, the edge lists and a
 * search's results alike. One search from a start serves routes to many destinations, but it does
 * not follow later changes to the graph.
 */
#include "tools/import/ground_graph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

namespace fgimport {

void PointGrid::Add(int id, LocalPoint p) {
  if (HasSquare(p))
    squares_[SquareOf(p)].push_back(id);
  else
    aside_.push_back(id);
}

int GroundGraph::AddVertex(LocalPoint p) {
  points_.push_back(p);
  edges_.emplace_back();
  grid_.Add(Size() - 1, p);
  return Size() - 1;
}

void GroundGraph::Connect(int a, int b, bool onRunway) {
  if (a == b || a < 0 || b < 0 || a >= Size() || b >= Size()) return;
  // A 100 ft runway arc costs 400, so a taxiway detour shorter than 400 ft wins.
  const double cost = Distance(Point(a), Point(b)) * (onRunway ? kRunwayArcWeight : 1.0);
  for (const Edge& e : EdgesOf(a)) {
    // The first arc between two vertices decides the cost, even if a later one differs in
    // onRunway.
    if (e.to == b) return;  // already joined (networks list both directions)
  }
  edges_[static_cast<std::size_t>(a)].push_back(Edge{b, cost});
  edges_[static_cast<std::size_t>(b)].push_back(Edge{a, cost});
}

GroundGraph::Search GroundGraph::From(int from) const {
  Search search;
  const double infinity = std::numeric_limits<double>::infinity();
  search.cost.assign(points_.size(), infinity);
  search.previous.assign(points_.size(), -1);
  if (from < 0 || from >= Size()) return search;
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  search.cost[static_cast<std::size_t>(from)] = 0;
  queue.push({0, from});
  while (!queue.empty()) {
    auto [cost, v] = queue.top();
    queue.pop();
    // A vertex is queued again whenever its cost drops; its older, dearer entries are skipped
    // here.
    if (cost > search.cost[static_cast<std::size_t>(v)]) continue;
    for (const Edge& e : EdgesOf(v)) {
      const double next = cost + e.cost;
      if (next < search.cost[static_cast<std::size_t>(e.to)]) {
        search.cost[static_cast<std::size_t>(e.to)] = next;
        search.previous[static_cast<std::size_t>(e.to)] = v;
        queue.push({next, e.to});
      }
    }
  }
  return search;
}

std::vector<int> GroundGraph::Search::RouteTo(int to) const {
  std::vector<int> route;
  if (to < 0 || to >= static_cast<int>(cost.size()) ||
      cost[static_cast<std::size_t>(to)] == std::numeric_limits<double>::infinity()) {
    return route;
  }
  // Only the start has previous -1 on a reachable route, which ends the walk back.
  for (int v = to; v >= 0; v = previous[static_cast<std::size_t>(v)]) route.push_back(v);
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace fgimport
