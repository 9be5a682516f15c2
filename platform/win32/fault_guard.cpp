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

}  // namespace

void InstallFaultGuard() {
  ::SetUnhandledExceptionFilter(ReleaseOnFault);
  std::set_terminate(ReleaseOnTerminate);
}

}  // namespace zelkoria::win32
