// What the benchmark measures of a process besides the screen: its clock, the figures /proc
// keeps for it, and the size of the program file once stripped. Starting, finding and ending
// processes is the desktop library's (process.h, program_process.h).
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// Milliseconds on the monotonic clock.
double NowMs();
void SleepMs(double ms);

// Per-process figures read from /proc.
struct ProcFigures {
  double cpuMs = -1;   // utime + stime, all threads (in clock ticks: 10 ms steps)
  double runMs = -1;   // time on a CPU of the live threads, from schedstat (ns steps)
  long switches = -1;  // voluntary + involuntary context switches, all threads
  long rssKb = -1;     // VmRSS
};
ProcFigures ReadProc(pid_t pid);

// Bytes of a stripped copy of the program (ELF: strip; PE: the MinGW strip of its machine), -1
// on failure.
long StrippedSize(const std::string& programPath);

}  // namespace bench
