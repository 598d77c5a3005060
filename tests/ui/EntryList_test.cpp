/*
 * Drives a two-column list widget through direct calls and simulated mouse clicks, then checks its
 * selection, scroll position, notifications and painted pixels. Twenty slots show a window onto at
 * most sixty-four lines, and one scroll step moves that window by a column of ten, so the line in
 * a slot is position * 10 + slot. Each test builds its own fixture, whose signal spy counts from
 * the end of construction. Selection changes are signalled later through the event loop, so counts
 * are read after the loop has run.
 */
#include "EntryList.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A parent with a list of `lines` lines named "line0", "line1", …
struct ListFixture {
  // The parent gets a colour the list does not paint with, so a test can tell pixels the list left
  // alone from those it filled.
  explicit ListFixture(int lines) {
    parent.resize(330, 220);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(200, 100, 50));
    parent.setPalette(palette);
    list = new CEntryList(4, 6, &parent, 1009);
    for (int i = 0; i < lines; ++i) list->AddEntry(-1, QString("line%1").arg(i));
    // Created after the lines are added, so the count covers only what the test itself does.
    spy = std::make_unique<QSignalSpy>(list, &CEntryList::selectionChanged);
  }
  void Click(int x, int y) { QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(x, y)); }
  // Notifications arrive only once the event loop runs.
  int Notifications() {
    // The count is a running total for the fixture, not the number since the last call.
    QApplication::processEvents();
    return int(spy->count());
  }
  QWidget parent;
  CEntryList* list;
  // Declared last and so destroyed first, before the parent and its list.
  std::unique_ptr<QSignalSpy> spy;
};

// Columns are 160 pixels apart and rows 18, from an origin of (3, 3): slot 19 is column 1, row 9,
// at x = 3 + 160 and y = 3 + 9 * 18 = 165.
TEST(EntryListTest, SlotsAreTwoColumnsOfTenLines) {
  const struct {
    int slot;
    QRect rect;
  } cases[] = {{0, {3, 3, 152, 18}}, {9, {3, 165, 152, 18}}, {10, {163, 3, 152, 18}}, {19, {163, 165, 152, 18}}};
  for (const auto& c : cases) EXPECT_EQ(CEntryList::SlotRect(c.slot), c.rect) << c.slot;
  ListFixture f(0);
  EXPECT_EQ(f.list->geometry(), QRect(4, 6, 318, 204));
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_FALSE(f.list->ScrollArrowsEnabled());
}

TEST(EntryListTest, TwentyLinesAllShowAndTheScrollBarStaysDisabled) {
  ListFixture f(20);
  EXPECT_FALSE(f.list->ScrollArrowsEnabled());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(f.list->SlotOfLine(i), i);
  // The twenty-first line is the first without a slot, which is what enables scrolling.
  f.list->AddEntry(-1, "line20");
  EXPECT_TRUE(f.list->ScrollArrowsEnabled());
}

TEST(EntryListTest, AddEntryAppendsOnlyAndStopsAtSixtyFour) {
  ListFixture f(63);
  // Any success returns 0 rather than the new line's index; here position 0 is refused and adds
  // nothing, so "last" still becomes the sixty-fourth line.
  EXPECT_EQ(f.list->AddEntry(0, "x"), -1);
  EXPECT_EQ(f.list->AddEntry(-1, "last"), 0);
  EXPECT_EQ(f.list->AddEntry(-1, "too many"), -1);
  EXPECT_EQ(f.list->Count(), 64);
  EXPECT_EQ(f.list->Line(63), "last");
  f.list->SetCurSel(5);
  f.list->ResetContent();
  EXPECT_EQ(f.list->Count(), 0);
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_EQ(f.list->Line(63), "");
  EXPECT_EQ(f.list->ScrollPosition(), 0);
  EXPECT_FALSE(f.list->ScrollArrowsEnabled());
}

TEST(EntryListTest, ScrollRequestsMoveByColumnsWithinZeroToFive) {
  const struct {
    int start, code, thumb, expected;
  } cases[] = {
      {2, 0, 0, 1}, {2, 1, 0, 3}, {2, 2, 0, 0}, {2, 3, 0, 4}, {2, 4, 5, 5}, {2, 5, 1, 1},
      {0, 0, 0, 0}, {1, 2, 0, 0}, {5, 1, 0, 5}, {4, 3, 0, 5}, {2, 4, 9, 5}, {2, 7, 4, 2},
  };
  for (const auto& c : cases) {
    ListFixture f(64);
    f.list->OnHScroll(4, c.start);
    f.list->OnHScroll(c.code, c.thumb);
    EXPECT_EQ(f.list->ScrollPosition(), c.expected) << c.start << " code " << c.code;
    EXPECT_EQ(f.list->ScrollBar()->value(), c.expected);
  }
}

TEST(EntryListTest, ClicksSelectTheLineOfTheSlotAtTheScrollPosition) {
  ListFixture f(64);
  f.Click(10, 10);
  EXPECT_EQ(f.list->GetCurSel(), 0);
  f.Click(170, 3 + 18 * 2 + 17);  // bottom pixel row of slot 12
  EXPECT_EQ(f.list->GetCurSel(), 12);
  EXPECT_EQ(f.Notifications(), 2);

  // Column 0 covers x 3 to 154 and column 1 x 163 to 314, while the rows end at y 182; each of
  // these clicks falls just outside or changes nothing.
  f.Click(160, 10);  // between the columns
  f.Click(10, 183);  // below the last row
  f.Click(315, 10);  // right edge is outside
  f.Click(170, 3 + 18 * 2 + 5);  // the selected line again
  EXPECT_EQ(f.list->GetCurSel(), 12);
  EXPECT_EQ(f.Notifications(), 2);

  f.list->OnHScroll(1, 0);
  f.Click(10, 10);
  EXPECT_EQ(f.list->GetCurSel(), 10);
  EXPECT_EQ(f.Notifications(), 3);
}

TEST(EntryListTest, AtTheLastPositionTheSixSlotsBelowLineSixtyThreeIgnoreClicks) {
  ListFixture f(64);
  f.list->OnHScroll(4, 5);
  EXPECT_EQ(f.list->SlotOfLine(50), 0);
  EXPECT_EQ(f.list->SlotOfLine(63), 13);
  EXPECT_EQ(f.list->SlotOfLine(49), -1);
  for (int slot = 14; slot < 20; ++slot) {
    const QRect r = CEntryList::SlotRect(slot);
    f.Click(r.left() + 5, r.top() + 5);
  }
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_EQ(f.Notifications(), 0);
}

TEST(EntryListTest, SetCurSelScrollsToAHiddenLineAndTellsTheParentLater) {
  ListFixture f(64);
  EXPECT_EQ(f.list->SetCurSel(63), 0);
  EXPECT_EQ(f.spy->count(), 0);  // posted, not sent
  EXPECT_EQ(f.list->ScrollPosition(), 5);
  EXPECT_EQ(f.list->SlotOfLine(63), 13);
  EXPECT_EQ(f.Notifications(), 1);
  EXPECT_EQ(f.spy->at(0).at(0).toInt(), 1009);

  EXPECT_EQ(f.list->SetCurSel(63), 0);  // already selected
  EXPECT_EQ(f.list->SetCurSel(55), 0);  // visible: no scrolling
  EXPECT_EQ(f.list->ScrollPosition(), 5);
  EXPECT_EQ(f.Notifications(), 2);
  // A refused index keeps the earlier selection, 55, instead of clearing it.
  EXPECT_EQ(f.list->SetCurSel(64), -1);
  EXPECT_EQ(f.list->GetCurSel(), 55);
}

TEST(EntryListTest, SetCurSelPastTheLinesLeavesNoSelection) {
  ListFixture f(20);
  EXPECT_EQ(f.list->SetCurSel(20), -1);
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_EQ(f.list->ScrollPosition(), 0);
  EXPECT_EQ(f.Notifications(), 0);
}

TEST(EntryListTest, SelectedLineIsInvertedAndTheGapBelowEachSlotIsNotPainted) {
  ListFixture f(20);
  f.list->SetCurSel(1);
  const QImage image = f.list->grab().toImage();
  const QRect selected = CEntryList::SlotRect(1), plain = CEntryList::SlotRect(11);
  EXPECT_EQ(image.pixelColor(selected.right() - 1, selected.top() + 1), QColor(0, 255, 255));
  EXPECT_EQ(image.pixelColor(plain.right() - 1, plain.top() + 1), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(plain.left(), plain.bottom()), QColor(200, 100, 50));
  EXPECT_EQ(image.pixelColor(1, 1), QColor(200, 100, 50));

  // The text is drawn: pixels other than the fill appear in both slots, and an empty list
  // draws none.
  auto textPixels = [](const QImage& shot, QRect r, QColor fill) {
    int n = 0;
    // QRect's bottom() is the last row inside the rectangle. Stopping before it leaves out the
    // unpainted gap, whose parent colour would otherwise count as text.
    for (int y = r.top(); y < r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += shot.pixelColor(x, y) != fill;
    return n;
  };
  EXPECT_GT(textPixels(image, plain, QColor(0, 0, 0)), 10);
  EXPECT_GT(textPixels(image, selected, QColor(0, 255, 255)), 10);
  f.list->ResetContent();
  EXPECT_EQ(textPixels(f.list->grab().toImage(), plain, QColor(0, 0, 0)), 0);
}

}  // namespace
