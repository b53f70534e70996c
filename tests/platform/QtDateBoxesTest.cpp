// Date and time boxes on real Qt widgets (offscreen platform): a click on a
// section and digits fill the box section by section; Tab and Shift+Tab
// leave the box for the next or previous field, so the digits typed after
// Tab go whole into that field and the box left keeps its value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include "QtApplication.h"
#include "support/QtWidgets.h"
#include "ui/Ui.h"

namespace marvek {
namespace {

int argc = 1;
char program[] = "date_boxes_qt_tests";
char* argv[] = {program, nullptr};

// A click on the box's first section (the day, or the hours), as a person points at it.
void ClickFirstSection(QAbstractSpinBox* box) {
  auto* field = box->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
  ASSERT_EQ(QApplication::focusWidget(), box);
}

void Type(const char* keys) {
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), keys);
  QApplication::processEvents();
}

class QtDateBoxesTest : public ::testing::Test {
protected:
  QtDateBoxesTest() {
    form_.SetWidth(500);
    form_.SetHeight(200);
    auto* row = form_.Add<ui::Panel>("pnlFechas", ui::Layout::Row);
    de_ = row->Add<ui::DateEdit>("dtDe");
    a_ = row->Add<ui::DateEdit>("dtA");
    entrada_ = row->Add<ui::TimeEdit>("dtEntrada");
    salida_ = row->Add<ui::TimeEdit>("dtSalida");
    de_->SetDate({2026, 12, 1});
    a_->SetDate({2026, 12, 15});
    entrada_->SetTime({8, 0, 0});
    salida_->SetTime({17, 0, 0});
    form_.Show();
    QApplication::processEvents();
  }

  ui::qt::QtApplication app_{argc, argv};
  ui::Form form_{"TfrmFechas"};
  ui::DateEdit* de_ = nullptr;
  ui::DateEdit* a_ = nullptr;
  ui::TimeEdit* entrada_ = nullptr;
  ui::TimeEdit* salida_ = nullptr;
};

TEST_F(QtDateBoxesTest, TabLeavesADateBoxForTheNextAndShiftTabComesBack) {
  auto* de = test::Widget<QDateEdit>("dtDe");
  auto* a = test::Widget<QDateEdit>("dtA");
  ASSERT_NE(de, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickFirstSection(de));
  QTest::keyClick(de, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), a);
  ASSERT_NO_FATAL_FAILURE(Type("03012027"));
  EXPECT_EQ(a->date(), QDate(2027, 1, 3));
  EXPECT_EQ(a_->Date(), (ui::Date{2027, 1, 3}));
  EXPECT_EQ(de->date(), QDate(2026, 12, 1));
  EXPECT_EQ(de_->Date(), (ui::Date{2026, 12, 1}));
  // Back to "De" from the middle of "a", and a whole date typed there.
  QTest::keyClick(a, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), de);
  ASSERT_NO_FATAL_FAILURE(Type("02122026"));
  EXPECT_EQ(de_->Date(), (ui::Date{2026, 12, 2}));
  EXPECT_EQ(a_->Date(), (ui::Date{2027, 1, 3}));
}

TEST_F(QtDateBoxesTest, SeparatorsAndArrowsStillMoveBetweenTheSections) {
  auto* de = test::Widget<QDateEdit>("dtDe");
  ASSERT_NE(de, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickFirstSection(de));
  ASSERT_NO_FATAL_FAILURE(Type("5/3/2027"));
  EXPECT_EQ(de_->Date(), (ui::Date{2027, 3, 5}));
  EXPECT_EQ(QApplication::focusWidget(), de);
}

TEST_F(QtDateBoxesTest, TabLeavesATimeBoxForTheNext) {
  auto* entrada = test::Widget<QTimeEdit>("dtEntrada");
  auto* salida = test::Widget<QTimeEdit>("dtSalida");
  ASSERT_NE(entrada, nullptr);
  ASSERT_NE(salida, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickFirstSection(entrada));
  QTest::keyClick(entrada, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), salida);
  ASSERT_NO_FATAL_FAILURE(Type("1830"));
  EXPECT_EQ(salida_->Time(), (ui::Time{18, 30, 0}));
  EXPECT_EQ(entrada_->Time(), (ui::Time{8, 0, 0}));
  QTest::keyClick(salida, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), entrada);
  ASSERT_NO_FATAL_FAILURE(Type("0915"));
  EXPECT_EQ(entrada_->Time(), (ui::Time{9, 15, 0}));
  EXPECT_EQ(salida_->Time(), (ui::Time{18, 30, 0}));
}

}  // namespace
}  // namespace marvek
