/*
 * Loads the port library and fills a table with its exports. OpenPortModule wraps the loaded
 * library, and BindPortExports hands it to a new CMidiPortLibrary and looks up each name; one
 * missing name fails the whole binding. The table owns the module, so its function pointers must
 * not be used after it is gone.
 */
#include "MidiPortLibrary.h"

#include "DynamicLibrary.h"

namespace {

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
  // Stored even when null, which is how the destructor tells an unbound close from a bound one.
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
  // The chain stops at the first missing name and leaves later entries null. If _ENTRYinStart is
  // missing, in.close is already bound and gets called on destruction, while out.close is skipped.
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
  // The close functions are code inside the module, so they have to run before the reset below.
  if (in.close) in.close();
  if (out.close) out.close();
  library.reset();
}

std::string PortLibraryPath() {
  const std::string folder = ExecutableFolder();
  // Without this an empty folder would give a path at the file system root.
  if (folder.empty()) return {};
  return folder + "/" + PortLibraryFileName();
}

std::unique_ptr<IPortModule> OpenPortModule(const std::string& absolutePath) {
  // Held by its concrete type because Open is not part of IPortModule.
  auto module = std::make_unique<CSharedLibraryModule>();
  if (!module->Open(absolutePath)) return nullptr;
  return module;
}

std::unique_ptr<CMidiPortLibrary> BindPortExports(std::unique_ptr<IPortModule> module) {
  auto bound = std::make_unique<CMidiPortLibrary>();
  bound->library = std::move(module);
  if (!bound->library || !BindAll(*bound)) return nullptr;  // closes through whatever was bound
  return bound;
}
