// Times the window on one picture, offscreen, the way a user drives it.
//
//   talvek-window-bench preview PICTURE        "..." on page 2, dialog answered, until the preview is painted
//   talvek-window-bench load-preview PICTURE   one LoadPreview into Image2's box, no window
//   talvek-window-bench convert PICTURE K      one ConvertPicture, no window: what the preview is held to
//   talvek-window-bench next PICTURE K         from Next on page 2 to the painted puzzle page
//   talvek-window-bench repaint PICTURE K [N]  one repaint of the puzzle view (median of N)
//   talvek-window-bench verdict PICTURE K      from the painted puzzle page to its verdict painted
//   talvek-window-bench click PICTURE K        once the verdict is in, from a click on the middle cell to
//                                              the flipped cell painted
//   talvek-window-bench click-verdict PICTURE K  the same click, to the edited puzzle's verdict painted
//   talvek-window-bench sheet PICTURE K        from Save as PDF, the dialog answered, to Save enabled again:
//                                              the sheet drawn and written in the background
//   talvek-window-bench open PUZZLE            from `talvek PUZZLE` to the puzzle page painted
//   talvek-window-bench zoom PUZZLE            the slowest repaint of the view opened on PUZZLE as it is
//                                              zoomed from whole to the largest cells, then scrolled
//   talvek-window-bench scan-first PICTURE K   with the picture chosen at K, until K's verdict is in on page 2
//   talvek-window-bench scan-near PICTURE K    the same, until the verdicts of K-5 .. K+5 are in
//   talvek-window-bench scan-step PICTURE K    while that scan runs, the longest of ten Up and Down keys on
//                                              the coefficient, each to its size shown
//   talvek-window-bench cells PICTURE K        from "Показать клетки" to the cells painted in the preview
//
// Prints the seconds, and for verdict the verdict too. Each run is its own process, so that its
// peak memory is its own.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CellGrid.h"
#include "app/CoefficientScan.h"
#include "app/FileDialog.h"
#include "app/FileNames.h"
#include "app/OpenPictureDialog.h"
#include "app/PicturePreview.h"
#include "app/PuzzleCheck.h"
#include "app/SpinEdit.h"
#include "app/Unit1.h"
#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "puzzle/CoefficientScan.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/PuzzleGrid.h"
#include "ui_Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Counts the paints a widget really gets, so that a repaint that paints nothing is caught.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// Chooses `picture` in the open dialog as soon as it is up, as a user would.
void AnswerDialogWith(talvek::TForm1& form, const QString& picture) {
  auto* poll = new QTimer(&form);
  QObject::connect(poll, &QTimer::timeout, [&form, picture, poll] {
    QDialog* dialog = form.OpenPictureDialog1;
    if (QApplication::activeModalWidget() != dialog || !dialog->isVisible()) return;
    poll->deleteLater();
    form.OpenPictureDialog1->selectFile(picture);
    dialog->accept();  // public in QDialog, protected in QFileDialog
  });
  poll->start(1);
}

// Page 2 with the picture chosen; returns the seconds the choice took.
double ChoosePicture(talvek::TForm1& form, const QString& picture) {
  form.ui->RadioButton1->setChecked(true);
  form.NextClick();
  form.repaint();
  AnswerDialogWith(form, picture);
  const Clock::time_point start = Clock::now();
  form.Button1Click();
  form.repaint();
  const double seconds = SecondsSince(start);
  if (form.ui->Label4->text().isEmpty()) throw std::runtime_error("no picture was chosen");
  return seconds;
}

double TimeNext(talvek::TForm1& form, PaintCounter& counter) {
  const int before = counter.paints;
  const Clock::time_point start = Clock::now();
  form.NextClick();
  form.repaint();
  const double seconds = SecondsSince(start);
  if (talvek::WizardStep != 3 || talvek::PuzzleGrid.Cols == 0 || counter.paints == before)
    throw std::runtime_error("the puzzle page did not come up");
  return seconds;
}

double MedianRepaint(talvek::TForm1& form, PaintCounter& counter, int times) {
  std::vector<double> seconds;
  for (int i = 0; i < times; ++i) {
    const int before = counter.paints;
    const Clock::time_point start = Clock::now();
    form.ui->StringGrid1->repaint();
    seconds.push_back(SecondsSince(start));
    if (counter.paints == before) throw std::runtime_error("the puzzle view did not repaint");
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// Waits for the check of the page shown by TimeNext; the window shows the verdict before
// `verdict` is set, since it connected to the check first.
double TimeVerdict(talvek::TForm1& form, const std::string& verdict) {
  const Clock::time_point start = Clock::now();
  while (verdict.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  form.repaint();
  return SecondsSince(start);
}

// Saves the puzzle in view as PDF into a fresh folder, answering the dialog as a user would,
// and waits for the background save; the window's events go on meanwhile.
double TimeSheet(talvek::TForm1& form) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("sheet.pdf"));
  auto* poll = new QTimer(&form);
  Clock::time_point start;
  QObject::connect(poll, &QTimer::timeout, [&form, &file, &start, poll] {
    QFileDialog* dialog = form.SaveDialog1;
    if (QApplication::activeModalWidget() != dialog || !dialog->isVisible()) return;
    poll->deleteLater();
    dialog->selectNameFilter(QStringLiteral("Printable puzzle (*.pdf)"));
    dialog->selectFile(file);
    start = Clock::now();
    static_cast<QDialog*>(dialog)->accept();
  });
  poll->start(1);
  form.Button2Click();
  while (!form.ui->Button2->isEnabled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = SecondsSince(start);
  if (QFileInfo(file).size() == 0) throw std::runtime_error("no PDF was written");
  return seconds;
}

// A press and release of the left button on the middle cell of the puzzle view, as the mouse
// gives them; the cell.
talvek::CellPosition ClickMiddleCell(talvek::TCellGrid& grid) {
  const int cols = talvek::PuzzleGrid.Cols, rows = talvek::PuzzleGrid.Rows;
  const talvek::CellPosition cell{cols / 2, rows / 2};
  const int size = talvek::ViewCellSize(cols, rows, grid.width(), grid.height());
  const int longer = std::max(cols, rows);
  const QPoint point = size >= 1 ? QPoint(cell.col * (size + 1) + size / 2, cell.row * (size + 1) + size / 2)
                                 : QPoint((2 * cell.col + 1) * grid.width() / (2 * longer),
                                          (2 * cell.row + 1) * grid.height() / (2 * longer));
  if (grid.CellAt(point) != cell) throw std::runtime_error("the middle cell is not where the click goes");
  const QPoint global = grid.mapToGlobal(point);
  QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(&grid, &press);
  QApplication::sendEvent(&grid, &release);
  return cell;
}

// From the click to the painted cell, or to the edited puzzle's verdict painted beside Save.
double TimeClick(talvek::TForm1& form, PaintCounter& counter, std::string& verdict, bool toVerdict) {
  const talvek::TPuzzleGrid& grid = talvek::PuzzleGrid;
  const std::int32_t before = grid.Cells[grid.Cols / 2][grid.Rows / 2];
  const int paints = counter.paints;
  verdict.clear();
  const Clock::time_point start = Clock::now();
  const talvek::CellPosition cell = ClickMiddleCell(*form.ui->StringGrid1);
  while (counter.paints == paints) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (toVerdict) {
    while (verdict.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.repaint();
  }
  const double seconds = SecondsSince(start);
  if (grid.Cells[cell.col][cell.row] == before) throw std::runtime_error("the click changed no cell");
  return seconds;
}

// From opening the file as the command line does to the puzzle page painted.
double TimeOpen(talvek::TForm1& form, PaintCounter& counter, const QString& puzzle) {
  const int before = counter.paints;
  const Clock::time_point start = Clock::now();
  form.OpenFile(talvek::ToPath(puzzle));
  while (!form.ui->list3->isVisible() || counter.paints == before) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.repaint();
  }
  return SecondsSince(start);
}

// Each zoom step from the whole puzzle to the largest cells, then steps of the scroll bars: the
// slowest repaint of them all.
double SlowestZoomRepaint(talvek::TForm1& form, PaintCounter& counter) {
  talvek::TCellGrid& grid = *form.ui->StringGrid1;
  const QPoint middle(grid.width() / 2, grid.height() / 2);
  double slowest = 0;
  const auto timed = [&](const auto& change) {
    const int before = counter.paints;
    const Clock::time_point start = Clock::now();
    change();
    grid.repaint();
    slowest = std::max(slowest, SecondsSince(start));
    if (counter.paints == before) throw std::runtime_error("the puzzle view did not repaint");
  };
  while (grid.CellSize() < talvek::TGridZoom::kLargestCell) timed([&] { grid.ZoomIn(middle); });
  const QList<QScrollBar*> bars = grid.findChildren<QScrollBar*>();
  for (int step = 0; step < 40; ++step)
    timed([&] {
      for (QScrollBar* bar : bars) bar->setValue(bar->value() + (step < 20 ? 1 : -1) * bar->pageStep() / 2);
    });
  return slowest;
}

// From the picture shown on page 2 until the scan has the verdict of every coefficient it looks
// at within `reach` of k.
double TimeScan(talvek::TForm1& form, const QString& picture, int k, int reach) {
  const talvek::PixelSource source(talvek::ToPath(picture), talvek::PictureCodecs());
  std::vector<int> wanted;
  for (const int c : talvek::CoefficientsAround(k, source.Width(), source.Height()))
    if (std::abs(c - k) <= reach) wanted.push_back(c);
  const Clock::time_point start = Clock::now();
  const auto done = [&] {
    return std::all_of(wanted.begin(), wanted.end(), [&](int c) { return form.CoefficientScan1->Checked(c); });
  };
  while (!done() && form.CoefficientScan1->Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  form.repaint();
  if (!done()) throw std::runtime_error("the scan ended without the coefficients near the chosen one");
  return SecondsSince(start);
}

// Ten keys on the coefficient, Up and Down in turn, while the scan runs, the window's events
// handled between them as a user's pauses let it; the longest from a key to its size shown.
double LongestStep(talvek::TForm1& form) {
  double longest = 0;
  for (int i = 0; i < 10; ++i) {
    if (!form.CoefficientScan1->Busy()) throw std::runtime_error("the scan was over before the keys");
    const QString before = form.ui->size->text();
    const Qt::Key key = i % 2 == 0 ? Qt::Key_Up : Qt::Key_Down;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier), release(QEvent::KeyRelease, key, {});
    const Clock::time_point start = Clock::now();
    QApplication::sendEvent(form.ui->SpinEdit1, &press);
    QApplication::sendEvent(form.ui->SpinEdit1, &release);
    form.ui->size->repaint();
    longest = std::max(longest, SecondsSince(start));
    if (form.ui->size->text() == before) throw std::runtime_error("a key did not step the coefficient");
    const Clock::time_point pause = Clock::now();
    while (SecondsSince(pause) < 0.05) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return longest;
}

// From the check box to the cells painted in the preview.
double TimeCells(talvek::TForm1& form) {
  const qint64 before = form.ui->Image2->pixmap().cacheKey();
  const Clock::time_point start = Clock::now();
  form.ui->CheckBox1->click();
  while (form.ui->Image2->pixmap().cacheKey() == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  form.ui->Image2->repaint();
  return SecondsSince(start);
}

struct Measured {
  double seconds;
  std::string verdict;  // verdict mode only
};

Measured Measure(const std::string& mode, const QString& picture, char** argv, int argc) {
  talvek::TForm1 form;
  if (mode == "load-preview") {
    const Clock::time_point start = Clock::now();
    talvek::LoadPreview(talvek::ToPath(picture), form.ui->Image2->size());
    return {SecondsSince(start), {}};
  }
  if (mode == "convert") {
    const Clock::time_point start = Clock::now();
    talvek::ConvertPicture(std::atoi(argv[3]), talvek::ToPath(picture));
    return {SecondsSince(start), {}};
  }
  PaintCounter counter;
  form.ui->StringGrid1->installEventFilter(&counter);
  form.show();
  if (mode == "open" || mode == "zoom") {
    const double openSeconds = TimeOpen(form, counter, picture);
    return {mode == "open" ? openSeconds : SlowestZoomRepaint(form, counter), {}};
  }
  if (mode.starts_with("scan") || mode == "cells") {
    const int k = std::atoi(argv[3]);
    form.ui->SpinEdit1->setValue(k);
    ChoosePicture(form, picture);
    if (mode == "cells") return {TimeCells(form), {}};
    if (mode == "scan-step") return {LongestStep(form), {}};
    return {TimeScan(form, picture, k, mode == "scan-first" ? 0 : talvek::kScanReach), {}};
  }
  const double chooseSeconds = ChoosePicture(form, picture);
  if (mode == "preview") return {chooseSeconds, {}};
  form.ui->SpinEdit1->setValue(std::atoi(argv[3]));
  std::string verdict;
  QObject::connect(
      form.PuzzleCheck1, &talvek::TPuzzleCheck::Finished, &form,
      [&verdict](int, const talvek::SolveReport& report) { verdict = talvek::VerdictName(report.verdict); });
  const double nextSeconds = TimeNext(form, counter);
  if (mode == "next") return {nextSeconds, {}};
  if (mode == "verdict") {
    const double seconds = TimeVerdict(form, verdict);
    return {seconds, verdict};
  }
  if (mode == "sheet") return {TimeSheet(form), {}};
  if (mode == "click" || mode == "click-verdict") {
    TimeVerdict(form, verdict);
    const double seconds = TimeClick(form, counter, verdict, mode == "click-verdict");
    return {seconds, mode == "click" ? std::string() : verdict};
  }
  return {MedianRepaint(form, counter, argc == 5 ? std::atoi(argv[4]) : 20), {}};
}

int Usage() {
  std::fputs(
      "usage: talvek-window-bench preview|load-preview PICTURE | convert|next|verdict|sheet|click|click-verdict|"
      "scan-first|scan-near|scan-step|cells PICTURE K | repaint PICTURE K [N] | open|zoom PUZZLE\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 3 || argc > 5) return Usage();
  const std::string mode = argv[1];
  const bool pictureOnly = mode == "preview" || mode == "load-preview" || mode == "open" || mode == "zoom";
  const std::vector<std::string> withK = {"convert",    "next",      "verdict",   "sheet", "click",  "click-verdict",
                                          "scan-first", "scan-near", "scan-step", "cells", "repaint"};
  if (!pictureOnly && std::find(withK.begin(), withK.end(), mode) == withK.end()) return Usage();
  if (pictureOnly != (argc == 3)) return Usage();

  QApplication application(argc, argv);
  // An error box would wait for a click for ever.
  QTimer::singleShot(120000, [] {
    std::fputs("talvek-window-bench: timed out, probably on a message box\n", stderr);
    std::_Exit(1);
  });
  try {
    const QString picture = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const Measured measured = Measure(mode, picture, argv, argc);
    std::printf("%.6f %s\n", measured.seconds, measured.verdict.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "talvek-window-bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
