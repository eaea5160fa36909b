// The window as it first shows: places, texts, states, focus order, tooltips, pictures.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "app/CoefficientLine.h"
#include "app/HintStyle.h"
#include "app/RepairDisplay.h"
#include "app/VerdictDisplay.h"
#include "nonogram/Difficulty.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

using WindowLayoutTest = WindowTest;

TEST_F(WindowLayoutTest, EveryControlHasItsPlaceAndParent) {
  struct Place {
    QWidget* control;
    QWidget* parent;
    QRect rect;
  };
  const Ui::TForm1& f = *form->ui;
  const std::vector<Place> places = {
      {f.Image1, form.get(), {0, 0, 164, 312}},      {f.Bevel1, form.get(), {0, 312, 500, 5}},
      {f.Panel1, form.get(), {0, 317, 500, 34}},     {f.BitBtn1, f.Panel1, {8, 5, 25, 25}},
      {f.verdict, f.Panel1, {40, 3, 161, 28}},       {f.Button3, f.Panel1, {208, 5, 65, 25}},
      {f.Button2, f.Panel1, {280, 5, 65, 25}},       {f.Back, f.Panel1, {352, 5, 65, 25}},
      {f.Next, f.Panel1, {424, 5, 65, 25}},          {f.list1, form.get(), {168, 0, 329, 281}},
      {f.list2, form.get(), {168, 8, 329, 305}},     {f.list3, form.get(), {168, 8, 329, 305}},
      {f.Maintext, f.list1, {8, 8, 305, 65}},        {f.Label1, f.list1, {8, 120, 313, 33}},
      {f.RadioButton1, f.list1, {32, 160, 193, 17}}, {f.RadioButton2, f.list1, {32, 192, 193, 17}},
      {f.Label6, f.list1, {24, 208, 187, 39}},       {f.Label2, f.list2, {8, 0, 313, 33}},
      {f.Label4, f.list2, {8, 32, 281, 17}},         {f.Button1, f.list2, {296, 32, 21, 21}},
      {f.Label3, f.list2, {8, 56, 313, 41}},         {f.SpinEdit1, f.list2, {16, 104, 65, 22}},
      {f.Image2, f.list2, {112, 104, 217, 193}},     {f.Label5, f.list2, {16, 136, 81, 33}},
      {f.size, f.list2, {16, 168, 89, 17}},          {f.goodCoefficients, f.list2, {8, 186, 102, 39}},
      {f.Label7, f.list2, {16, 226, 89, 15}},        {f.SpinEdit2, f.list2, {16, 241, 65, 22}},
      {f.Label8, f.list2, {16, 265, 89, 15}},        {f.SpinEdit3, f.list2, {16, 280, 65, 22}},
      {f.CheckBox1, f.Panel1, {40, 8, 110, 17}},     {f.CheckBox2, f.Panel1, {156, 8, 145, 17}},
      {f.StringGrid1, f.list3, {0, 0, 305, 305}},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->parentWidget(), p.parent) << p.control->objectName().toStdString();
    EXPECT_EQ(p.control->geometry(), p.rect) << p.control->objectName().toStdString();
  }
}

TEST_F(WindowLayoutTest, FixedSizeCentredWindowWithoutMaximize) {
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(form->windowTitle(), "Создание Японских Кроссвордов");
  EXPECT_EQ(form->size(), QSize(500, 351));
  EXPECT_EQ(form->minimumSize(), QSize(500, 351));
  EXPECT_EQ(form->maximumSize(), QSize(500, 351));
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint offset = form->frameGeometry().center() - form->screen()->availableGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 1);
}

TEST_F(WindowLayoutTest, StartsOnTheWelcomePage) {
  EXPECT_EQ(WizardStep, 1);
  EXPECT_TRUE(form->ui->list1->isVisible());
  EXPECT_FALSE(form->ui->list2->isVisible());
  EXPECT_FALSE(form->ui->list3->isVisible());
  EXPECT_TRUE(form->ui->RadioButton1->isChecked());
  EXPECT_FALSE(form->ui->RadioButton2->isEnabled());
  EXPECT_TRUE(form->ui->Next->isEnabled());
  EXPECT_FALSE(form->ui->Back->isEnabled());
  EXPECT_FALSE(form->ui->Button2->isVisible());
  EXPECT_FALSE(form->ui->Button3->isVisible());
  EXPECT_EQ(form->ui->Label4->text(), "");
  EXPECT_EQ(form->ui->SpinEdit1->text(), "10");
  for (QPushButton* button :
       {form->ui->BitBtn1, form->ui->Button2, form->ui->Button3, form->ui->Back, form->ui->Next, form->ui->Button1}) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->text().contains('&')) << button->objectName().toStdString();
  }
}

TEST_F(WindowLayoutTest, FixedSizeLabelsShowTheirWholeText) {
  form->ui->list2->show();
  for (QLabel* label :
       {form->ui->Maintext, form->ui->Label1, form->ui->Label6, form->ui->Label2, form->ui->Label3, form->ui->Label5}) {
    ASSERT_TRUE(label->wordWrap()) << label->objectName().toStdString();
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->objectName().toStdString();
  }
  for (QRadioButton* option : {form->ui->RadioButton1, form->ui->RadioButton2})
    EXPECT_LE(option->sizeHint().width(), option->width()) << option->objectName().toStdString();
  form->ui->size->setText("1001x1001");
  EXPECT_LE(form->ui->size->sizeHint().width(), form->ui->size->width());
  // The white level's caption with the widest level "auto" can give, and its box with "auto".
  form->ui->Label7->setText("Белый от (255):");
  EXPECT_LE(form->ui->Label7->sizeHint().width(), form->ui->Label7->width());
  form->ui->SpinEdit2->setValue(0);
  EXPECT_LE(form->ui->SpinEdit2->sizeHint().width(), form->ui->SpinEdit2->width());
  EXPECT_LE(form->ui->Label8->sizeHint().width(), form->ui->Label8->width());
  EXPECT_LE(form->ui->SpinEdit3->sizeHint().width(), form->ui->SpinEdit3->width());
  for (QCheckBox* box : {form->ui->CheckBox1, form->ui->CheckBox2})
    EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
  // The coefficients' line when the scan found nothing, and while it goes on with the widest it can show.
  QLabel* line = form->ui->goodCoefficients;
  ASSERT_TRUE(line->wordWrap());
  for (const QString& text : {GoodCoefficientsText({}, false), GoodCoefficientsText({188, 190, 192}, true)}) {
    line->setText(text);
    EXPECT_LE(line->heightForWidth(line->width()), line->height()) << text.toStdString();
  }
}

// The verdict label: every verdict, with the longest counts, in every Russian form of them.
TEST_F(WindowLayoutTest, VerdictLabelShowsEveryVerdictWhole) {
  QLabel* label = form->ui->verdict;
  ASSERT_TRUE(label->wordWrap());
  // The repair's counts of cells at most those of the largest puzzle; its seconds within its longer time.
  QStringList texts = {CheckingText(),
                       CheckingText(std::chrono::seconds(60)),
                       RepairingText(),
                       RepairingText(1002001, std::chrono::seconds(120)),
                       RepairFailedText(1002001, std::chrono::seconds(120)),
                       RepairedText(1002001, 1002001),
                       CheckLongerText(std::chrono::seconds(10), std::chrono::seconds(60))};
  for (const Verdict verdict : {Verdict::LINE, Verdict::BRANCH, Verdict::NONE, Verdict::UNKNOWN}) {
    SolveReport report;
    report.verdict = verdict;
    report.level = kHardestLevel;
    texts.append(VerdictText(report, std::chrono::seconds(10)));
    // Nearly one colour, said first.
    Solution answer(100, 1);
    std::fill(answer.cells.begin(), answer.cells.begin() + 99, 1);
    report.answers = {answer};
    texts.append(VerdictText(report, std::chrono::seconds(10)));
  }
  // At most every cell of the largest puzzle differs.
  for (const std::size_t differing : {1002001, 1000002, 1000000}) {
    SolveReport report;
    report.verdict = Verdict::MULT;
    report.differing.resize(differing);
    texts.append(VerdictText(report, std::chrono::seconds(10)));
  }
  label->setTextFormat(Qt::AutoText);  // the offer of a longer check is rich text
  for (const QString& text : texts) {
    label->setText(text);
    EXPECT_LE(label->minimumSizeHint().width(), label->width()) << text.toStdString();
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text.toStdString();
  }
}

TEST_F(WindowLayoutTest, FocusGoesBarFirstThenThePages) {
  const std::vector<QWidget*> order = {
      form->ui->BitBtn1,   form->ui->Next,      form->ui->Back,         form->ui->Button2,      form->ui->Button3,
      form->ui->CheckBox1, form->ui->CheckBox2, form->ui->RadioButton2, form->ui->RadioButton1, form->ui->Button1,
      form->ui->SpinEdit1, form->ui->SpinEdit2, form->ui->SpinEdit3,    form->ui->StringGrid1};
  std::vector<QWidget*> chain;
  QWidget* widget = form->ui->BitBtn1;
  do {
    if (std::find(order.begin(), order.end(), widget) != order.end()) chain.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != form->ui->BitBtn1);
  EXPECT_EQ(chain, order);
  EXPECT_FALSE(form->ui->RadioButton2->focusPolicy() & Qt::TabFocus) << "only RadioButton1 is a tab stop";
  EXPECT_TRUE(form->ui->RadioButton1->focusPolicy() & Qt::TabFocus);
}

TEST_F(WindowLayoutTest, OptionButtonsShowTwoLineTooltips) {
  struct Tip {
    QWidget* control;
    QString text;
  };
  const Tip tips[] = {
      {form->ui->RadioButton1, "Кроссворд будет создан из чёрно-\nбелой картинки формата BMP."},
      {form->ui->RadioButton2, "Вы введёте размеры кроссворда,\nи сами будете его рисовать."},
  };
  for (const Tip& tip : tips) {
    EXPECT_EQ(tip.control->toolTip(), tip.text);
    EXPECT_EQ(tip.control->toolTipDuration(), 4000);
    EXPECT_EQ(tip.control->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, tip.control), 500);
  }
  QTest::mouseMove(form->ui->RadioButton1, QPoint(20, 8));
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kPatienceMs));
  EXPECT_EQ(QToolTip::text(), tips[0].text);
  QToolTip::hideText();
}

TEST_F(WindowLayoutTest, PicturesAreLoaded) {
  EXPECT_EQ(form->ui->Image1->pixmap().size(), QSize(164, 313));
  const QIcon icon = form->ui->BitBtn1->icon();
  const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
  EXPECT_EQ(normal.size(), QSize(16, 16));
  EXPECT_NE(normal, disabled) << "the disabled state has its own grey picture";
  EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(WindowLayoutTest, BevelIsAnEtchedBottomLine) {
  const QImage bevel = form->ui->Bevel1->grab().toImage();
  const QPalette& palette = form->ui->Bevel1->palette();
  EXPECT_EQ(bevel.pixel(250, 3), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(bevel.pixel(250, 4), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(bevel.pixel(250, 2), palette.color(QPalette::Window).rgb());
  EXPECT_EQ(form->ui->Panel1->grab().toImage().pixel(100, 2), qRgb(236, 233, 216));
}

}  // namespace
}  // namespace talvek::test
