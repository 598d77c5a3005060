#pragma once

// Shows text (or kMessageNotEnoughMemory for nullptr) in a message box of the program's main window.
void ReportError(const char* text);
