#include "ReportError.h"

#include "FrontEnd.h"

void ReportError(const char* text) { CurrentFrontEnd().ShowMessage(text ? text : "Not enough memory."); }
