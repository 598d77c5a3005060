#pragma once
// The languages the user reads, most wanted first, as the system names them ("ja_JP.UTF-8",
// "ja", "ja-JP"); texts/ picks the catalogue. Read from the environment's usual variables on
// POSIX (the locale need not be generated), from the user's interface language on Windows.

#include <string>
#include <vector>

std::vector<std::string> UserLanguages();
