// Help shows the manual in the program's language: the Japanese pages for Japanese, the English
// ones for everything else, and the Japanese pages' links and pictures all lead somewhere.

#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HelpWindow.h"
#include "ManualLocation.h"

namespace {

// The build tree's copy, laid out as the package installs it.
QString BuiltManual() { return ManualFolder(); }

TEST(ManualLocation, JapaneseOpensTheJapanesePagesAndAnyOtherLanguageTheEnglishOnes) {
  const QString folder = BuiltManual();
  ASSERT_FALSE(folder.isEmpty()) << "no manual beside the test program";
  // canonicalFilePath() returns an empty string for a file that does not exist, which is why the
  // check on the Japanese page below also proves that it is there. It resolves links and ".." too,
  // so ManualIndex has to return the same canonical form to compare equal.
  const QString english = QFileInfo(folder + "/index.html").canonicalFilePath();
  const QString japanese = QFileInfo(folder + "/ja/index.html").canonicalFilePath();
  ASSERT_FALSE(japanese.isEmpty()) << "the build tree has no Japanese manual";
  struct Case {
    const char* language;
    // Refers to one of the two strings above, which outlive the table.
    const QString& page;
  };
  // Case, territory and encoding make no difference to the match on "ja". The last row would climb
  // out of the manual's folder if the language were used as a folder name; it has to give the
  // English page.
  for (const Case& c : std::vector<Case>{{"ja", japanese},
                                         {"ja_JP.UTF-8", japanese},
                                         {"ja_JP.eucJP", japanese},
                                         {"JA_jp", japanese},
                                         {"en", english},
                                         {"en_GB.UTF-8", english},
                                         {"C", english},
                                         {"C.UTF-8", english},
                                         {"POSIX", english},
                                         {"de_DE.UTF-8", english},
                                         {"", english},
                                         {"../..", english}})
    EXPECT_EQ(ManualIndex(folder, c.language), c.page) << c.language;
  EXPECT_EQ(ManualIndex({}, "ja"), QString()) << "no manual, no page";
}

// Sets the four variables for one case and puts the old values back after it.
class LanguageEnvironment {
 public:
  // nullopt removes a variable, while "" sets it to an empty value; the cases below need both.
  LanguageEnvironment(std::optional<const char*> language, std::optional<const char*> all,
                      std::optional<const char*> messages, std::optional<const char*> lang) {
    const std::optional<const char*> values[] = {language, all, messages, lang};
    for (int i = 0; i < 4; ++i) {
      // qgetenv() gives an empty array for an unset variable and an empty one alike, so the
      // separate check is what lets the destructor restore the difference. The old value has to be
      // read before Set replaces it.
      saved_[i] = qEnvironmentVariableIsSet(kNames[i]) ? std::optional(qgetenv(kNames[i])) : std::nullopt;
      Set(kNames[i], values[i] ? std::optional(QByteArray(*values[i])) : std::nullopt);
    }
  }
  // Runs at the end of each pass of the loop that uses it, so one case's variables do not leak
  // into the next.
  ~LanguageEnvironment() {
    for (int i = 0; i < 4; ++i) Set(kNames[i], saved_[i]);
  }

 private:
  static void Set(const char* name, const std::optional<QByteArray>& value) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  // Same order as the constructor's parameters and its values array, since all are matched by
  // index.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<QByteArray> saved_[4];
};

TEST(ManualLocation, TheLanguageIsTheTextCataloguesChoiceFromTheEnvironment) {
  const QString folder = BuiltManual();
  ASSERT_FALSE(folder.isEmpty());
  const QString japanese = QFileInfo(folder + "/ja/index.html").canonicalFilePath();
  constexpr std::nullopt_t unset = std::nullopt;
  struct Case {
    std::optional<const char*> language, all, messages, lang;
    bool isJapanese;
    const char* why;
  };
  // Columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG. For example, LANGUAGE "ja" gives Japanese
  // with LANG "en_US.UTF-8" but not with LANG "C", because the locale is settled first and
  // LANGUAGE counts only if that is not C.
  const Case cases[] = {
      {unset, unset, unset, "ja_JP.UTF-8", true, "LANG alone"},
      {unset, unset, unset, unset, false, "nothing set"},
      {unset, "C", unset, "ja_JP.UTF-8", false, "LC_ALL comes before LANG"},
      {unset, unset, "ja_JP.UTF-8", "en_US.UTF-8", true, "LC_MESSAGES comes before LANG"},
      {unset, "en_US.UTF-8", "ja_JP.UTF-8", unset, false, "LC_ALL comes before LC_MESSAGES"},
      {unset, "", unset, "ja_JP.UTF-8", true, "an empty variable counts as unset"},
      {"ja", unset, unset, "en_US.UTF-8", true, "LANGUAGE comes before the locale"},
      {"ja:en", unset, unset, "de_DE.UTF-8", true, "LANGUAGE's first choice"},
      {"en:ja", unset, unset, "ja_JP.UTF-8", false, "LANGUAGE's first choice"},
      {"de:ja", unset, unset, "de_DE.UTF-8", true, "the first language with texts"},
      {"ja", unset, unset, "C", false, "a C locale ignores LANGUAGE"},
      {"ja", unset, unset, unset, false, "no locale ignores LANGUAGE"},
  };
  for (const Case& c : cases) {
    // Has to be in place before ManualLanguage() reads the environment, and to live until the
    // check is done.
    LanguageEnvironment environment(c.language, c.all, c.messages, c.lang);
    EXPECT_EQ(ManualIndex(folder, ManualLanguage()) == japanese, c.isJapanese) << c.why;
  }
}

// Every link and picture of a page, as the help window read them.
struct PageParts {
  // A set, as anchors are just looked up by name; links and pictures keep their order and repeats.
  std::set<QString> anchors;
  std::vector<QString> links;
  std::vector<QString> pictures;
};

PageParts PartsOf(const QTextDocument& document) {
  PageParts parts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // An id on a section is held by the block's own format, while a named anchor inside the text
    // is held by a fragment, so both places are read.
    for (const QString& name : block.charFormat().anchorNames()) parts.anchors.insert(name);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) parts.anchors.insert(name);
      // A named anchor also counts as an anchor but has no href, so the empty ones are left out.
      if (format.isAnchor() && !format.anchorHref().isEmpty()) parts.links.push_back(format.anchorHref());
      if (format.isImageFormat()) parts.pictures.push_back(format.toImageFormat().name());
    }
  }
  return parts;
}

TEST(ManualLocation, TheJapanesePagesLinksAndPicturesResolveInTheHelpWindow) {
  const QString folder = BuiltManual();
  ASSERT_FALSE(folder.isEmpty());
  CHelpWindow help;
  const QUrl page = QUrl::fromLocalFile(folder + "/ja/index.html");
  help.ShowPage(page);
  QTextBrowser& browser = *help.Browser();
  // Stops if the window did not load the page, since the parts read below would then come from
  // another document.
  ASSERT_EQ(browser.source(), page);
  EXPECT_FALSE(browser.documentTitle().isEmpty());
  const PageParts parts = PartsOf(*browser.document());

  ASSERT_FALSE(parts.links.empty());
  for (const QString& href : parts.links) {
    // Makes the href absolute: "#using-this-manual" becomes this page's own address with that
    // fragment, and "../index.html" the page one folder up.
    const QUrl target = page.resolved(QUrl(href));
    if (!target.isLocalFile()) continue;  // other sites open in the desktop's browser
    // Without its fragment, a link within the page equals the page itself, so its section is
    // looked up among the anchors. For a link to another page, the file's existence is what is
    // checked.
    if (target.adjusted(QUrl::RemoveFragment) == page) {
      EXPECT_TRUE(parts.anchors.count(target.fragment())) << "no section " << href.toStdString();
    } else {
      EXPECT_TRUE(QFileInfo(target.toLocalFile()).isFile()) << "no page " << href.toStdString();
    }
  }
  // Help › How to Use Help opens this section, in either language.
  EXPECT_TRUE(parts.anchors.count("using-this-manual"));

  // Keeps the loop below from passing on an empty list.
  ASSERT_GE(parts.pictures.size(), 2u);
  for (const QString& name : parts.pictures) {
    // The browser resolves a relative name against the page it is showing, so this works only
    // after ShowPage.
    const QVariant loaded = browser.loadResource(QTextDocument::ImageResource, QUrl(name));
    // A file's bytes, which the page decodes, or an image already decoded.
    QImage image;
    if (loaded.typeId() == QMetaType::QByteArray)
      image = QImage::fromData(loaded.toByteArray());
    else if (loaded.canConvert<QImage>())
      image = loaded.value<QImage>();
    // A missing file and bytes that cannot be decoded both leave the image null, so one check
    // covers the two.
    const bool shown = !image.isNull();
    EXPECT_TRUE(shown) << "picture " << name.toStdString() << " does not load";
  }
}

}  // namespace
