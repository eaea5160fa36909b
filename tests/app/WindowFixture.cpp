#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTest>
#include <random>

namespace talvek::test {

TestPicture PictureOfCells(const std::vector<std::string>& rows) {
  TestPicture picture(int(rows[0].size()) * 10, int(rows.size()) * 10);
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (std::size_t col = 0; col < rows[row].size(); ++col)
      if (rows[row][col] == '#') picture.Fill(int(col) * 10, int(row) * 10, 10, 10, kBlack);
  return picture;
}

TestPicture Speckled(int side, unsigned seed) {
  TestPicture picture(side, side);
  std::mt19937 random(seed);
  for (Rgb& pixel : picture.pixels)
    if (random() % 5 < 3) pixel = kBlack;
  return picture;
}

void WindowTest::SetUp() {
  watchdog_.setInterval(500);
  QObject::connect(&watchdog_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != lastModal_) {
      lastModal_ = modal;
      modalShown_.start();
      return;
    }
    if (modal == nullptr || modalShown_.elapsed() < kPatienceMs) return;
    ADD_FAILURE() << "unanswered " << modal->metaObject()->className() << ": "
                  << (qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text().toStdString() : "");
    qobject_cast<QDialog*>(modal)->reject();
  });
  watchdog_.start();
  form = std::make_unique<TForm1>();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
}

void WindowTest::TearDown() {
  watchdog_.stop();
  form.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* window : QApplication::topLevelWidgets())
    ADD_FAILURE() << "window left over: " << window->metaObject()->className() << " "
                  << window->objectName().toStdString();
}

std::filesystem::path WindowTest::WritePicture(const std::filesystem::path& name, const TestPicture& picture) {
  const std::filesystem::path file = folder / name;
  WriteBytes(file, EncodeBmp24(picture));
  return file;
}

bool WindowTest::BackToTheWindow() {
  // The offscreen platform has no window manager: when a modal window closes, no widget
  // window is active any more, although the platform still sees ours as active.
  if (!form->isActiveWindow()) QApplication::setActiveWindow(form.get());
  return form->isActiveWindow();
}

void WindowTest::Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void WindowTest::ChoosePicture(const std::filesystem::path& file) {
  const ModalAnswer answer([&](QWidget* dialog) { TypeFileNameAndAccept(dialog, ToQString(file)); });
  Click(form->ui->Button1);
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(BackToTheWindow());
}

SeenBox WindowTest::ClickAndCloseBox(QWidget* control) {
  const MessageBoxAnswer answer;
  Click(control);
  EXPECT_TRUE(BackToTheWindow());
  return answer.Seen();
}

void WindowTest::SaveAs(const QString& name, const QString& filter) {
  StartSaveAs(name, filter);
  // The formats beside .jcp are written in the background; Save comes back when they are.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button2->isEnabled(); }, kPatienceMs));
  ASSERT_TRUE(BackToTheWindow());
}

void WindowTest::StartSaveAs(const QString& name, const QString& filter) {
  const ModalAnswer answer([&](QWidget* dialog) {
    auto* save = qobject_cast<QFileDialog*>(dialog);
    save->setDirectory(ToQString(folder.path()));
    if (!filter.isEmpty()) ChooseFileType(save, filter);
    TypeFileNameAndAccept(dialog, name);
  });
  Click(form->ui->Button2);
  ASSERT_TRUE(answer.Answered());
}

void WindowTest::ShowPuzzle(const TestPicture& picture, const std::filesystem::path& name) {
  Click(form->ui->Next);
  ChoosePicture(WritePicture(name, picture));
  Click(form->ui->Next);
  ASSERT_EQ(WizardStep, 3);
}

QImage WindowTest::View() const { return form->ui->StringGrid1->grab().toImage(); }

QRgb WindowTest::Background() const { return form->ui->StringGrid1->palette().color(QPalette::Button).rgb(); }

}  // namespace talvek::test
