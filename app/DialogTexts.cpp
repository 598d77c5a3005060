/*
 * Renders tenths as a caption with one decimal: 7 gives 0.7%.
 */
#include "DialogTexts.h"

#include <cstdio>

std::string FreeMemoryText(int32_t freeMemory) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%.1f%%", kCaptionFreeMemory, freeMemory * 0.1);
  return text;
}
