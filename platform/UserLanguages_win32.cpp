#include "UserLanguages.h"

#include <windows.h>

#include "WindowsText.h"

// Windows has no LANG: the language the user chose for Windows' own menus and messages.
std::vector<std::string> UserLanguages() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID id = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (::LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
  return {Utf8FromWide(name)};
}
