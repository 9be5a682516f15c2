// Child processes of the benchmark driver: spawning, ending, and what /proc says about them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// Milliseconds on the monotonic clock.
double NowMs();
void SleepMs(double ms);

// Starts argv[0] (searched in PATH) with the driver's environment; stdout and stderr go to
// /dev/null unless quiet is false. Returns -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, bool quiet = true);
// Starts and waits; returns the exit status, or -1.
int RunAndWait(const std::vector<std::string>& argv, bool quiet = true);
// True while the child has not exited (reaps it when it has).
bool ChildAlive(pid_t pid);
// SIGTERM, then SIGKILL after a grace period; always reaps.
void EndChild(pid_t pid, double graceMs = 1500);

// Per-process figures read from /proc.
struct ProcFigures {
  double cpuMs = -1;   // utime + stime, all threads (in clock ticks: 10 ms steps)
  double runMs = -1;   // time on a CPU of the live threads, from schedstat (ns steps)
  long switches = -1;  // voluntary + involuntary context switches, all threads
  long rssKb = -1;     // VmRSS
};
ProcFigures ReadProc(pid_t pid);
std::string Cmdline(pid_t pid);  // arguments joined by spaces, "" when gone
// The process that runs the program: the spawned one when its command line names the program,
// else any process whose command line does (the Wine loader may hand over to another process).
pid_t FindProgramPid(pid_t spawned, const std::string& programPath);

// Bytes of a stripped copy of the program (ELF: strip; PE: the MinGW strip), -1 on failure.
long StrippedSize(const std::string& programPath);

}  // namespace bench
