// Which process runs a program a test started: the spawned one, or the one it handed over to.
#pragma once

#include <sys/types.h>

#include <string>

namespace desktop {

// The process's arguments joined by spaces; "" when it is gone.
std::string CommandLine(pid_t pid);
// The process that runs programPath for a child started on displayName: the child itself when
// one of its arguments names the program's file, else a process started on that display (its
// environment holds the same DISPLAY) whose arguments do: the Wine loader may hand the program
// over. Processes on other displays never count, even when their command line mentions the
// file (another run's driver or harness, say). The child's pid when nothing else matches.
pid_t FindProgramProcess(pid_t child, const std::string& programPath,
                         const std::string& displayName);

}  // namespace desktop
