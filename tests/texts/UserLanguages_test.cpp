/*
 * Checks the ordered language list that UserLanguages builds from four environment variables. One
 * CLanguageEnvironment spans all the cases: it saves the variables, overwrites all four for each
 * case so nothing carries over, and restores them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "UserLanguages.h"

namespace {

// The four variables as a test sets them, restored afterwards.
class CLanguageEnvironment {
 public:
  CLanguageEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Unset and empty are kept apart, and the text is copied because a later setenv may
      // invalidate the pointer from getenv.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~CLanguageEnvironment() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  // A null argument unsets its variable.
  void Set(const char* language, const char* all, const char* messages, const char* lang) {
    const char* values[] = {language, all, messages, lang};
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  // This order must match the values array in Set, and saved_ is indexed by it too.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(UserLanguages, ComeFromLanguageThenTheFirstSetOfLcAllLcMessagesAndLang) {
  struct Case {
    const char *language, *all, *messages, *lang;
    std::vector<std::string> languages;
  };
  // "ja:de" is split at the colon and the locale from LANG follows it. With no locale variable
  // set, LANGUAGE is ignored just as under C.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", {"ja_JP.UTF-8"}},
      {nullptr, nullptr, "ja_JP", "en_US.UTF-8", {"ja_JP"}},
      {nullptr, "en_US.UTF-8", "ja_JP", "ja_JP", {"en_US.UTF-8"}},
      {"ja:de", nullptr, nullptr, "en_US.UTF-8", {"ja", "de", "en_US.UTF-8"}},
      {"", nullptr, nullptr, "ja", {"ja"}},
      // C means the program's own texts: LANGUAGE does not count then, as with gettext.
      {"ja", nullptr, nullptr, "C", {}},
      {"ja", "C.UTF-8", nullptr, "ja_JP", {}},
      {"ja", nullptr, nullptr, nullptr, {}},
      {nullptr, "POSIX", nullptr, "ja_JP", {}},
  };
  CLanguageEnvironment environment;
  for (const Case& c : cases) {
    environment.Set(c.language, c.all, c.messages, c.lang);
    // Nulls print as "-", since a null char pointer must not be streamed.
    EXPECT_EQ(UserLanguages(), c.languages) << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
                                           << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
