/*
 * Fills the placeholders of fixed texts with a percentage, a slot or a count. The questions and
 * the notice about one slot share AboutSlot, so they number slots and handle a missing name in the
 * same way.
 */
#include "DialogTexts.h"

#include <cstdio>

#include "ShownNumber.h"

std::string FreeMemoryText(int32_t freeMemory) {
  char percent[24];
  // freeMemory is in tenths of a percent, so 125 is printed as 12.5.
  std::snprintf(percent, sizeof percent, "%.1f", freeMemory * 0.1);
  return Format(kCaptionFreeMemory, {{"percent", std::string_view(percent)}});
}

namespace {

// The sentence that names the slot, or the one without the brackets for a slot without a name.
std::string AboutSlot(const char* named, const char* unnamed, int32_t index, const std::string& name) {
  // The index counts from 0 and ShownNumber turns it into what people read: index 7 appears as 8.
  return Format(name.empty() ? unnamed : named, {{"number", ShownNumber(index)}, {"name", name}});
}

}  // namespace

std::string ClearOneQuestion(EntryKind kind, int32_t index, const std::string& name) {
  return kind == EntryKind::Songs ? AboutSlot(kQuestionClearSong, kQuestionClearUnnamedSong, index, name)
                                  : AboutSlot(kQuestionClearStyle, kQuestionClearUnnamedStyle, index, name);
}

std::string ClearAllQuestion(EntryKind kind) {
  return Format(kind == EntryKind::Songs ? kQuestionClearEverySong : kQuestionClearEveryStyle, {{"count", EntryCount(kind)}});
}

std::string ReplacesNotice(EntryKind kind, int32_t index, const std::string& name) {
  return kind == EntryKind::Songs ? AboutSlot(kNoticeReplacesSong, kNoticeReplacesUnnamedSong, index, name)
                                  : AboutSlot(kNoticeReplacesStyle, kNoticeReplacesUnnamedStyle, index, name);
}
