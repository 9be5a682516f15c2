// A fault must not leave the cursor trapped after the program is gone.
#pragma once

namespace zelkoria::win32 {

// Releases the cursor on a fault in the program, an unhandled exception or std::terminate before
// the process dies.
void InstallFaultGuard();

}  // namespace zelkoria::win32
