// The coefficient box: it steps, it deletes, and it refuses every other change of its text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "app/SpinEdit.h"
#include "tests/app/Patience.h"
#include "tests/app/QtPrinters.h"

namespace talvek::test {
namespace {

// The box beside a button that can take the focus from it.
class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setGeometry(100, 100, 200, 60);
    spin = new TSpinEdit(&window);
    spin->setMinValue(1);
    spin->setMaxValue(200);
    spin->setValue(10);
    spin->setGeometry(10, 10, 65, 22);
    other = new QPushButton(QStringLiteral("other"), &window);
    other->setGeometry(100, 10, 60, 22);
    QObject::connect(spin, &TSpinEdit::changed, [this] { ++changes; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
    spin->setFocus();
  }

  void Keys(std::initializer_list<QKeyCombination> keys) {
    for (QKeyCombination key : keys) QTest::keyClick(spin, key.key(), key.keyboardModifiers());
  }

  void Wheel(int eighthsOfADegree, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
    QWheelEvent event(at, spin->mapToGlobal(at), {}, {0, eighthsOfADegree}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(spin, &event);
  }

  void ClickArrow(QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    const QRect rect = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, rect.center());
  }

  QWidget window;
  TSpinEdit* spin = nullptr;
  QPushButton* other = nullptr;
  int changes = 0;
};

TEST_F(SpinEditTest, KeysAndArrows) {
  QApplication::clipboard()->setText(QStringLiteral("55"));
  using K = QKeyCombination;
  const K home(Qt::Key_Home), end(Qt::Key_End), del(Qt::Key_Delete), up(Qt::Key_Up), down(Qt::Key_Down);
  struct Case {
    std::string what;
    int start;
    std::function<void()> act;
    QString text;
    int value;
    int changes;
  };
  const std::vector<Case> cases = {
      {"Up steps up", 10, [&] { Keys({up}); }, "11", 11, 1},
      {"Down steps down", 10, [&] { Keys({down}); }, "9", 9, 1},
      {"up arrow", 10, [&] { ClickArrow(QStyle::SC_SpinBoxUp); }, "11", 11, 1},
      {"down arrow", 10, [&] { ClickArrow(QStyle::SC_SpinBoxDown); }, "9", 9, 1},
      {"Up stops at the top", 200,
       [&] {
         Keys({up, up});
       },
       "200", 200, 0},
      {"Down stops at the bottom", 1, [&] { Keys({down}); }, "1", 1, 0},
      {"up arrow stops at the top", 200, [&] { ClickArrow(QStyle::SC_SpinBoxUp); }, "200", 200, 0},
      {"digits are refused", 10, [&] { Keys({end}), QTest::keyClicks(spin, "5"); }, "10", 10, 0},
      {"letters are refused", 10, [&] { QTest::keyClicks(spin, "ab"); }, "10", 10, 0},
      {"Backspace is refused", 10,
       [&] {
         Keys({end, K(Qt::Key_Backspace)});
       },
       "10", 10, 0},
      {"paste is refused", 10,
       [&] {
         Keys({end, K(Qt::ControlModifier, Qt::Key_V)});
       },
       "10", 10, 0},
      {"Shift+Insert paste is refused", 10,
       [&] {
         Keys({end, K(Qt::ShiftModifier, Qt::Key_Insert)});
       },
       "10", 10, 0},
      {"cut is refused", 10,
       [&] {
         Keys({K(Qt::ControlModifier, Qt::Key_A), K(Qt::ControlModifier, Qt::Key_X)});
       },
       "10", 10, 0},
      {"Shift+Delete cut is refused", 10,
       [&] {
         Keys({home, K(Qt::ShiftModifier, Qt::Key_Delete)});
       },
       "10", 10, 0},
      {"Page Up steps ten up", 10, [&] { Keys({K(Qt::Key_PageUp)}); }, "20", 20, 1},
      {"Page Down steps ten down", 25, [&] { Keys({K(Qt::Key_PageDown)}); }, "15", 15, 1},
      {"Page Up stops at the top", 195, [&] { Keys({K(Qt::Key_PageUp)}); }, "200", 200, 1},
      {"Page Down stops at the bottom", 5, [&] { Keys({K(Qt::Key_PageDown)}); }, "1", 1, 1},
      {"a notch of the wheel steps one up", 10, [&] { Wheel(120); }, "11", 11, 1},
      {"a notch back steps one down", 10, [&] { Wheel(-120); }, "9", 9, 1},
      {"two notches at once step two", 10, [&] { Wheel(240); }, "12", 12, 1},
      {"with Ctrl still one", 10, [&] { Wheel(120, Qt::ControlModifier); }, "11", 11, 1},
      {"half notches add up", 10, [&] { Wheel(60), Wheel(60); }, "11", 11, 1},
      {"the wheel stops at the top", 200, [&] { Wheel(120); }, "200", 200, 0},
      {"Delete removes the leading digit", 10,
       [&] {
         Keys({home, del});
       },
       "0", 0, 1},
      {"Delete at the end does nothing", 10,
       [&] {
         Keys({end, del});
       },
       "10", 10, 0},
      {"Delete removes a selection", 123,
       [&] {
         Keys({K(Qt::ControlModifier, Qt::Key_A), del});
       },
       "", 1, 1},
      {"empty text reads as 1 and steps to 2", 10,
       [&] {
         Keys({home, del, del, up});
       },
       "2", 2, 3},
      {"0 steps up to 1", 10,
       [&] {
         Keys({home, del, up});
       },
       "1", 1, 2},
      {"undo is refused", 10,
       [&] {
         Keys({home, del, K(Qt::ControlModifier, Qt::Key_Z)});
       },
       "0", 0, 1},
  };
  for (const Case& c : cases) {
    spin->setValue(c.start);
    changes = 0;
    c.act();
    EXPECT_EQ(spin->text(), c.text) << c.what;
    EXPECT_EQ(spin->value(), c.value) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
  }
}

TEST_F(SpinEditTest, LosingTheFocusPutsTheValueBackInRange) {
  using K = QKeyCombination;
  struct Case {
    std::string what;
    int start;
    std::vector<K> keys;
    QString text;
    int changes;
  };
  const std::vector<Case> cases = {
      {"0 becomes 1", 10, {K(Qt::Key_Home), K(Qt::Key_Delete)}, "1", 2},
      {"00 becomes 1", 100, {K(Qt::Key_Home), K(Qt::Key_Delete)}, "1", 2},
      {"empty stays empty", 10, {K(Qt::Key_Home), K(Qt::Key_Delete), K(Qt::Key_Delete)}, "", 2},
      {"50 stays", 150, {K(Qt::Key_Home), K(Qt::Key_Delete)}, "50", 1},
  };
  for (const Case& c : cases) {
    spin->setValue(c.start);
    spin->setFocus();
    changes = 0;
    for (K key : c.keys) QTest::keyClick(spin, key.key(), key.keyboardModifiers());
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(other->hasFocus()) << c.what;
    EXPECT_EQ(spin->text(), c.text) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
  }
}

TEST_F(SpinEditTest, AnotherWindowTakingTheFocusLeavesTheText) {
  Keys({QKeyCombination(Qt::Key_Home), QKeyCombination(Qt::Key_Delete)});
  ASSERT_EQ(spin->text(), "0");
  QWidget popup;
  popup.setGeometry(400, 400, 50, 50);
  popup.show();
  popup.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&popup, kPatienceMs));
  EXPECT_EQ(spin->text(), "0");
}

}  // namespace
}  // namespace talvek::test
