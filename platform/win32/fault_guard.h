// A fault must not leave the cursor trapped after the program is gone.
#pragma once

namespace zelkoria::win32 {

// Releases the cursor on an unhandled exception or std::terminate before the process dies.
void InstallFaultGuard();

}  // namespace zelkoria::win32
