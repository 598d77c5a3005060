#pragma once
// Dialog texts that carry a number; the fixed texts are in MessageTexts.h.

#include "MessageTexts.h"

#include <cstdint>
#include <string>

#include "AppState.h"

// "LUMO8 Free Memory 12.5%" from tenths of a percent.
std::string FreeMemoryText(int32_t freeMemory);

// Slots by index from 0, named as people see them.
// "Clear song 8 (5432Gone) from the LUMO8?"
std::string ClearOneQuestion(EItemKind kind, int32_t index, const std::string& name);
// "Clear all 20 songs from the LUMO8?"
std::string ClearAllQuestion(EItemKind kind);
// "Song 8 (5432Gone) on the LUMO8 will be replaced."
std::string ReplacesNotice(EItemKind kind, int32_t index, const std::string& name);
