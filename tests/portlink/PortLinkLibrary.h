/*
 * Opens the shared library at run time and fills one typed function pointer per entry point, so
 * tests call it through members. Load must succeed before a pointer is used, and the pointers are
 * good only until Unload, which the destructor also calls.
 */
#pragma once
// libPortLink loaded the way the program loads it: by absolute path, every entry point looked up
// by name. Unloading happens in the destructor, so every test also runs the library's unload.

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "PortLinkExports.h"

#ifndef PORTLINK_LIBRARY_PATH
// Used when the build does not define the path itself; LUMO_BIN_DIR must then be a string literal
// to join with the rest.
#define PORTLINK_LIBRARY_PATH LUMO_BIN_DIR "/libPortLink.so"
#endif

struct CPortLinkLibrary {
  void* handle = nullptr;
  std::string error;

  // decltype takes the signature from the header, so a test calling with wrong arguments fails to
  // compile. The lookup by name cannot check this.
  decltype(&_ENTRYctrlGetSysCurInstrument) ctrlGetSysCurInstrument = nullptr;
  decltype(&_ENTRYctrlSelectDevice) ctrlSelectDevice = nullptr;
  decltype(&_ENTRYcomSetDeviceID) comSetDeviceID = nullptr;
  decltype(&_ENTRYcomGetDeviceID) comGetDeviceID = nullptr;
  decltype(&_ENTRYcomGetErrorText) comGetErrorText = nullptr;
  decltype(&_ENTRYcomGetLastResult) comGetLastResult = nullptr;
  decltype(&_ENTRYinOpen) inOpen = nullptr;
  decltype(&_ENTRYinClose) inClose = nullptr;
  decltype(&_ENTRYinStart) inStart = nullptr;
  decltype(&_ENTRYinStop) inStop = nullptr;
  decltype(&_ENTRYoutOpen) outOpen = nullptr;
  decltype(&_ENTRYoutClose) outClose = nullptr;
  decltype(&_ENTRYoutWrite) outWrite = nullptr;
  decltype(&_ENTRYoutDump) outDump = nullptr;

  // True when the library loaded and all fourteen entry points were found.
  bool Load() {
    // RTLD_NOW resolves the library's function references here, so an unresolved one fails the
    // load instead of a later call.
    handle = dlopen(PORTLINK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      error = dlerror();
      return false;
    }
    // The chain stops at the first missing name, which leaves that name in error. The handle stays
    // open for Unload to close.
    return Bind(ctrlGetSysCurInstrument, "_ENTRYctrlGetSysCurInstrument") &&
           Bind(ctrlSelectDevice, "_ENTRYctrlSelectDevice") && Bind(comSetDeviceID, "_ENTRYcomSetDeviceID") &&
           Bind(comGetDeviceID, "_ENTRYcomGetDeviceID") && Bind(comGetErrorText, "_ENTRYcomGetErrorText") &&
           Bind(comGetLastResult, "_ENTRYcomGetLastResult") && Bind(inOpen, "_ENTRYinOpen") &&
           Bind(inClose, "_ENTRYinClose") && Bind(inStart, "_ENTRYinStart") && Bind(inStop, "_ENTRYinStop") &&
           Bind(outOpen, "_ENTRYoutOpen") && Bind(outClose, "_ENTRYoutClose") && Bind(outWrite, "_ENTRYoutWrite") &&
           Bind(outDump, "_ENTRYoutDump");
  }

  void Unload() {
    if (handle != nullptr) dlclose(handle);
    // Clearing the handle makes a second call harmless, as when a test unloads and the destructor
    // follows.
    handle = nullptr;
  }

  ~CPortLinkLibrary() { Unload(); }

 private:
  template <typename Function>
  bool Bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) error = std::string("missing ") + name;
    return function != nullptr;
  }
};
