/*
 * Routes error text through the current front end's message display.
 */
#include "ReportError.h"

#include "FrontEnd.h"
#include "MessageTexts.h"

void ReportError(const char* text) { CurrentFrontEnd().ShowMessage(text ? text : Tr(kMessageNotEnoughMemory)); }
