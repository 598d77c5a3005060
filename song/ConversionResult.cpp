/*
 * Picks the user's text for a failed conversion; results that have no text here must break out of
 * the switch to reach the nullptr below.
 */
#include "ConversionResult.h"

#include "MessageTexts.h"
#include "TextFormat.h"

const char* ConversionMessage(ConversionResult result) {
  switch (result) {
    case ConversionResult::NotEnoughMemory: return Tr(kMessageNotEnoughMemory);
    case ConversionResult::FileTooLarge: return Tr(kMessageSmfTooLarge);
    case ConversionResult::FileUnreadable: return Tr(kMessageCannotOpenFile);
    case ConversionResult::Done:
    case ConversionResult::WriteFailed: break;
  }
  return nullptr;
}
