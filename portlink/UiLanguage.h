#pragma once
// The dialog's template is Japanese; on every other system its Cancel button is shown in English.

#include <cstdint>

// 0 when the system's language is Japanese, 1 otherwise; decided once when the library loads.
extern int16_t UiLanguage;

int16_t DecideUiLanguage();
inline bool IsUiLanguageNotJapanese() { return UiLanguage == 1; }
