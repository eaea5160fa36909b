#include "app/CellPicture.h"

namespace talvek {

QImage CellPicture(const TPuzzleGrid& grid) {
  if (grid.Cols <= 0 || grid.Rows <= 0) return {};
  QImage picture(grid.Cols, grid.Rows, QImage::Format_Indexed8);
  picture.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 255)});
  for (int row = 0; row < grid.Rows; ++row) {
    uchar* line = picture.scanLine(row);
    for (int col = 0; col < grid.Cols; ++col) line[col] = grid.Cells[col][row] == 1 ? 1 : 0;
  }
  return picture;
}

}  // namespace talvek
