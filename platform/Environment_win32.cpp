/*
 * Widens the name for _wgetenv, then converts the value to UTF-8.
 */
#include "Environment.h"

#include <cstdlib>

#include "WindowsText.h"

std::string EnvironmentText(const char* name) { return Utf8FromWide(::_wgetenv(WideFromUtf8(name).c_str())); }
