#include "engine/physics/static_cells.h"

#include <cmath>

namespace hauler {

namespace {

// Cells start at 8 m, a little more than a car's probes or a truck's wheels span, and grow
// until a leaf is filed in no more than this many cells on average and the grid stays small.
constexpr btScalar kSmallestCell = 8;
constexpr long kEntriesPerLeaf = 16;
constexpr long kMostCells = 1L << 18;

}  // namespace

void StaticCells::clear() {
  built_ = false;
  leaves_.clear();
  volumes_.clear();
  cellStart_.clear();
  cellRanks_.clear();
  seen_.clear();
  found_.clear();
  columns_ = rows_ = 0;
}

void StaticCells::build(const btDbvt& tree) {
  clear();
  built_ = true;
  // Rank the leaves as the tree's own walk meets them: last pushed, first visited.
  std::vector<const btDbvtNode*> stack;
  if (tree.m_root) stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else {
      leaves_.push_back(n);
      volumes_.push_back(n->volume);
    }
  }
  if (leaves_.empty()) return;
  minX_ = maxX_ = volumes_[0].Mins().x();
  minZ_ = maxZ_ = volumes_[0].Mins().z();
  for (const btDbvtVolume& v : volumes_) {
    minX_ = std::min(minX_, v.Mins().x());
    minZ_ = std::min(minZ_, v.Mins().z());
    maxX_ = std::max(maxX_, v.Maxs().x());
    maxZ_ = std::max(maxZ_, v.Maxs().z());
  }
  cellSize_ = kSmallestCell;
  while (entriesFor(cellSize_) > kEntriesPerLeaf * static_cast<long>(leaves_.size())) cellSize_ *= 2;
  perCell_ = 1 / cellSize_;  // exact: cells are a power of two in size
  fileLeaves();
  seen_.assign(leaves_.size(), 0u);
  found_.reserve(leaves_.size());
  queryStamp_ = 0;
}

long StaticCells::entriesFor(btScalar size) const {
  const btScalar columns = std::floor((maxX_ - minX_) / size) + 1;
  const btScalar rows = std::floor((maxZ_ - minZ_) / size) + 1;
  if (columns * rows > static_cast<btScalar>(kMostCells))
    return kEntriesPerLeaf * static_cast<long>(leaves_.size()) + 1;
  long entries = 0;
  for (const btDbvtVolume& v : volumes_) {
    const long across =
        static_cast<long>(std::floor((v.Maxs().x() - minX_) / size) - std::floor((v.Mins().x() - minX_) / size)) + 1;
    const long along =
        static_cast<long>(std::floor((v.Maxs().z() - minZ_) / size) - std::floor((v.Mins().z() - minZ_) / size)) + 1;
    entries += across * along;
  }
  return entries;
}

void StaticCells::fileLeaves() {
  columns_ = static_cast<int>(std::floor((maxX_ - minX_) * perCell_)) + 1;
  rows_ = static_cast<int>(std::floor((maxZ_ - minZ_) * perCell_)) + 1;
  cellStart_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  // Count, then fill in rank order, so each cell's ranks rise.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> next;
    if (pass == 1) {
      for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
      cellRanks_.resize(static_cast<std::size_t>(cellStart_.back()));
      next.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
    for (int rank = 0; rank < static_cast<int>(volumes_.size()); ++rank) {
      const btDbvtVolume& v = volumes_[static_cast<std::size_t>(rank)];
      const int c0 = cellAlong(v.Mins().x(), minX_, columns_), c1 = cellAlong(v.Maxs().x(), minX_, columns_);
      const int r0 = cellAlong(v.Mins().z(), minZ_, rows_), r1 = cellAlong(v.Maxs().z(), minZ_, rows_);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
          if (pass == 0)
            ++cellStart_[cell + 1];
          else
            cellRanks_[static_cast<std::size_t>(next[cell]++)] = rank;
        }
    }
  }
}

}  // namespace hauler
