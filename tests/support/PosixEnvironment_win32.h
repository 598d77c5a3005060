#pragma once
// Windows only, put in front of every test source there: setenv and unsetenv as the tests use
// them on POSIX systems, through the C runtime's own environment (which getenv reads).

#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
