/*
 * Forwards plain C calls to the process's single pair of ports. Calls that take a kind pick the
 * port through ByKind, the in and out calls go straight to theirs, and results pass back
 * unchanged. Only the instrument and dialog calls do work of their own, such as handling null
 * texts.
 */
#include "PortLinkExports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "MapperInstrument.h"
#include "PortLinkApp.h"
#include "PortSelectDlg.h"

namespace {

CMidiPortPair& Ports() { return ThePortLinkApp().Ports(); }

}  // namespace

extern "C" {

int32_t _ENTRYctrlGetSysCurInstrument(char* text, int32_t textSize) {
  std::string instrument;
  // All checks come before the first write, so text stays untouched on failure.
  if (text == nullptr || textSize <= 0 || !GetMapperInstrument(instrument)) return 0;
  // One byte is kept for the terminator: with textSize 5, "Piano1" gives length 4 and the text
  // "Pian".
  size_t length = std::min(instrument.size(), static_cast<size_t>(textSize) - 1);
  std::memcpy(text, instrument.data(), length);
  text[length] = '\0';
  return 1;
}

int32_t _ENTRYctrlSelectDevice(const char* title, const char* inputLabel, const char* outputLabel) {
  // Building a std::string from a null pointer is undefined, so null becomes an empty text.
  ShowPortSelectDlg(Ports(), title ? title : "", inputLabel ? inputLabel : "", outputLabel ? outputLabel : "");
  return 1;
}

int32_t _ENTRYcomSetDeviceID(int32_t kind, int32_t device) { return Ports().ByKind(kind).SetDeviceID(device); }

int32_t _ENTRYcomGetDeviceID(int32_t kind) { return Ports().ByKind(kind).GetDeviceID(); }

int32_t _ENTRYcomGetErrorText(int32_t kind, char* text, int32_t textSize) {
  return Ports().ByKind(kind).GetErrorText(text, textSize);
}

int32_t _ENTRYcomGetLastResult(int32_t kind) { return Ports().ByKind(kind).GetLastResult(); }

int32_t _ENTRYinOpen(PortLinkReceiveCallback callback, int32_t device) { return Ports().In().Open(callback, device); }

int32_t _ENTRYinClose(void) { return Ports().In().Close(); }

int32_t _ENTRYinStart(void) { return Ports().In().Start(); }

int32_t _ENTRYinStop(void) { return Ports().In().Stop(); }

int32_t _ENTRYoutOpen(int32_t device) { return Ports().Out().Open(device); }

int32_t _ENTRYoutClose(void) { return Ports().Out().Close(); }

int32_t _ENTRYoutWrite(const uint8_t* bytes, int32_t count) { return Ports().Out().Write(bytes, count); }

int32_t _ENTRYoutDump(const uint8_t* bytes, int32_t count) { return Ports().Out().Dump(bytes, count); }

}  // extern "C"
