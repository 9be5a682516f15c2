// Opens libsystemd once and looks up each call by its own name.
#include "platform/x11/sd_bus_library.h"

#include <dlfcn.h>

namespace zelkoria::x11 {
namespace {

// Stores whatever dlsym returns, so a missing name leaves the pointer null.
template <typename Function>
bool Find(void* library, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(dlsym(library, name));
  return function != nullptr;
}

const SdBusLibrary* Open() {
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdBusLibrary calls;
  bool found = true;
// Find is called before `&& found`, so every name is still looked up after one fails.
#define ZELKORIA_SD_BUS_FIND(name) found = Find(library, #name, calls.name) && found;
  ZELKORIA_SD_BUS_CALLS(ZELKORIA_SD_BUS_FIND)
#undef ZELKORIA_SD_BUS_FIND
  if (!found) {
    // A library missing any call is closed, and nullptr is returned.
    dlclose(library);
    return nullptr;
  }
  return &calls;
}

}  // namespace

const SdBusLibrary* OpenSdBus() {
  // The static local means dlopen is tried once; a failure is remembered as nullptr too.
  static const SdBusLibrary* const calls = Open();
  return calls;
}

}  // namespace zelkoria::x11
