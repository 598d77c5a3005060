#pragma once
// Message texts and captions the dialogs show; one place so every front end and test agrees.

inline constexpr const char* kCaptionQuery = "!?";
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kNoDataToBeSent = "No data to be sent.";
inline constexpr const char* kFileSizeTooLarge = "File size is too large.";
inline constexpr const char* kDataSizeTooLarge = "Data size is too large.";
inline constexpr const char* kNoDataToBeCleared = "No data to be cleared.";
inline constexpr const char* kNoDataToBeConverted = "No data to be converted.";

#include <cstdint>
#include <string>

// "LUMO8 Free Memory 12.5%" from tenths of a percent.
std::string FreeMemoryText(int32_t freeMemory);
