/*
 * Copies getenv's bytes unconverted, turning its null for unset into empty text.
 */
#include "Environment.h"

#include <cstdlib>

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
