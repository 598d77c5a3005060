// The help window follows the manual's links itself and goes Back, Forward and Home through
// what it showed.

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include "HelpWindow.h"

namespace {

const QString kPages = QString(LUMO_FIXTURES_DIR) + "/ui/help/";

// The section is set as a fragment afterwards, because fromLocalFile would take a "#" in the path
// as part of the file name. Without a section no fragment is set at all, so the result equals a
// plain page address.
QUrl Page(const QString& name, const QString& section = {}) {
  QUrl url = QUrl::fromLocalFile(kPages + name);
  if (!section.isEmpty()) url.setFragment(section);
  return url;
}

// Clicks the link whose text is `text`, as a user would.
void ClickLink(QTextBrowser& browser, const QString& text) {
  QTextCursor found = browser.document()->find(text);
  ASSERT_FALSE(found.isNull()) << text.toStdString();
  // Moving the browser's cursor to the match scrolls it into view, so the rectangle taken next
  // lies inside the viewport that gets the click.
  browser.setTextCursor(found);
  const QRect box = browser.cursorRect(found);
  // The rectangle is the thin caret at the end of the match, just past the link's last letter.
  // Stepping left by its width and 4 pixels puts the click on the link itself.
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, box.center() - QPoint(box.width() + 4, 0));
}

// Gives each test a fresh window with an empty history. It starts small, so that the test pages
// are taller than the view and have something to scroll.
class HelpWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QTextBrowser& Browser() { return *window.Browser(); }

  CHelpWindow window;
};

TEST_F(HelpWindowTest, OpensAtTheTopOrAtTheAskedSection) {
  window.ShowPage(Page("index.html"));
  EXPECT_EQ(Browser().source(), Page("index.html"));
  EXPECT_EQ(Browser().verticalScrollBar()->value(), 0);
  EXPECT_EQ(window.windowTitle(), "First page");
  window.ShowPage(Page("index.html"), "end");
  EXPECT_EQ(Browser().source().fragment(), "end");
  EXPECT_GT(Browser().verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, ALinkToASectionOfThePageScrollsToIt) {
  window.resize(700, 300);
  window.ShowPage(Page("index.html"));
  ClickLink(Browser(), "To the end of this page");
  EXPECT_EQ(Browser().source().fragment(), "end");
  EXPECT_GT(Browser().verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, ALinkClickedOpensItsPageInTheSameWindow) {
  window.resize(700, 300);
  window.ShowPage(Page("index.html"));
  ClickLink(Browser(), "To the far section of the second page");
  EXPECT_EQ(Browser().source().fileName(), "second.html");
  EXPECT_EQ(Browser().source().fragment(), "far");
}

TEST_F(HelpWindowTest, BackForwardAndHomeGoThroughWhatWasShown) {
  EXPECT_FALSE(window.BackAction()->isEnabled());
  EXPECT_FALSE(window.ForwardAction()->isEnabled());
  window.ShowPage(Page("index.html"), "end");
  // Goes to the browser directly and not through ShowPage; the step must still enter the history
  // that Back and Forward use.
  Browser().setSource(Page("second.html"));
  EXPECT_TRUE(window.BackAction()->isEnabled());
  window.BackAction()->trigger();
  // Back restores the section along with the page, unlike Home below.
  EXPECT_EQ(Browser().source(), Page("index.html", "end"));
  EXPECT_TRUE(window.ForwardAction()->isEnabled());
  window.ForwardAction()->trigger();
  EXPECT_EQ(Browser().source(), Page("second.html"));
  EXPECT_FALSE(window.ForwardAction()->isEnabled());
  window.HomeAction()->trigger();
  EXPECT_EQ(Browser().source(), Page("index.html")) << "Home is the first page, not the section first asked";
  EXPECT_EQ(Browser().verticalScrollBar()->value(), 0);
}

// Offscreen, key presses reach the window only through its active state; the actions are what the
// keys trigger, so they are found by their keys and triggered as the key would.
QAction* ActionFor(QWidget& window, const QKeySequence& key) {
  // Looks only at actions added to the window itself, not at those of its children, and gives null
  // when none has the key.
  for (QAction* action : window.actions())
    if (action->shortcuts().contains(key)) return action;
  return nullptr;
}

TEST_F(HelpWindowTest, CtrlFFindsOnThePageAndEscapeAndCtrlWClose) {
  window.ShowPage(Page("index.html"));
  QAction* find = ActionFor(window, QKeySequence::Find);
  ASSERT_TRUE(find);
  find->trigger();
  EXPECT_TRUE(window.FindField()->hasFocus());
  window.FindField()->setText("Last words");
  EXPECT_TRUE(window.FindNext());
  EXPECT_EQ(window.Browser()->textCursor().selectedText(), "Last words");
  // From the top again after the last one.
  EXPECT_TRUE(window.FindNext());
  EXPECT_EQ(window.Browser()->textCursor().selectedText(), "Last words");
  window.FindField()->setText("no such words anywhere");
  // The search wraps around, so false means that the text is nowhere on the page.
  EXPECT_FALSE(window.FindNext());

  for (const QKeySequence& key : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
    // The previous turn closed the window, so it has to be shown again before the next key can be
    // seen to close it.
    window.show();
    QAction* close = ActionFor(window, key);
    ASSERT_TRUE(close) << key.toString().toStdString();
    close->trigger();
    // Closing may only hide the window: it is a member of the fixture, which uses it again and
    // destroys it itself.
    EXPECT_FALSE(window.isVisible()) << key.toString().toStdString();
  }
}

}  // namespace
