#include "UiLanguage.h"

#include <cstdlib>
#include <string>

int16_t UiLanguage = 1;

int16_t DecideUiLanguage() {
  // The language part of the locale that messages would use: "ja_JP.UTF-8" → "ja".
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  std::string language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "ja" ? 0 : 1;
}
