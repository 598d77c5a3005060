#pragma once
// The entry points of libPortLink, looked up by name with dlsym (GetProcAddress on Windows).
// They are the library's only exports. The library owns one MIDI input port and one MIDI output
// port for the whole process; every call works on one of them.
//
// Port operations (open, close, start, stop, write, dump) return 1 on success and 0 on failure
// and keep the MIDI service's result code of their last call (0: no error), which
// _ENTRYcomGetLastResult reports. An operation with nothing to do (closing a closed port) returns 1.
// A kind argument of 1 selects the input port, any other value the output port.
// Device numbers: system ports first, then the simulator's socket ports; -1 means "keep the
// port's current device".
//
// Call them from one thread (the program's user-interface thread).

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define PORTLINK_EXPORT __declspec(dllexport)
#else
#define PORTLINK_EXPORT __attribute__((visibility("default")))
#endif

// Receives incoming System Exclusive data on the library's input thread: 1 to 1024 bytes, valid
// only during the call. A long message arrives in several calls of 1024 bytes and a shorter last
// one; a call ends at the F7 that completes a message.
typedef void (*PortLinkReceiveCallback)(const uint8_t* bytes, int32_t count);

// The default instrument name from the settings (entry "CurrentInstrument" of section "MIDIMap").
// 1 and the name in text (cut to textSize - 1 bytes and terminated); 0 when there is none, text
// unchanged.
PORTLINK_EXPORT int32_t _ENTRYctrlGetSysCurInstrument(char* text, int32_t textSize);

// Shows the library's port selection dialog (null or empty texts keep the dialog's own caption
// and labels); OK sets both ports' device numbers. Always 1.
PORTLINK_EXPORT int32_t _ENTRYctrlSelectDevice(const char* title, const char* inputLabel,
                                               const char* outputLabel);

// Sets the port's device number when device is a device of the port's kind (negative numbers
// are refused); returns the previous number either way. Takes effect at the port's next open.
PORTLINK_EXPORT int32_t _ENTRYcomSetDeviceID(int32_t kind, int32_t device);
PORTLINK_EXPORT int32_t _ENTRYcomGetDeviceID(int32_t kind);
// The description of the port's last result in text (cut to textSize - 1 bytes, terminated);
// returns the result code of that query (0 on success).
PORTLINK_EXPORT int32_t _ENTRYcomGetErrorText(int32_t kind, char* text, int32_t textSize);
PORTLINK_EXPORT int32_t _ENTRYcomGetLastResult(int32_t kind);

// Opens the input port (device -1: on its current device number) with sixteen receive buffers
// queued; callback then receives all input until the port closes. On an open port: 1, the first
// callback stays.
PORTLINK_EXPORT int32_t _ENTRYinOpen(PortLinkReceiveCallback callback, int32_t device);
// Closes the input port; what has already arrived is still delivered first.
PORTLINK_EXPORT int32_t _ENTRYinClose(void);
PORTLINK_EXPORT int32_t _ENTRYinStart(void);
// Stops input; the buffers are handed back and queued again, so _ENTRYinStart receives again.
PORTLINK_EXPORT int32_t _ENTRYinStop(void);

// Opens the output port (device -1: on its current device number). On an open port: 1, the
// device stays.
PORTLINK_EXPORT int32_t _ENTRYoutOpen(int32_t device);
// Cancels what is still being sent and closes the output port.
PORTLINK_EXPORT int32_t _ENTRYoutClose(void);
// Sends one message: up to three bytes of a channel message as a short message, anything
// longer or starting with F0 or above as a long message. Opens the port first when it is closed.
// The bytes are copied; 0 for null bytes, a count of 0, or when sixteen long messages are still
// being sent.
PORTLINK_EXPORT int32_t _ENTRYoutWrite(const uint8_t* bytes, int32_t count);
// Sends the bytes as one long message, whatever they are; otherwise as _ENTRYoutWrite.
PORTLINK_EXPORT int32_t _ENTRYoutDump(const uint8_t* bytes, int32_t count);

#ifdef __cplusplus
}
#endif
