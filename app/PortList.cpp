/*
 * Carries the chosen ports between settings and selection by name alone. ReadPortNames leaves the
 * indices as they were, so ResolvePortNames has to follow before they match the names.
 */
#include "PortList.h"

#include "SettingsFile.h"

namespace {

constexpr const char* kSection = "MidiDevice";
constexpr const char* kInKey = "MidiInDevice";
constexpr const char* kOutKey = "MidiOutDevice";

template <typename NameOf>
int32_t FindPort(const std::string& name, int32_t count, NameOf nameOf) {
  // No stored name means no port, even should a port report an empty name.
  if (name.empty()) return -1;
  // Of two ports with the same name the lower number wins. A port whose query fails is passed over
  // and the search goes on.
  for (int32_t device = 0; device < count; ++device) {
    std::optional<std::string> portName = nameOf(device);
    if (portName && *portName == name) return device;
  }
  return -1;
}

}  // namespace

void ResolvePortNames(CPortSelection& ports, const IPortList& list) {
  ports.inIndex = FindPort(ports.inName, list.InCount(), [&](int32_t d) { return list.InName(d); });
  ports.outIndex = FindPort(ports.outName, list.OutCount(), [&](int32_t d) { return list.OutName(d); });
}

CPortPresence CheckPortPresence(const CPortSelection& chosen, const IPortList& list) {
  // Resolving a copy keeps the caller's indices as they are, even when a port has gone.
  CPortSelection now = chosen;
  ResolvePortNames(now, list);
  return {!chosen.inName.empty(), now.inIndex >= 0, !chosen.outName.empty(), now.outIndex >= 0};
}

void ReadPortNames(const CSettingsFile& settings, CPortSelection& ports) {
  ports.inName = settings.GetString(kSection, kInKey, "");
  ports.outName = settings.GetString(kSection, kOutKey, "");
}

void WritePortNames(CSettingsFile& settings, const CPortSelection& ports) {
  settings.Set(kSection, kInKey, ports.inName);
  settings.Set(kSection, kOutKey, ports.outName);
}
