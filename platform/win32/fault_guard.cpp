// Releasing the cursor on the way down from a crash. Only ClipCursor(NULL) runs here: the
// process may be in any state, so nothing of the core is touched.
#include "platform/win32/fault_guard.h"

#include <windows.h>

#include <cstdlib>
#include <exception>

namespace zelkoria::win32 {
namespace {

LONG WINAPI ReleaseOnFault(EXCEPTION_POINTERS* /*fault*/) {
  ::ClipCursor(nullptr);
  return EXCEPTION_CONTINUE_SEARCH;  // let the system report and end the process as usual
}

[[noreturn]] void ReleaseOnTerminate() {
  ::ClipCursor(nullptr);
  std::abort();
}

bool IsFatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
      return true;
    default:
      return false;
  }
}

// Whether the address lies in this program's own image (not in a system DLL).
bool InOurImage(const void* address) {
  const auto* base = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto* at = static_cast<const unsigned char*>(address);
  return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

// The first to see a fault, before any handler: a 32-bit program on 64-bit Windows has the
// exceptions of window procedures called back by the system swallowed, so the unhandled-exception
// filter never runs for them. System DLLs may probe memory under a handler of their own, so only
// a fault in this program's code, which has none, counts.
LONG WINAPI ReleaseOnFirstSight(EXCEPTION_POINTERS* fault) {
  const EXCEPTION_RECORD* record = fault->ExceptionRecord;
  if (IsFatal(record->ExceptionCode) && InOurImage(record->ExceptionAddress)) {
    ::ClipCursor(nullptr);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallFaultGuard() {
  ::AddVectoredExceptionHandler(1, ReleaseOnFirstSight);
  ::SetUnhandledExceptionFilter(ReleaseOnFault);
  std::set_terminate(ReleaseOnTerminate);
}

}  // namespace zelkoria::win32
