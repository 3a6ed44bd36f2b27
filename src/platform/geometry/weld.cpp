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
    return index;
  }

 private:
  std::int64_t cell(double v) const {
    return static_cast<std::int64_t>(std::floor(v / tolerance_));
  }
  static std::uint64_t key(std::int64_t x, std::int64_t y, std::int64_t z) {
    // 21 bits a coordinate: cells repeat only a million tolerances apart, and a shared key only
    // costs a distance test.
    const auto part = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0x1fffffu; };
    return part(x) | part(y) << 21 | part(z) << 42;
  }

  double tolerance_;
  std::vector<DVec3>& positions_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

// Corners that other polygons put inside edges: the corners in use, sorted along the axis on
// which they spread most, so an edge only looks at the corners within its own span on that axis.
class EdgeCorners {
 public:
  EdgeCorners(const std::vector<DVec3>& positions,
              const std::vector<std::vector<std::uint32_t>>& rings, double tolerance)
      : positions_(positions), tolerance_(tolerance) {
    std::vector<bool> used(positions.size(), false);
    for (const auto& ring : rings)
      for (std::uint32_t i : ring) used[i] = true;
    DVec3 lo(INFINITY), hi(-INFINITY);
    for (std::uint32_t i = 0; i < positions.size(); ++i)
      if (used[i]) {
        sorted_.push_back(i);
        lo = glm::min(lo, positions[i]);
        hi = glm::max(hi, positions[i]);
      }
    const DVec3 spread = hi - lo;
    axis_ = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    std::sort(sorted_.begin(), sorted_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return positions_[a][axis_] < positions_[b][axis_] ||
             (positions_[a][axis_] == positions_[b][axis_] && a < b);
    });
  }

  // Appends to `out` the corners strictly inside the edge from i to j (farther than the tolerance
  // from both ends, nearer than it to the line), in order from i.
  void inside(std::uint32_t i, std::uint32_t j, std::vector<std::uint32_t>& out) {
    const DVec3 &a = positions_[i], &b = positions_[j];
    const DVec3 d = b - a;
    const double length = glm::length(d);
    const double from = std::min(a[axis_], b[axis_]) - tolerance_;
    const double to = std::max(a[axis_], b[axis_]) + tolerance_;
    found_.clear();
    auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), from,
                         [this](std::uint32_t k, double v) { return positions_[k][axis_] < v; });
    for (; it != sorted_.end() && positions_[*it][axis_] <= to; ++it) {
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
  std::vector<std::uint32_t> sorted_;
  std::vector<std::pair<double, std::uint32_t>> found_;
  int axis_ = 0;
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

}  // namespace

WeldedSolid weldPolygons(const std::vector<bsp::Polygon>& polygons, double tolerance) {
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
  EdgeCorners edgeCorners(positions, rings, tolerance);
  std::vector<Face> done;
  std::vector<std::uint32_t> full;
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const std::vector<std::uint32_t>& ring = rings[p];
    if (ring.size() < 3) continue;
    full.clear();
    for (std::size_t k = 0; k < ring.size(); ++k) {
      full.push_back(ring[k]);
      edgeCorners.inside(ring[k], ring[(k + 1) % ring.size()], full);
    }
    triangulate(full, positions, tolerance, polygons[p], done);
  }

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

}  // namespace platform
