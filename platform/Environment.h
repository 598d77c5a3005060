#pragma once
// The process's environment variables as UTF-8 (on Windows read through the wide calls, so a
// folder name with any letters comes through).

#include <string>

// The variable's value; empty when it is unset or empty.
std::string EnvironmentText(const char* name);
