#include "MidiPortLibrary.h"

#include "DynamicLibrary.h"
#include "ReceiveRing.h"

namespace {

std::unique_ptr<CMidiPortLibrary> g_library;

class CSharedLibraryModule final : public IPortModule {
 public:
  int Open(const std::string& path) { return library_.Open(path); }
  void* Find(const char* name) override { return library_.Symbol(name); }

 private:
  CDynamicLibrary library_;
};

// Looks one export up; false at the first one that is missing.
template <typename Entry>
bool Bind(IPortModule& module, const char* name, Entry& entry) {
  void* address = module.Find(name);
  entry = reinterpret_cast<Entry>(address);
  return address != nullptr;
}

bool BindCommon(IPortModule& module, CMidiPortEntries& table) {
  return Bind(module, "_ENTRYcomSetDeviceID", table.setDeviceId) &&
         Bind(module, "_ENTRYcomGetDeviceID", table.getDeviceId) &&
         Bind(module, "_ENTRYcomGetErrorText", table.getErrorText) &&
         Bind(module, "_ENTRYcomGetLastResult", table.getLastResult);
}

bool BindAll(CMidiPortLibrary& bound) {
  IPortModule& module = *bound.library;
  return Bind(module, "_ENTRYctrlGetSysCurInstrument", bound.getCurrentInstrument) &&
         Bind(module, "_ENTRYctrlSelectDevice", bound.selectDevice) &&
         BindCommon(module, bound.in) &&
         Bind(module, "_ENTRYinOpen", bound.in.open) &&
         Bind(module, "_ENTRYinClose", bound.in.close) &&
         Bind(module, "_ENTRYinStart", bound.in.start) &&
         Bind(module, "_ENTRYinStop", bound.in.stop) &&
         BindCommon(module, bound.out) &&
         Bind(module, "_ENTRYoutOpen", bound.out.open) &&
         Bind(module, "_ENTRYoutClose", bound.out.close) &&
         Bind(module, "_ENTRYoutWrite", bound.out.write) &&
         Bind(module, "_ENTRYoutDump", bound.out.dump);
}

}  // namespace

CMidiPortLibrary::~CMidiPortLibrary() {
  if (!library) return;
  if (in.close) in.close();
  if (out.close) out.close();
  library.reset();
}

std::string PortLibraryPath() {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {};
  return folder + "/" + PortLibraryFileName();
}

int LoadPortLibrary() { return LoadPortLibraryFrom(PortLibraryPath()); }

int LoadPortLibraryFrom(const std::string& absolutePath) {
  if (g_library) return 0;
  auto module = std::make_unique<CSharedLibraryModule>();
  if (!module->Open(absolutePath)) return BindPortLibrary(nullptr);
  return BindPortLibrary(std::move(module));
}

int BindPortLibrary(std::unique_ptr<IPortModule> module) {
  if (g_library) return 0;
  auto bound = std::make_unique<CMidiPortLibrary>();
  bound->library = std::move(module);
  if (!bound->library || !BindAll(*bound)) {
    bound.reset();  // closes through whatever was bound, then frees the library
    ResetReceiveRing();
    return 0;
  }
  g_library = std::move(bound);
  ResetReceiveRing();
  return 1;
}

void UnloadPortLibrary() { g_library.reset(); }

const CMidiPortLibrary* BoundPortLibrary() { return g_library.get(); }

int32_t OpenMidiIn(int32_t device) {
  if (!g_library) return kPortOk;
  if (g_library->in.open(&MidiInCallback, device) == 0) return kPortFailed;
  g_library->in.start();
  return kPortOk;
}

int32_t CloseMidiIn() {
  if (!g_library) return kPortOk;
  g_library->in.stop();
  return g_library->in.close() != 0 ? kPortOk : kPortFailed;
}

int32_t OpenMidiOut(int32_t device) {
  if (!g_library) return kPortOk;
  return g_library->out.open(device) != 0 ? kPortOk : kPortFailed;
}

int32_t CloseMidiOut() {
  if (!g_library) return kPortOk;
  return g_library->out.close() != 0 ? kPortOk : kPortFailed;
}

int32_t IsMidiInDevice(int32_t device) {
  if (!g_library) return 0;
  return g_library->in.getDeviceId(g_library->in.portKind) == device ? 1 : 0;
}

int32_t IsMidiOutDevice(int32_t device) {
  if (!g_library) return 0;
  return g_library->out.getDeviceId(g_library->out.portKind) == device ? 1 : 0;
}

int32_t SendSysEx(const uint8_t* bytes, int32_t length, int32_t outDevice) {
  if (!g_library) return 0;
  if (g_library->out.getDeviceId(g_library->out.portKind) != outDevice) return 0;
  g_library->out.dump(bytes, length);
  return g_library->out.getLastResult(g_library->out.portKind);
}
