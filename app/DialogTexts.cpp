#include "DialogTexts.h"

#include <cstdio>

#include "ShownNumber.h"

std::string FreeMemoryText(int32_t freeMemory) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%.1f%%", kCaptionFreeMemory, freeMemory * 0.1);
  return text;
}

namespace {

// "8 (5432Gone)": the number people see and the slot's name, when it has one.
std::string NumberAndName(int32_t index, const std::string& name) {
  std::string text = std::to_string(ShownNumber(index));
  if (!name.empty()) text += " (" + name + ")";
  return text;
}

}  // namespace

std::string ClearOneQuestion(EItemKind kind, int32_t index, const std::string& name) {
  return (kind == EItemKind::Song ? kQuestionClearSong : kQuestionClearStyle) + NumberAndName(index, name) +
         kQuestionClearEnd;
}

std::string ClearAllQuestion(EItemKind kind) {
  return kQuestionClearAll + std::to_string(EntryCount(kind)) +
         (kind == EItemKind::Song ? kQuestionClearAllSongsEnd : kQuestionClearAllStylesEnd) + kQuestionClearEnd;
}

std::string ReplacesNotice(EItemKind kind, int32_t index, const std::string& name) {
  return (kind == EItemKind::Song ? kNoticeReplacesSong : kNoticeReplacesStyle) + NumberAndName(index, name) +
         kNoticeReplacesEnd;
}
