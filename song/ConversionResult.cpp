#include "ConversionResult.h"

#include "MessageTexts.h"

const char* ConversionMessage(ConversionResult result) {
  switch (result) {
    case ConversionResult::NotEnoughMemory: return kMessageNotEnoughMemory;
    case ConversionResult::FileTooLarge: return kMessageSmfTooLarge;
    case ConversionResult::FileUnreadable: return kMessageCannotOpenFile;
    case ConversionResult::Done:
    case ConversionResult::WriteFailed: break;
  }
  return nullptr;
}
