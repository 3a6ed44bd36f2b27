#include "platform/geometry/bsp.h"

#include <algorithm>
#include <utility>

namespace platform::bsp {

void Polygon::flip() {
  std::reverse(corners.begin(), corners.end());
  plane.flip();
}

std::vector<Polygon> polygonsOf(const std::vector<SolidTriangle>& triangles, double epsilon) {
  std::vector<Polygon> polygons;
  polygons.reserve(triangles.size());
  for (const SolidTriangle& t : triangles) {
    const auto& [a, b, c] = t.corners;
    const DVec3 n = glm::cross(b - a, c - a);
    const double twiceArea = glm::length(n);
    const double longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    // Its lowest height is twice its area over its longest side: flatter than epsilon has no
    // plane worth trusting.
    if (longest <= 0.0 || twiceArea / longest <= epsilon) continue;
    Polygon p;
    p.corners = {a, b, c};
    p.plane.normal = n / twiceArea;
    p.plane.offset = glm::dot(p.plane.normal, a);
    p.material = t.material;
    polygons.push_back(std::move(p));
  }
  return polygons;
}

namespace {

enum Side : int { kOn = 0, kFront = 1, kBack = 2, kSpanning = 3 };

bool lexicallyBefore(const DVec3& a, const DVec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// Where the edge from p (at distance dp from the plane) to q (dq) crosses the plane. Computed
// from the lexically first end, so both polygons that share the edge get the very same point.
DVec3 crossing(const DVec3& p, double dp, const DVec3& q, double dq) {
  if (lexicallyBefore(q, p)) return q + (p - q) * (dq / (dq - dp));
  return p + (q - p) * (dp / (dp - dq));
}

// Files `polygon` by the side of `plane` it lies on, splitting it when it spans the plane. A
// polygon in the plane goes with the side its own face looks to.
void split(const Plane& plane, Polygon&& polygon, double epsilon, std::vector<Polygon>& onFront,
           std::vector<Polygon>& onBack, std::vector<Polygon>& front, std::vector<Polygon>& back) {
  const std::size_t n = polygon.corners.size();
  thread_local std::vector<double> distances;
  thread_local std::vector<int> sides;
  distances.resize(n);
  sides.resize(n);
  int all = kOn;
  for (std::size_t i = 0; i < n; ++i) {
    distances[i] = glm::dot(plane.normal, polygon.corners[i]) - plane.offset;
    sides[i] = distances[i] < -epsilon ? kBack : distances[i] > epsilon ? kFront : kOn;
    all |= sides[i];
  }
  switch (all) {
    case kOn:
      (glm::dot(plane.normal, polygon.plane.normal) > 0.0 ? onFront : onBack)
          .push_back(std::move(polygon));
      return;
    case kFront:
      front.push_back(std::move(polygon));
      return;
    case kBack:
      back.push_back(std::move(polygon));
      return;
    default:
      break;
  }
  Polygon f{{}, polygon.plane, polygon.material};
  Polygon b{{}, polygon.plane, polygon.material};
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const DVec3& ci = polygon.corners[i];
    if (sides[i] != kBack) f.corners.push_back(ci);
    if (sides[i] != kFront) b.corners.push_back(ci);
    if ((sides[i] | sides[j]) == kSpanning) {
      const DVec3 at = crossing(ci, distances[i], polygon.corners[j], distances[j]);
      f.corners.push_back(at);
      b.corners.push_back(at);
    }
  }
  if (f.corners.size() >= 3) front.push_back(std::move(f));
  if (b.corners.size() >= 3) back.push_back(std::move(b));
}

// A solid as a tree of planes, nodes kept in one array and walked without recursion (a tree can
// be as deep as its solid has planes). A node's front side is outside, its back inside; a missing
// back child means solid, a missing front child empty space.
class Tree {
 public:
  explicit Tree(double epsilon) : epsilon_(epsilon) { nodes_.emplace_back(); }

  void build(std::vector<Polygon> polygons) {
    if (polygons.empty()) return;
    std::vector<std::pair<int, std::vector<Polygon>>> jobs;
    jobs.emplace_back(0, std::move(polygons));
    while (!jobs.empty()) {
      const int index = jobs.back().first;
      std::vector<Polygon> list = std::move(jobs.back().second);
      jobs.pop_back();
      if (!nodes_[index].hasPlane) {
        nodes_[index].plane = list.front().plane;
        nodes_[index].hasPlane = true;
      }
      const Plane plane = nodes_[index].plane;
      std::vector<Polygon> front, back;
      for (Polygon& p : list)
        split(plane, std::move(p), epsilon_, nodes_[index].polygons, nodes_[index].polygons, front,
              back);
      if (!front.empty()) jobs.emplace_back(child(index, &Node::front), std::move(front));
      if (!back.empty()) jobs.emplace_back(child(index, &Node::back), std::move(back));
    }
  }

  // Inside becomes outside.
  void invert() {
    for (Node& node : nodes_) {
      for (Polygon& p : node.polygons) p.flip();
      node.plane.flip();
      std::swap(node.front, node.back);
    }
  }

  // The parts of `polygons` outside this solid.
  std::vector<Polygon> clip(std::vector<Polygon> polygons) const {
    std::vector<Polygon> kept;
    std::vector<std::pair<int, std::vector<Polygon>>> jobs;
    jobs.emplace_back(0, std::move(polygons));
    while (!jobs.empty()) {
      const Node& node = nodes_[static_cast<std::size_t>(jobs.back().first)];
      std::vector<Polygon> list = std::move(jobs.back().second);
      jobs.pop_back();
      if (!node.hasPlane) {  // an empty solid: everything is outside
        std::move(list.begin(), list.end(), std::back_inserter(kept));
        continue;
      }
      std::vector<Polygon> front, back;
      for (Polygon& p : list) split(node.plane, std::move(p), epsilon_, front, back, front, back);
      if (node.front >= 0)
        jobs.emplace_back(node.front, std::move(front));
      else
        std::move(front.begin(), front.end(), std::back_inserter(kept));
      if (node.back >= 0) jobs.emplace_back(node.back, std::move(back));
    }
    return kept;
  }

  // Keeps of this tree's polygons only what lies outside `other`.
  void clipTo(const Tree& other) {
    for (Node& node : nodes_) node.polygons = other.clip(std::move(node.polygons));
  }

  std::vector<Polygon> allPolygons() const {
    std::vector<Polygon> all;
    for (const Node& node : nodes_)
      all.insert(all.end(), node.polygons.begin(), node.polygons.end());
    return all;
  }

 private:
  struct Node {
    Plane plane;
    bool hasPlane = false;
    int front = -1, back = -1;
    std::vector<Polygon> polygons;  // those in the node's plane
  };

  int child(int index, int Node::*side) {
    if (nodes_[static_cast<std::size_t>(index)].*side < 0) {
      nodes_[static_cast<std::size_t>(index)].*side = static_cast<int>(nodes_.size());
      nodes_.emplace_back();
    }
    return nodes_[static_cast<std::size_t>(index)].*side;
  }

  std::vector<Node> nodes_;
  double epsilon_;
};

}  // namespace

std::vector<Polygon> subtract(std::vector<Polygon> near, const std::vector<Polygon>& far,
                              std::vector<Polygon> b, double epsilon) {
  // a - b is the complement of (not a) together with b: a's surface outside b, and b's surface
  // inside a, turned inside out at the end. Clipping b against a a second time, inverted, keeps
  // only one of two faces that lie in one plane. Where b lies in a takes all of a's planes;
  // only a's faces near b can lose anything to b.
  Tree ta(epsilon), tb(epsilon);
  std::vector<Polygon> all = near;
  all.insert(all.end(), far.begin(), far.end());
  ta.build(std::move(all));
  tb.build(std::move(b));
  ta.invert();
  for (Polygon& p : near) p.flip();
  std::vector<Polygon> kept = tb.clip(std::move(near));
  for (Polygon& p : kept) p.flip();
  tb.clipTo(ta);
  tb.invert();
  tb.clipTo(ta);
  // Turned once more, b's faces would face into b; as they are, they face out of the hole.
  std::vector<Polygon> walls = tb.allPolygons();
  kept.insert(kept.end(), std::make_move_iterator(walls.begin()),
              std::make_move_iterator(walls.end()));
  return kept;
}

}  // namespace platform::bsp
