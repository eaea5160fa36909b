#include "nonogram/Regions.h"

#include <algorithm>
#include <numeric>

namespace talvek {

namespace {

class CellSets {
 public:
  explicit CellSets(int cells) : parent_(std::size_t(cells)) { std::iota(parent_.begin(), parent_.end(), 0); }

  int Find(int cell) {
    while (parent_[cell] != cell) cell = parent_[cell] = parent_[parent_[cell]];
    return cell;
  }
  void Join(int a, int b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<int> parent_;
};

// Block b + 1 joins block b's group when b may end so late that b + 1's first start is no longer free.
template <class Each>
void ForEachGroup(const GridLogic& grid, int line, Each each) {
  const LineClue& clue = grid.ClueOf(line);
  const std::vector<BlockRange>& ranges = grid.RangesOf(line);
  for (int first = 0, end; first < int(clue.size()); first = end) {
    for (end = first + 1;
         end < int(clue.size()) && ranges[end - 1].lastStart + clue[end - 1] + 1 > ranges[end].firstStart;)
      ++end;
    each(LineGroup{line, first, end, ranges[first].firstStart, ranges[end - 1].lastStart + clue[end - 1]});
  }
}

}  // namespace

std::vector<Region> SplitRegions(const GridLogic& grid) {
  CellSets sets(grid.CellCount());
  std::vector<std::pair<LineGroup, int>> groups;  // with one of its unknown cells
  for (int line = 0; line < grid.LineCount(); ++line)
    ForEachGroup(grid, line, [&](const LineGroup& group) {
      int first = -1;
      for (int i = group.firstCell; i < group.endCell; ++i) {
        const int cell = grid.CellOf(line, i);
        if (grid.At(cell) != Cell::Unknown) continue;
        if (first < 0)
          first = cell;
        else
          sets.Join(cell, first);
      }
      if (first >= 0) groups.push_back({group, first});
    });
  std::vector<Region> regions;
  std::vector<int> regionOf(std::size_t(grid.CellCount()), -1);  // by a set's root
  for (int cell = 0; cell < grid.CellCount(); ++cell) {
    if (grid.At(cell) != Cell::Unknown) continue;
    int& region = regionOf[sets.Find(cell)];
    if (region < 0) {
      region = int(regions.size());
      regions.emplace_back();
    }
    regions[region].cells.push_back(cell);
  }
  for (const auto& [group, cell] : groups) regions[regionOf[sets.Find(cell)]].groups.push_back(group);
  std::stable_sort(regions.begin(), regions.end(),
                   [](const Region& a, const Region& b) { return a.cells.size() < b.cells.size(); });
  return regions;
}

bool CountsAgree(const GridLogic& grid, const Region& region) {
  long long byRows = 0, byColumns = 0;
  for (const LineGroup& group : region.groups) {
    long long toFill = 0;
    for (int b = group.firstBlock; b < group.endBlock; ++b) toFill += grid.ClueOf(group.line)[b];
    for (int i = group.firstCell; i < group.endCell; ++i)
      if (grid.At(grid.CellOf(group.line, i)) == Cell::Filled) --toFill;
    (group.line < grid.Rows() ? byRows : byColumns) += toFill;
  }
  return byRows == byColumns;
}

}  // namespace talvek
