// Renders the three pages of the real window, offscreen, into PNG files:
//   talvek-screenshots FOLDER   writes FOLDER/page1.png, page2.png and page3.png; page3-zoomed.png, zoomed
//                               in with a cell edited and an area kept; page3-tooltip.png, a cell's tooltip

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cstdio>
#include <filesystem>

#include "app/CellGrid.h"
#include "app/CoefficientScan.h"
#include "app/FileNames.h"
#include "app/Unit1.h"
#include "app/VerdictDisplay.h"
#include "tests/app/ModalAnswer.h"
#include "tests/app/Patience.h"
#include "tests/support/BmpWriter.h"
#include "ui_Unit1.h"

namespace {

using namespace talvek;
using namespace talvek::test;

// A black heart on white, 300 x 240 pixels: a 30 x 24 puzzle at the start coefficient.
TestPicture Heart() {
  QImage image(300, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPainterPath heart;
  heart.moveTo(150, 225);
  heart.cubicTo(20, 140, 10, 60, 70, 25);
  heart.cubicTo(110, 5, 140, 30, 150, 60);
  heart.cubicTo(160, 30, 190, 5, 230, 25);
  heart.cubicTo(290, 60, 280, 140, 150, 225);
  painter.fillPath(heart, Qt::black);
  painter.end();
  TestPicture picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      picture.at(x, y) = Rgb{std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel))};
    }
  return picture;
}

bool Grab(TForm1& form, const std::filesystem::path& file) {
  QApplication::processEvents();
  const bool saved = form.grab().save(ToQString(file), "PNG");
  if (!saved) std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: talvek-screenshots FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  // A fixed folder, since page 2 shows the picture's full name.
  const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "talvek";
  std::filesystem::create_directories(pictures);
  const std::filesystem::path heart = pictures / u8"сердце.bmp";
  WriteBytes(heart, EncodeBmp24(Heart()));

  TForm1 form;
  form.show();
  bool ok = Grab(form, folder / "page1.png");
  form.ui->Next->click();
  {
    const ModalAnswer choose([&](QWidget* dialog) { TypeFileNameAndAccept(dialog, ToQString(heart)); });
    form.ui->Button1->click();
  }
  // Page 2 with the coefficients that give one answer.
  ok = QTest::qWaitFor([&] { return !form.CoefficientScan1->Busy(); }, kPatienceMs) && ok;
  ok = Grab(form, folder / "page2.png") && ok;
  form.ui->Next->click();
  // Page 3 with the verdict of its check.
  ok = QTest::qWaitFor([&] { return form.ui->verdict->text() != CheckingText(); }, kPatienceMs) && ok;
  ok = Grab(form, folder / "page3.png") && ok;

  // Zoomed in twice around the heart's left lobe, a cell emptied, and an area kept.
  TCellGrid& grid = *form.ui->StringGrid1;
  const QPoint lobe(70, 60);
  for (int step = 0; step < 2; ++step) {
    QWheelEvent wheel(lobe, grid.mapToGlobal(lobe), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &wheel);
  }
  QTest::mouseClick(&grid, Qt::LeftButton, {}, lobe);
  QTest::mousePress(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 120));
  QMouseEvent drag(QEvent::MouseMove, QPoint(250, 220), grid.mapToGlobal(QPoint(250, 220)), Qt::NoButton,
                   Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&grid, &drag);
  QTest::mouseRelease(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 220));
  ok = QTest::qWaitFor([&] { return form.ui->verdict->text() != CheckingText(); }, kPatienceMs) && ok;
  ok = Grab(form, folder / "page3-zoomed.png") && ok;
  QHelpEvent help(QEvent::ToolTip, lobe, grid.mapToGlobal(lobe));
  QApplication::sendEvent(&grid, &help);
  ok = QTest::qWaitFor([] { return QToolTip::isVisible(); }, kPatienceMs) && ok;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->inherits("QTipLabel") && window->isVisible()) {
      QApplication::processEvents();
      ok = window->grab().save(ToQString(folder / "page3-tooltip.png"), "PNG") && ok;
    }
  std::filesystem::remove(heart);
  return ok ? 0 : 1;
}
