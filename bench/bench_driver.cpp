// Benchmark driver: runs the game and a minimal reference program alternately on a private
// Xvfb + openbox desktop (the Windows builds under Wine) and prints how they compare. Its
// options are described in bench_options.h.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_probe.h"
#include "bench/bench_process.h"
#include "bench/bench_report.h"
#include "bench/bench_session.h"

namespace bench {
namespace {

constexpr char kTitle[] = "Zelkoria";
constexpr int kClientWidth = 482, kClientHeight = 417;
constexpr int kLabel2X = 420, kLabel2Y = 30;  // a point on Label2, in client coordinates
constexpr double kStartTimeoutMs = 30000;
constexpr double kSettleMs = 300;  // the scene counts as finished once unchanged this long

// Set by SIGINT or SIGTERM: the runs stop and the desktop, Wine and any temporary prefix are
// still cleaned up on the way out.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Waits until no window of the program is left and the pointer moves freely again.
void WaitForCleanDesktop(Probe& probe) {
  for (double end = NowMs() + 5000; NowMs() < end; SleepMs(10)) {
    if (probe.FindWindow(kTitle, 0, 0) == 0 && !probe.WarpToCornerIsClamped()) return;
  }
  std::fprintf(stderr, "bench: the desktop is not clean after a run\n");
}

// The density the next program started finds: Xft.dpi on the display, or LogPixels in Wine's
// prefix (which Wine reads as each program starts). Scale 1 is the usual 96 dpi.
void SetDensity(Probe& probe, const Options& options, int scale) {
  static int current = 1;
  if (scale == current) return;
  current = scale;
  if (options.wine) {
    RunAndWait({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                "REG_DWORD", "/d", std::to_string(96 * scale), "/f"});
  } else {
    probe.SetXftDpi(scale == 1 ? 0 : 96 * scale);
  }
}

// Clicks Label2 and times the message box's arrival; closes the box with Return.
void TimeClicks(Probe& probe, Window window, int scale, int clicks, RunFigures& figures) {
  for (int k = 0; k < clicks; ++k) {
    probe.Click(window, kLabel2X * scale, kLabel2Y * scale);
    double clicked = NowMs();
    Window box = 0;
    while (box == 0 && NowMs() < clicked + 5000 && !g_interrupted) {
      box = probe.FindWindow(kTitle, 0, 0, window);
      if (box == 0) SleepMs(1);
    }
    if (box == 0) {
      std::fprintf(stderr, "bench: no message box after a click on Label2\n");
      return;
    }
    figures.clickMs.push_back(NowMs() - clicked);
    SleepMs(50);  // let the box take the focus
    probe.PressReturn();
    for (double end = NowMs() + 5000; probe.FindWindow(kTitle, 0, 0, window) != 0;) {
      if (NowMs() > end) {
        std::fprintf(stderr, "bench: Return did not close the message box\n");
        return;
      }
      SleepMs(5);
    }
    SleepMs(100);
  }
}

// One run of a program; the game at `scale` (the reference always at 1).
RunFigures MeasureRun(Probe& probe, const Options& options, const std::vector<std::string>& command,
                      SceneKind kind, int scale, bool announce) {
  RunFigures figures;
  SetDensity(probe, options, scale);
  std::vector<std::string> argv = command;
  if (options.wine) argv.insert(argv.begin(), "wine");
  double start = NowMs();
  pid_t pid = Spawn(argv);
  if (pid < 0) {
    std::fprintf(stderr, "bench: cannot start %s\n", argv[0].c_str());
    return figures;
  }
  Window window = 0;
  bool trapped = false, settled = false;
  double lastChange = 0;
  probe.ForgetFrame();
  for (int tick = 0; !(trapped && settled) && NowMs() < start + kStartTimeoutMs && !g_interrupted;
       ++tick) {
    if (!trapped && probe.WarpToCornerIsClamped()) {
      figures.trapMs = NowMs() - start;
      figures.trapCpuMs = ReadProc(FindProgramPid(pid, command.front())).runMs;
      trapped = true;
    }
    // A full grab of the window costs the server the program waits on, the more the larger the
    // window: only every third tick, and only once the trap is timed (both programs paint
    // after their trap, so no change of the scene is missed).
    if (!settled && trapped && tick % 3 == 0) {
      if (window == 0) {
        window = probe.FindWindow(kTitle, kClientWidth * scale, kClientHeight * scale);
      }
      bool changed, finished;
      if (window != 0 && probe.Snapshot(window, kind, &changed, &finished)) {
        if (changed) lastChange = NowMs();
        if (finished && NowMs() - lastChange >= kSettleMs) {
          figures.paintedMs = lastChange - start;
          settled = true;
        }
      }
    }
    if (!ChildAlive(pid)) {
      std::fprintf(stderr, "bench: %s exited early\n", argv.back().c_str());
      return figures;
    }
    SleepMs(1);
  }
  if (g_interrupted) {
    EndChild(pid);
    return figures;
  }
  if (!trapped) std::fprintf(stderr, "bench: the pointer was never confined\n");
  if (!settled) std::fprintf(stderr, "bench: the scene never settled as expected\n");

  pid_t program = FindProgramPid(pid, command.front());
  if (announce) {
    std::printf("  measuring pid %d (spawned %d): %s\n", program, pid, Cmdline(program).c_str());
    std::fflush(stdout);
  }
  ProcFigures before = ReadProc(program);
  SleepMs(options.idleMs);
  ProcFigures after = ReadProc(program);
  if (before.cpuMs >= 0 && after.cpuMs >= 0) figures.idleCpuMs = after.cpuMs - before.cpuMs;
  if (before.switches >= 0 && after.switches >= 0) {
    figures.idleSwitches = static_cast<double>(after.switches - before.switches);
  }
  if (after.rssKb >= 0) figures.rssKb = static_cast<double>(after.rssKb);

  if (kind == SceneKind::Game && window != 0) {
    TimeClicks(probe, window, scale, options.clicks, figures);
  }
  EndChild(pid);
  if (program != pid) EndChild(program);
  WaitForCleanDesktop(probe);
  return figures;
}

// The game drawn at the scale against the same game at 1, run by run: painting more pixels must
// not delay the trap.
void PrintScaleTable(const std::string& platform, const Options& options,
                     const std::vector<RunFigures>& atOne, const std::vector<RunFigures>& scaled) {
  const std::pair<const char*, double RunFigures::*> kCompared[] = {
      {"time to trap (ms)", &RunFigures::trapMs},
      {"CPU time to trap (ms)", &RunFigures::trapCpuMs},
      {"scene painted (ms)", &RunFigures::paintedMs},
      {"resident memory (KiB)", &RunFigures::rssKb},
  };
  std::vector<Metric> metrics;
  for (const auto& [name, field] : kCompared) {
    Metric metric{name, {}, {}};
    for (std::size_t i = 0; i < atOne.size(); ++i) {
      metric.game.push_back(scaled[i].*field);
      metric.reference.push_back(atOne[i].*field);
    }
    metrics.push_back(metric);
  }
  Metric clicks{"click to message box (ms)", {}, {}};
  for (const RunFigures& run : scaled) {
    clicks.game.insert(clicks.game.end(), run.clickMs.begin(), run.clickMs.end());
  }
  for (const RunFigures& run : atOne) {
    clicks.reference.insert(clicks.reference.end(), run.clickMs.begin(), run.clickMs.end());
  }
  metrics.push_back(clicks);
  const std::string s = std::to_string(options.scale);
  const std::string scaleColumn = "scale " + s, ratioColumn = s + "/1";
  PrintTable(platform + ": the game at scale " + s + " (" + std::to_string(96 * options.scale) +
                 " dpi) against scale 1, " + std::to_string(options.runs) + " runs each",
             metrics, {scaleColumn.c_str(), "scale 1", ratioColumn.c_str()});
}

int Main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.nice != 0 && setpriority(PRIO_PROCESS, 0, options.nice) != 0) {
    std::fprintf(stderr, "bench: cannot set priority %d; running at the default\n", options.nice);
    options.nice = 0;
  }
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  XSession desktop;
  // Form1 at scale 2 and its frame fit 1280 x 1024; the scale-1 runs share that screen.
  const std::string screen = options.scale == 1 ? "1024x768x24"
                                                : std::to_string(640 * options.scale) + "x" +
                                                      std::to_string(512 * options.scale) + "x24";
  if (!desktop.Start(screen)) return 1;
  WineSession wine;
  if (options.wine && !wine.Start(options.winePrefix, options.keeper)) return 1;
  Probe probe;
  if (!probe.Open()) {
    std::fprintf(stderr, "bench: no display or no XTest\n");
    return 1;
  }

  std::string platform = options.wine ? "Windows under Wine" : "Linux/X11";
  std::printf("%s: game `%s`, reference `%s`, %d runs each, %d warm-up\n", platform.c_str(),
              options.game.front().c_str(), options.reference.front().c_str(), options.runs,
              options.warmups);
  std::printf("  priority (nice) of the desktop and the programs: %d\n", options.nice);
  if (options.scale > 1) {
    std::printf("  the game also at scale %d (%d dpi), every run on a %s screen\n", options.scale,
                96 * options.scale, screen.c_str());
  }
  if (options.wine) {
    std::printf("  Wine desktop kept up between runs by: %s\n",
                options.keeper.empty() ? "nothing" : options.keeper.c_str());
  }
  std::fflush(stdout);
  const bool scaled = options.scale > 1;
  for (int i = 0; i < options.warmups && !g_interrupted; ++i) {
    MeasureRun(probe, options, options.game, SceneKind::Game, 1, i == 0);
    MeasureRun(probe, options, options.reference, SceneKind::Reference, 1, i == 0);
    if (scaled) MeasureRun(probe, options, options.game, SceneKind::Game, options.scale, false);
  }

  std::vector<RunFigures> game(options.runs), reference(options.runs), gameScaled(options.runs);
  const auto runGame = [&](int i) {
    game[i] = MeasureRun(probe, options, options.game, SceneKind::Game, 1, false);
  };
  const auto runScaled = [&](int i) {
    if (scaled) {
      gameScaled[i] =
          MeasureRun(probe, options, options.game, SceneKind::Game, options.scale, false);
    }
  };
  for (int i = 0; i < options.runs && !g_interrupted; ++i) {
    // Alternating which goes first keeps slow drifts of a shared machine out of the ratios.
    if (i % 2 == 0) runGame(i);
    if (i % 2 == 1) runScaled(i);
    reference[i] = MeasureRun(probe, options, options.reference, SceneKind::Reference, 1, false);
    if (i % 2 == 1) runGame(i);
    if (i % 2 == 0) runScaled(i);
    PrintRun("game", i, game[i]);
    PrintRun("reference", i, reference[i]);
    if (scaled) PrintRun(("game x" + std::to_string(options.scale)).c_str(), i, gameScaled[i]);
  }
  SetDensity(probe, options, 1);  // a prefix that is kept must not stay at another density
  if (g_interrupted) {
    std::fprintf(stderr, "bench: interrupted\n");
    return 130;
  }

  // Figures taken on every run, with their names in the table.
  const std::pair<const char*, double RunFigures::*> kPerRun[] = {
      {"time to trap (ms)", &RunFigures::trapMs},
      {"CPU time to trap (ms)", &RunFigures::trapCpuMs},
      {"scene painted (ms)", &RunFigures::paintedMs},
      {"CPU while idle (ms)", &RunFigures::idleCpuMs},
      {"wake-ups while idle", &RunFigures::idleSwitches},
      {"resident memory (KiB)", &RunFigures::rssKb},
  };
  std::vector<Metric> metrics;
  for (const auto& [name, field] : kPerRun) {
    Metric metric{name, {}, {}};
    for (int i = 0; i < options.runs; ++i) {
      metric.game.push_back(game[i].*field);
      metric.reference.push_back(reference[i].*field);
    }
    metrics.push_back(metric);
  }
  metrics.push_back({"stripped program (bytes)",
                     {static_cast<double>(StrippedSize(options.game.front()))},
                     {static_cast<double>(StrippedSize(options.reference.front()))}});
  Metric clicks{"click to message box (ms)", {}, {}};
  for (const RunFigures& run : game)
    clicks.game.insert(clicks.game.end(), run.clickMs.begin(), run.clickMs.end());
  metrics.push_back(clicks);
  char title[160];
  std::snprintf(title, sizeof title, "%s, %d runs each, idle period %g s", platform.c_str(),
                options.runs, options.idleMs / 1e3);
  PrintTable(title, metrics);
  if (scaled) PrintScaleTable(platform, options, game, gameScaled);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::Main(argc, argv); }
