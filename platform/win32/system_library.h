// Functions of system DLLs the program needs only after the trap is taken: loaded on first use,
// so that they cost nothing before it and add no import.
#pragma once

#include <windows.h>

namespace zelkoria::win32 {

// The function `name` of the system DLL `dll`, or nullptr when either is missing.
template <typename Function>
Function SystemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = ::LoadLibraryW(dll);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace zelkoria::win32
