// The manual as the help window shows it, in English and in Japanese: every message it quotes is
// one the program shows, every link to a section of it leads there, every picture it shows is
// beside it.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HelpWindow.h"

namespace {

// The English page and its Japanese translation, which quotes the same messages as the program
// shows them and takes the English folder's pictures.
class ManualPage : public testing::TestWithParam<const char*> {
 protected:
  static QString Manual() { return QString(LUMO_SOURCE_DIR) + "/docs/manual/" + GetParam(); }
};

QString ReadText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Every string literal of the text catalogue's sources, adjacent ones joined as the compiler
// joins them; comments (which hold examples of the composed messages) are skipped.
std::vector<std::string> CatalogueTexts() {
  std::vector<std::string> texts;
  const QDir folder(QString(LUMO_SOURCE_DIR) + "/texts");
  for (const QString& name : folder.entryList({"*.h", "*.cpp"}, QDir::Files)) {
    const std::string source = ReadText(folder.filePath(name)).toStdString();
    std::optional<std::string> open;  // the literal being joined, until code other than space
    for (size_t i = 0; i < source.size(); ++i) {
      const char c = source[i];
      if (source.compare(i, 2, "//") == 0) {
        i = std::min(source.find('\n', i), source.size());
      } else if (source.compare(i, 2, "/*") == 0) {
        i = std::min(source.find("*/", i), source.size()) + 1;
      } else if (c == '\'') {
        i = std::min(source.find('\'', i + (source.compare(i + 1, 1, "\\") == 0 ? 3 : 2)), source.size());
      } else if (c == '"') {
        std::string text;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
          if (source[i] != '\\') {
            text += source[i];
            continue;
          }
          const char escaped = source[++i];
          text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        open = open.value_or("") + text;
      } else if (!std::isspace(static_cast<unsigned char>(c)) && open) {
        if (!open->empty()) texts.push_back(*open);
        open.reset();
      }
    }
  }
  return texts;
}

// A quoted message: its text with a '\1' where the manual shows a value (<var>).
constexpr char kValue = '\1';

QString PlainText(QString html) {
  html.remove(QRegularExpression("<[^>]*>"));
  html.replace("&quot;", "\"").replace("&#39;", "'").replace("&lt;", "<").replace("&gt;", ">");
  html.replace("&rsaquo;", "\u203a").replace("&amp;", "&");
  return html.simplified();
}

std::vector<std::string> QuotedMessages(const QString& html) {
  std::vector<std::string> messages;
  const QRegularExpression quoted("<span class=\"message\">(.*?)</span>",
                                  QRegularExpression::DotMatchesEverythingOption);
  for (const QRegularExpressionMatch& match : quoted.globalMatch(html)) {
    QString text = match.captured(1);
    text.replace(QRegularExpression("<var>.*?</var>", QRegularExpression::DotMatchesEverythingOption),
                 QString(QChar(kValue)));
    messages.push_back(PlainText(text).toStdString());
  }
  return messages;
}

// Whether the program can show `message`: one catalogue text, or texts joined with values between
// them, as the program composes its messages. A catalogue text may hold a value itself, as
// {name}, %1 or %s, which stands for one of the manual's values.
bool ProgramShows(const std::string& message, const std::vector<std::string>& texts) {
  // Where the message can end, by where it starts: the lengths that whole texts cover.
  std::map<size_t, bool> memo;
  std::function<bool(size_t)> from = [&](size_t at) -> bool {
    if (at == message.size()) return true;
    if (auto known = memo.find(at); known != memo.end()) return known->second;
    memo[at] = false;
    bool shown = false;
    // A value the program put in among its texts.
    if (message[at] == kValue) shown = from(at + 1);
    for (size_t t = 0; !shown && t < texts.size(); ++t) {
      const std::string& text = texts[t];
      size_t m = at;
      bool fits = true;
      for (size_t i = 0; fits && i < text.size(); ++i) {
        const bool named = text[i] == '{' && text.find('}', i) != std::string::npos;
        const bool numbered = text[i] == '%' && i + 1 < text.size() &&
                              (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == 's' || text[i + 1] == 'd');
        if (named || numbered) {
          fits = m < message.size() && message[m] == kValue;
          i = named ? text.find('}', i) : i + 1;
          ++m;
        } else {
          fits = m < message.size() && message[m] == text[i];
          ++m;
        }
      }
      if (fits) shown = from(m);
    }
    memo[at] = shown;
    return shown;
  };
  // Only texts take the message's letters: one made of values alone says nothing.
  return message.find_first_not_of(kValue) != std::string::npos && from(0);
}

TEST(ManualTest, TheMessageCheckTellsTheProgramsTextsFromOthers) {
  const std::vector<std::string> texts = CatalogueTexts();
  ASSERT_GT(texts.size(), 300u) << "the catalogue was read";
  // The check itself: a text changed by a word, or one made up, is not the program's.
  EXPECT_TRUE(ProgramShows("An error found in the bulk file.", texts));
  EXPECT_FALSE(ProgramShows("An error was found in the bulk file.", texts));
  EXPECT_FALSE(ProgramShows("Song \1 of the LUMO8 holds \1 of its \1 blocks; send it again.", texts));
  // Whole sentences with their values in them, as a catalogue may hold them.
  for (const char* sentence : {"Song {song} holds {held} blocks.", "Song %1 holds %2 blocks.", "Song %s holds %d blocks."})
    EXPECT_TRUE(ProgramShows("Song \1 holds \1 blocks.", {sentence})) << sentence;
  EXPECT_FALSE(ProgramShows("Song 5 holds \1 blocks.", {"Song {song} holds {held} blocks."}));
}

TEST_P(ManualPage, EveryMessageTheManualQuotesIsOneTheProgramShows) {
  const std::vector<std::string> texts = CatalogueTexts();
  ASSERT_GT(texts.size(), 300u) << "the catalogue was read";
  const std::vector<std::string> quoted = QuotedMessages(ReadText(Manual()));
  ASSERT_GE(quoted.size(), 25u) << "the troubleshooting section quotes the messages it explains";
  for (const std::string& message : quoted) EXPECT_TRUE(ProgramShows(message, texts)) << message;
}

// The anchors of the document: name -> the top of its block in the document.
std::map<QString, qreal> Anchors(QTextDocument& document) {
  std::map<QString, qreal> anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A section's id names its first block; an <a name> the text it holds.
    QStringList names = block.charFormat().anchorNames();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) names << fragment.fragment().charFormat().anchorNames();
    for (const QString& name : names) anchors.emplace(name, document.documentLayout()->blockBoundingRect(block).top());
  }
  return anchors;
}

// The links of the document to its own sections, with their texts, in order.
std::vector<std::pair<QString, QString>> SectionLinks(QTextDocument& document) {
  std::vector<std::pair<QString, QString>> links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isAnchor() && format.anchorHref().startsWith('#'))
        links.emplace_back(format.anchorHref().mid(1), fragment.fragment().text());
    }
  }
  return links;
}

class ManualInTheHelpWindow : public ManualPage {
 protected:
  void SetUp() override {
    window.resize(700, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.ShowPage(QUrl::fromLocalFile(Manual()));
  }
  QTextBrowser& Browser() { return *window.Browser(); }

  CHelpWindow window;
};

TEST_P(ManualPage, TheNavigationBeginsWithTheBackupTaskAndNamesEverySection) {
  const QString html = ReadText(Manual());
  const QString nav = QRegularExpression("<nav>(.*?)</nav>", QRegularExpression::DotMatchesEverythingOption)
                          .match(html)
                          .captured(1);
  QStringList navigation;
  for (const QRegularExpressionMatch& link : QRegularExpression("href=\"#([^\"]+)\"").globalMatch(nav))
    navigation << link.captured(1);
  QStringList sections;
  for (const QRegularExpressionMatch& section : QRegularExpression("<section id=\"([^\"]+)\"").globalMatch(html))
    sections << section.captured(1);
  ASSERT_FALSE(sections.isEmpty());
  EXPECT_EQ(sections.front(), "backup");
  EXPECT_EQ(navigation, sections) << "each section in the navigation, in the page's order";
}

TEST_P(ManualInTheHelpWindow, EveryLinkToASectionScrollsTheWindowToIt) {
  QTextDocument& document = *Browser().document();
  const std::map<QString, qreal> anchors = Anchors(document);
  const auto links = SectionLinks(document);
  ASSERT_GE(links.size(), 10u);
  std::set<QString> clicked;
  for (const auto& [target, text] : links) {
    ASSERT_TRUE(anchors.contains(target)) << "#" << target.toStdString() << " (" << text.toStdString() << ")";
    if (!clicked.insert(target).second) continue;
    window.ShowPage(QUrl::fromLocalFile(Manual()));
    // Click the link's text, as a user would.
    QTextCursor link = document.find(text);
    while (!link.isNull() && link.charFormat().anchorHref() != "#" + target) link = document.find(text, link);
    ASSERT_FALSE(link.isNull()) << text.toStdString();
    Browser().setTextCursor(link);
    const QRect box = Browser().cursorRect(link);
    QTest::mouseClick(Browser().viewport(), Qt::LeftButton, {}, box.center() - QPoint(box.width() + 4, 0));
    EXPECT_EQ(Browser().source().fragment(), target) << text.toStdString();
    // The section is in view: at the top, or as far up as the end of the page lets it go.
    const QScrollBar& bar = *Browser().verticalScrollBar();
    const qreal top = anchors.at(target) - bar.value();
    if (bar.value() < bar.maximum()) {
      EXPECT_NEAR(top, 0, 2) << target.toStdString();
    } else {
      EXPECT_GE(top, 0) << target.toStdString();
      EXPECT_LT(top, Browser().viewport()->height()) << target.toStdString();
    }
  }
}

TEST_P(ManualPage, EveryPictureTheManualShowsIsBesideIt) {
  const QString html = ReadText(Manual());
  int pictures = 0;
  for (const QRegularExpressionMatch& match : QRegularExpression("<img src=\"([^\"]+)\"").globalMatch(html)) {
    ++pictures;
    EXPECT_TRUE(QFile::exists(QFileInfo(Manual()).absolutePath() + "/" + match.captured(1))) << match.captured(1).toStdString();
  }
  EXPECT_GE(pictures, 2);
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, ManualPage, testing::Values("index.html", "ja/index.html"));
INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, ManualInTheHelpWindow, testing::Values("index.html", "ja/index.html"));

}  // namespace
