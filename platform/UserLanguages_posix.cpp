#include "UserLanguages.h"

#include <algorithm>

#include "Environment.h"

// The messages' locale is the first set of LC_ALL, LC_MESSAGES, LANG. As in gettext, LANGUAGE
// (a colon-separated list) comes before it, but only when that locale is not C: LANG=C means
// the program's own texts, whatever LANGUAGE says.
std::vector<std::string> UserLanguages() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = EnvironmentText(name);
    if (!locale.empty()) break;
  }
  const std::string bare = locale.substr(0, locale.find_first_of(".@"));
  if (bare.empty() || bare == "C" || bare == "POSIX") return {};
  std::vector<std::string> languages;
  const std::string list = EnvironmentText("LANGUAGE");
  for (size_t at = 0; at < list.size();) {
    const size_t colon = std::min(list.find(':', at), list.size());
    if (colon > at) languages.push_back(list.substr(at, colon - at));
    at = colon + 1;
  }
  languages.push_back(locale);
  return languages;
}
