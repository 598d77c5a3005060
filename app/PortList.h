#pragma once
// The system's MIDI ports by device number, as far as choosing one by name needs them.

#include <cstdint>
#include <optional>
#include <string>

#include "AppState.h"

class CSettingsFile;

class IPortList {
 public:
  virtual ~IPortList() = default;
  virtual int32_t InCount() const = 0;
  virtual int32_t OutCount() const = 0;
  // The product name of port `device`; nothing when the query fails.
  virtual std::optional<std::string> InName(int32_t device) const = 0;
  virtual std::optional<std::string> OutName(int32_t device) const = 0;
};

// Sets both indices from the names: the first port whose name matches exactly, else -1.
void ResolvePortNames(CPortSelection& ports, const IPortList& list);

// Whether the chosen ports are listed now, by name, without opening them (the main window's light).
struct CPortPresence {
  bool inChosen = false, inPresent = false;
  bool outChosen = false, outPresent = false;
  bool AllPresent() const { return inChosen && inPresent && outChosen && outPresent; }
};
CPortPresence CheckPortPresence(const CPortSelection& chosen, const IPortList& list);

// Section "MidiDevice", entries "MidiInDevice" and "MidiOutDevice": the ports by product name.
void ReadPortNames(const CSettingsFile& settings, CPortSelection& ports);
void WritePortNames(CSettingsFile& settings, const CPortSelection& ports);
