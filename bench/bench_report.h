// Figures of the benchmark runs and the table that sums them up: medians of the game and of the
// reference, and the median of the game/reference ratios taken pair by pair.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

constexpr double kMissing = NAN;

// One run of one program; kMissing where a figure could not be taken.
struct RunFigures {
  double trapMs = kMissing;        // spawn to the pointer being clamped
  double trapCpuMs = kMissing;     // CPU time the program had used by then: robust to load
  double paintedMs = kMissing;     // spawn to the last change before the finished scene
  double idleCpuMs = kMissing;     // time on a CPU while idle, every live thread (schedstat)
  double idleSwitches = kMissing;  // context switches while idle: each one is a wake-up
  double rssKb = kMissing;         // VmRSS after idling
  std::vector<double> clickMs;     // click on Label2 to the message box being viewable
};

struct Metric {
  std::string name;
  std::vector<double> game, reference;  // index i of one pairs with index i of the other
};

// A figure every run takes, with its name in the tables.
struct Figure {
  const char* name;
  using Field = double RunFigures::*;
  Field field;
};
inline constexpr Figure kTrap{"time to trap (ms)", &RunFigures::trapMs};
inline constexpr Figure kTrapCpu{"CPU time to trap (ms)", &RunFigures::trapCpuMs};
inline constexpr Figure kPainted{"scene painted (ms)", &RunFigures::paintedMs};
inline constexpr Figure kIdleCpu{"CPU while idle (ms)", &RunFigures::idleCpuMs};
inline constexpr Figure kIdleWakeUps{"wake-ups while idle", &RunFigures::idleSwitches};
inline constexpr Figure kResident{"resident memory (KiB)", &RunFigures::rssKb};

// A metric for each figure, runs[i] of one side paired with runs[i] of the other.
std::vector<Metric> PairRuns(std::initializer_list<Figure> figures,
                             const std::vector<RunFigures>& game,
                             const std::vector<RunFigures>& reference);
// Every click of every run, on each side in run order.
Metric PoolClicks(const std::vector<RunFigures>& game, const std::vector<RunFigures>& reference);

double Median(std::vector<double> values);  // ignores missing values
// Median of game[i] / reference[i] over the pairs where both are present and nonzero.
double MedianRatio(const Metric& metric);

void PrintRun(const char* who, int index, const RunFigures& figures);
// The game's figures over the reference's in one round: the ratios the targets are set on.
void PrintRunRatios(const char* who, int index, const RunFigures& game,
                    const RunFigures& reference);
// The columns name what Metric::game and Metric::reference hold and their ratio.
struct Columns {
  const char* game = "game median";
  const char* reference = "ref median";
  const char* ratio = "game/ref";
};
void PrintTable(const std::string& title, const std::vector<Metric>& metrics,
                const Columns& columns = {});

}  // namespace bench
