#pragma once

// Shows text (or "Not enough memory." for nullptr) in a message box of the program's main window.
void ReportError(const char* text);
