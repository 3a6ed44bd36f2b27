#include "platform/geometry/weld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace platform {

namespace {

struct Face {
  std::array<std::uint32_t, 3> corners;
  DVec3 normal;
  int material;
};

// Corners by grid cell of the tolerance's size: a corner within the tolerance of another lies in
// one of the 27 cells around it.
class CornerWelder {
 public:
  CornerWelder(double tolerance, std::vector<DVec3>& positions)
      : tolerance_(tolerance), positions_(positions) {}

  std::uint32_t indexOf(const DVec3& p) {
    // Most corners are met again exactly: the partition hands a split's point to both pieces.
    // Such a corner was welded to nothing near it when it came, so it is its own answer.
    const auto same = exact_.find(p);
    if (same != exact_.end()) return same->second;
    const std::int64_t cx = cell(p.x), cy = cell(p.y), cz = cell(p.z);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(key(cx + dx, cy + dy, cz + dz));
          if (it == cells_.end()) continue;
          for (std::uint32_t i : it->second)
            if (glm::length(positions_[i] - p) <= tolerance_) return i;
        }
    const auto index = static_cast<std::uint32_t>(positions_.size());
    positions_.push_back(p);
    cells_[key(cx, cy, cz)].push_back(index);
    exact_.emplace(p, index);
    return index;
  }

 private:
  std::int64_t cell(double v) const {
    return static_cast<std::int64_t>(std::floor(v / tolerance_));
  }
  static std::uint64_t key(std::int64_t x, std::int64_t y, std::int64_t z) {
    // Mixed from all the bits of each cell's place: a fine tolerance over a long piece spans more
    // cells than a few bits a coordinate could tell apart. A shared key only costs a distance test.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15u;
    h = (h ^ (h >> 31) ^ static_cast<std::uint64_t>(y)) * 0xbf58476d1ce4e5b9u;
    h = (h ^ (h >> 29) ^ static_cast<std::uint64_t>(z)) * 0x94d049bb133111ebu;
    return h ^ (h >> 32);
  }

  double tolerance_;
  std::vector<DVec3>& positions_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
  struct Bits {
    std::size_t operator()(const DVec3& p) const {
      return std::hash<double>()(p.x) ^ std::hash<double>()(p.y) * 31 ^
             std::hash<double>()(p.z) * 1009;
    }
  };
  std::unordered_map<DVec3, std::uint32_t, Bits> exact_;
};

// Corners that other polygons put inside edges: the corners in use, sorted along each axis, so
// an edge only looks at the corners within its own span on the axis where that holds fewest.
class EdgeCorners {
 public:
  EdgeCorners(const std::vector<DVec3>& positions,
              const std::vector<std::vector<std::uint32_t>>& rings, double tolerance)
      : positions_(positions), tolerance_(tolerance) {
    std::vector<bool> used(positions.size(), false);
    for (const auto& ring : rings)
      for (std::uint32_t i : ring) used[i] = true;
    for (std::uint32_t i = 0; i < positions.size(); ++i)
      if (used[i]) sorted_[0].push_back(i);
    sorted_[1] = sorted_[2] = sorted_[0];
    for (int axis = 0; axis < 3; ++axis)
      std::sort(sorted_[axis].begin(), sorted_[axis].end(),
                [this, axis](std::uint32_t a, std::uint32_t b) {
                  return positions_[a][axis] < positions_[b][axis] ||
                         (positions_[a][axis] == positions_[b][axis] && a < b);
                });
  }

  // Appends to `out` the corners strictly inside the edge from i to j (farther than the tolerance
  // from both ends, nearer than it to the line), in order from i.
  void inside(std::uint32_t i, std::uint32_t j, std::vector<std::uint32_t>& out) {
    const DVec3 &a = positions_[i], &b = positions_[j];
    const DVec3 d = b - a;
    const double length = glm::length(d);
    using Iterator = std::vector<std::uint32_t>::const_iterator;
    Iterator first{}, last{};
    for (int axis = 0; axis < 3; ++axis) {
      const auto& sorted = sorted_[axis];
      const auto below = [this, axis](std::uint32_t k, double v) {
        return positions_[k][axis] < v;
      };
      const auto above = [this, axis](double v, std::uint32_t k) {
        return v < positions_[k][axis];
      };
      const Iterator from = std::lower_bound(sorted.begin(), sorted.end(),
                                             std::min(a[axis], b[axis]) - tolerance_, below);
      const Iterator to =
          std::upper_bound(from, sorted.end(), std::max(a[axis], b[axis]) + tolerance_, above);
      if (axis == 0 || to - from < last - first) {
        first = from;
        last = to;
      }
    }
    found_.clear();
    for (Iterator it = first; it != last; ++it) {
      const std::uint32_t k = *it;
      if (k == i || k == j) continue;
      const DVec3& p = positions_[k];
      const double along = glm::dot(p - a, d) / length;
      if (along <= tolerance_ || along >= length - tolerance_) continue;
      if (glm::length(p - (a + d * (along / length))) <= tolerance_) found_.emplace_back(along, k);
    }
    std::sort(found_.begin(), found_.end());
    for (const auto& f : found_) out.push_back(f.second);
  }

 private:
  const std::vector<DVec3>& positions_;
  double tolerance_;
  std::array<std::vector<std::uint32_t>, 3> sorted_;
  std::vector<std::pair<double, std::uint32_t>> found_;
};

// Triangles of a convex ring whose edges may hold extra corners nearly in line. Each step cuts
// off the corner that stands out most from the line of its neighbours, turning the face's way,
// where the cut passes no other corner. Thin triangles are kept: a piece dropped inside a face
// would open a crack along the cut that made it. What is left when no corner stands out even a
// thousandth of the tolerance has no area and is dropped.
void triangulate(std::vector<std::uint32_t>& ring, const std::vector<DVec3>& positions,
                 double tolerance, const bsp::Polygon& polygon, std::vector<Face>& out) {
  const double flat = tolerance * 1e-3;
  while (ring.size() >= 3) {
    const std::size_t n = ring.size();
    std::size_t ear = n;
    double tallest = flat;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t prev = ring[(k + n - 1) % n], at = ring[k], next = ring[(k + 1) % n];
      // A ring the weld folded onto itself can name a corner twice.
      if (prev == at || at == next || next == prev) continue;
      const DVec3 &a = positions[prev], &b = positions[at], &c = positions[next];
      const double cut = glm::length(c - a);
      const double height = glm::dot(glm::cross(b - a, c - b), polygon.plane.normal) / cut;
      if (!(height > tallest)) continue;
      // Sharing a corner with the ring's other corners is fine; lying on the cut is not.
      bool passesCorner = false;
      for (std::size_t m = 2; m + 1 < n && !passesCorner; ++m) {
        const DVec3& p = positions[ring[(k + m) % n]];
        const double along = glm::dot(p - a, c - a) / cut;
        passesCorner = along > tolerance && along < cut - tolerance &&
                       glm::length(glm::cross(c - a, p - a)) / cut <= tolerance;
      }
      if (passesCorner) continue;
      ear = k;
      tallest = height;
    }
    if (ear == n) return;
    out.push_back({{ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]},
                   polygon.plane.normal,
                   polygon.material});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
}

// Faces in one plane, of one material, that meet along a run of edges become one while the
// union stays convex. A cut splits the faces about it into pieces that the next cut would split
// again; merged, a piece's mesh keeps to what its outline needs however often it is cut.
class FaceMerger {
 public:
  FaceMerger(std::vector<std::vector<std::uint32_t>>& rings,
             const std::vector<bsp::Polygon>& polygons, const std::vector<DVec3>& positions,
             double tolerance, std::size_t firstSettled)
      : rings_(rings),
        polygons_(polygons),
        positions_(positions),
        tolerance_(tolerance),
        firstSettled_(firstSettled) {}

  void mergeAll() {
    bool merged = true;
    while (merged) {
      merged = false;
      edges_.clear();
      for (std::size_t r = 0; r < firstSettled_; ++r) {
        const auto& ring = rings_[r];
        for (std::size_t k = 0; k < ring.size(); ++k)
          edges_[edgeKey(ring[k], ring[(k + 1) % ring.size()])] = r;
      }
      for (std::size_t r = 0; r < firstSettled_; ++r) {
        const auto& ring = rings_[r];
        for (std::size_t k = 0; k < ring.size();) {
          const auto it = edges_.find(edgeKey(ring[(k + 1) % ring.size()], ring[k]));
          if (it == edges_.end() || it->second == r || !alike(r, it->second) ||
              !merge(r, it->second, k)) {
            ++k;
            continue;
          }
          merged = true;
          // The ring changed: it owns its new edges, and is looked at again from its start.
          for (std::size_t e = 0; e < ring.size(); ++e)
            edges_[edgeKey(ring[e], ring[(e + 1) % ring.size()])] = r;
          k = 0;
        }
      }
    }
  }

 private:
  static std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return std::uint64_t{from} << 32 | to;
  }

  bool alike(std::size_t r, std::size_t s) const {
    if (s >= firstSettled_ || rings_[s].size() < 3) return false;
    const bsp::Polygon &a = polygons_[r], &b = polygons_[s];
    return a.material == b.material && glm::dot(a.plane.normal, b.plane.normal) > 1.0 - 1e-9 &&
           std::abs(a.plane.offset - b.plane.offset) <= tolerance_;
  }

  // How far `at` stands out of the line from `before` to `after`, turning the face's way.
  double turn(std::uint32_t before, std::uint32_t at, std::uint32_t after,
              const DVec3& normal) const {
    const DVec3 &a = positions_[before], &b = positions_[at], &c = positions_[after];
    const double span = glm::length(c - a);
    if (span <= 0.0) return -1.0;
    return glm::dot(glm::cross(b - a, c - b), normal) / span;
  }

  // Ring r takes in ring s, which runs back along r's edge k and maybe the edges on either side.
  bool merge(std::size_t r, std::size_t s, std::size_t k) {
    const std::vector<std::uint32_t>& a = rings_[r];
    const std::vector<std::uint32_t>& b = rings_[s];
    const long na = static_cast<long>(a.size()), nb = static_cast<long>(b.size());
    const auto in = [](const std::vector<std::uint32_t>& ring, long i) {
      const long n = static_cast<long>(ring.size());
      return ring[static_cast<std::size_t>(((i % n) + n) % n)];
    };
    const long next = static_cast<long>(k) + 1;
    const long found = static_cast<long>(std::find(b.begin(), b.end(), in(a, next)) - b.begin());
    if (found == nb || in(b, found + 1) != in(a, next - 1)) return false;
    // The shared run: a's corners from p0 to p1, b's the same from q0 back to q1.
    long p0 = next - 1, p1 = next, q1 = found, q0 = found + 1, shared = 1;
    const long most = std::min(na, nb) - 1;
    while (shared < most && in(a, p0 - 1) == in(b, q0 + 1)) --p0, ++q0, ++shared;
    while (shared < most && in(a, p1 + 1) == in(b, q1 - 1)) ++p1, --q1, ++shared;
    std::vector<std::uint32_t> joined;
    for (long i = 0; i <= na - shared; ++i) joined.push_back(in(a, p1 + i));
    for (long i = 0; i < nb - shared - 1; ++i) joined.push_back(in(b, q0 + 1 + i));
    const std::size_t n = joined.size();
    if (n < 3) return false;
    // Two rings that touch again elsewhere would enclose a hole; such a union is no face.
    std::vector<std::uint32_t> sorted = joined;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // Only where the two outlines join can the union bend inwards.
    const DVec3& normal = polygons_[r].plane.normal;
    const double flat = -tolerance_ * 1e-3;
    const std::size_t joint = static_cast<std::size_t>(na - shared);
    if (turn(joined[n - 1], joined[0], joined[1], normal) < flat ||
        turn(joined[joint - 1], joined[joint], joined[(joint + 1) % n], normal) < flat)
      return false;
    rings_[r] = std::move(joined);
    rings_[s].clear();
    return true;
  }

 public:
  // Corners that every ring using them passes straight through were left by pieces now merged:
  // they go from all of those rings at once, so each edge is still matched by its reverse.
  void dropStraightCorners() {
    const double flat = tolerance_ * 1e-3;
    std::vector<std::uint8_t> bent(positions_.size(), 0);
    for (std::size_t r = 0; r < rings_.size(); ++r) {
      const auto& ring = rings_[r];
      const std::size_t n = ring.size();
      for (std::size_t k = 0; k < n; ++k)
        if (std::abs(turn(ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n],
                          polygons_[r].plane.normal)) > flat)
          bent[ring[k]] = 1;
    }
    for (auto& ring : rings_) {
      if (ring.size() < 3) continue;
      std::erase_if(ring, [&](std::uint32_t corner) { return !bent[corner]; });
    }
  }

 private:
  std::vector<std::vector<std::uint32_t>>& rings_;
  const std::vector<bsp::Polygon>& polygons_;
  const std::vector<DVec3>& positions_;
  double tolerance_;
  std::size_t firstSettled_;
  std::unordered_map<std::uint64_t, std::size_t> edges_;
};

}  // namespace

WeldedSolid weldPolygons(const std::vector<bsp::Polygon>& polygons, double tolerance,
                         std::size_t firstSettled) {
  std::vector<DVec3> positions;
  CornerWelder welder(tolerance, positions);
  std::vector<std::vector<std::uint32_t>> rings(polygons.size());
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    std::vector<std::uint32_t>& ring = rings[p];
    for (const DVec3& corner : polygons[p].corners) {
      const std::uint32_t i = welder.indexOf(corner);
      if (ring.empty() || ring.back() != i) ring.push_back(i);
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  }

  // Where the partition cut one face but left its neighbour whole, the neighbour's edge takes the
  // cut's corners too, so that both sides of every edge run through the same corners.
  EdgeCorners edgeCorners(
      positions,
      std::vector<std::vector<std::uint32_t>>(
          rings.begin(), rings.begin() + static_cast<std::ptrdiff_t>(firstSettled)),
      tolerance);
  std::vector<std::vector<std::uint32_t>> full(polygons.size());
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const std::vector<std::uint32_t>& ring = rings[p];
    if (ring.size() < 3) continue;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      full[p].push_back(ring[k]);
      edgeCorners.inside(ring[k], ring[(k + 1) % ring.size()], full[p]);
    }
  }
  FaceMerger merger(full, polygons, positions, tolerance, firstSettled);
  merger.mergeAll();
  merger.dropStraightCorners();
  std::vector<Face> done;
  for (std::size_t p = 0; p < polygons.size(); ++p)
    if (full[p].size() >= 3) triangulate(full[p], positions, tolerance, polygons[p], done);

  // Only the corners the triangles use, in the order they are first used.
  WeldedSolid out;
  std::vector<std::uint32_t> renumbered(positions.size(), UINT32_MAX);
  for (const Face& f : done) {
    for (std::uint32_t i : f.corners) {
      if (renumbered[i] == UINT32_MAX) {
        renumbered[i] = static_cast<std::uint32_t>(out.positions.size());
        out.positions.push_back(positions[i]);
      }
      out.indices.push_back(renumbered[i]);
    }
    out.faceNormals.push_back(f.normal);
    out.faceMaterials.push_back(f.material);
  }
  return out;
}

std::vector<SolidTriangle> snapCorners(const std::vector<SolidTriangle>& triangles,
                                       double tolerance) {
  std::vector<DVec3> positions;
  CornerWelder welder(tolerance, positions);
  std::vector<SolidTriangle> snapped = triangles;
  for (SolidTriangle& t : snapped)
    for (DVec3& p : t.corners) p = positions[welder.indexOf(p)];
  return snapped;
}

}  // namespace platform
