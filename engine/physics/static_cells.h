#pragma once
// Private to the physics layer: a grid over the leaves of the broadphase's tree of things that
// do not move, so a small box query (a car's probes, a vehicle's wheels) reads the leaves of a
// cell or a few instead of walking the tree from its root.
//
// A walk of the tree meets exactly the leaves whose boxes overlap the query (a parent's box
// holds its children's), in the order of its depth-first walk. The grid keeps that order as a
// rank per leaf, and a query reports the overlapping leaves of its cells in rank order: the same
// leaves, in the same order, as the walk. It is only valid for the tree it was built from.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hauler {

class StaticCells {
 public:
  /// The grid is used for a query covering at most this many cells; a larger one walks the tree.
  static constexpr int kMaxQueryCells = 4;

  /// Files the tree's leaves by cell of the x-z plane, ranked in the order a walk meets them.
  void build(const btDbvt& tree);
  void clear();
  bool built() const { return built_; }

  /// Calls `process(leaf)` for each leaf whose box overlaps `box`, in the walk's order. False,
  /// having called nothing, when the query covers more cells than the grid answers for.
  template <class Process>
  bool query(const btDbvtVolume& box, Process&& process);

 private:
  void cellRange(const btDbvtVolume& box, int& c0, int& c1, int& r0, int& r1) const;
  int cellAlong(btScalar at, btScalar origin, int count) const;
  long entriesFor(btScalar size) const;
  void fileLeaves();

  bool built_ = false;
  std::vector<const btDbvtNode*> leaves_;  // by rank
  std::vector<btDbvtVolume> volumes_;      // by rank, for a compact scan
  std::vector<int> cellStart_;             // cell c's ranks: cellRanks_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<int> cellRanks_;
  std::vector<std::uint32_t> seen_;  // by rank: the query that last took it, for queries over several cells
  std::vector<int> found_;           // scratch of such a query
  std::uint32_t queryStamp_ = 0;
  btScalar minX_ = 0, minZ_ = 0, maxX_ = 0, maxZ_ = 0, cellSize_ = 1, perCell_ = 1;
  int columns_ = 0, rows_ = 0;
};

inline int StaticCells::cellAlong(btScalar at, btScalar origin, int count) const {
  // The cell's number rounded down, held to the grid; between 0 and the last cell rounding
  // down is rounding towards zero, so no call to floor is needed.
  const btScalar cell = (at - origin) * perCell_;
  return !(cell > 0) ? 0 : cell >= count - 1 ? count - 1 : static_cast<int>(cell);
}

inline void StaticCells::cellRange(const btDbvtVolume& box, int& c0, int& c1, int& r0, int& r1) const {
  if (box.Maxs().x() < minX_ || box.Mins().x() > maxX_ || box.Maxs().z() < minZ_ || box.Mins().z() > maxZ_) {
    c0 = r0 = 1;
    c1 = r1 = 0;
    return;
  }
  c0 = cellAlong(box.Mins().x(), minX_, columns_);
  c1 = cellAlong(box.Maxs().x(), minX_, columns_);
  r0 = cellAlong(box.Mins().z(), minZ_, rows_);
  r1 = cellAlong(box.Maxs().z(), minZ_, rows_);
}

template <class Process>
bool StaticCells::query(const btDbvtVolume& box, Process&& process) {
  if (leaves_.empty()) return true;
  int c0, c1, r0, r1;
  cellRange(box, c0, c1, r0, r1);
  if (c0 > c1 || r0 > r1) return true;  // clear of every leaf
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxQueryCells) return false;
  if (c0 == c1 && r0 == r1) {
    const int cell = r0 * columns_ + c0;
    for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
      const int rank = cellRanks_[i];
      if (Intersect(volumes_[rank], box)) process(leaves_[rank]);
    }
    return true;
  }
  // A leaf may be filed in several of the cells: each is taken once, then all in rank order.
  if (++queryStamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    queryStamp_ = 1;
  }
  found_.clear();
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int cell = r * columns_ + c;
      for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const int rank = cellRanks_[i];
        if (seen_[rank] == queryStamp_) continue;
        seen_[rank] = queryStamp_;
        if (Intersect(volumes_[rank], box)) found_.push_back(rank);
      }
    }
  std::sort(found_.begin(), found_.end());
  for (int rank : found_) process(leaves_[rank]);
  return true;
}

}  // namespace hauler
