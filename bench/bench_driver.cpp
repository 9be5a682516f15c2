// Benchmark driver: runs the game and a minimal reference program alternately on a private
// Xvfb + openbox desktop (the Windows builds under Wine) and prints how they compare. Its
// options are described in bench_options.h; the desktop, processes and Wine come from the
// desktop-test library (tests/desktop), which the e2e tests share.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_probe.h"
#include "bench/bench_process.h"
#include "bench/bench_report.h"
#include "bench/bench_session.h"
#include "density.h"
#include "display.h"
#include "program_process.h"
#include "spots.h"
#include "wine_build.h"
#include "x_probe.h"

namespace bench {
namespace {

using desktop::kClientHeight;
using desktop::kClientWidth;
constexpr double kStartTimeoutMs = 30000;
constexpr double kSettleMs = 300;  // the scene counts as finished once unchanged this long

// Set by SIGINT or SIGTERM: the runs stop and the desktop, Wine and any temporary prefix are
// still cleaned up on the way out.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Waits until no window of the program is left and the pointer moves freely again.
void WaitForCleanDesktop(Probe& probe) {
  for (double end = NowMs() + 5000; NowMs() < end; SleepMs(10)) {
    if (probe.FindWindow(0, 0) == 0 && !probe.WarpToCornerIsClamped()) return;
  }
  std::fprintf(stderr, "bench: the desktop is not clean after a run\n");
}

// What every run uses: the display's probe, the options, the programs' environment and the
// density they find.
struct Rig {
  Probe& probe;
  const Options& options;
  const desktop::EnvChanges& env;
  Density& density;
};

// Clicks Label2 (on Form1 drawn at `scale`) and times the message box's arrival; closes the box
// with Return.
void TimeClicks(Probe& probe, Window window, int scale, int clicks, RunFigures& figures) {
  const desktop::Point label2{desktop::kLabel2.at.x * scale, desktop::kLabel2.at.y * scale};
  for (int k = 0; k < clicks; ++k) {
    probe.Click(window, label2);
    double clicked = NowMs();
    Window box = 0;
    while (box == 0 && NowMs() < clicked + 5000 && !g_interrupted) {
      box = probe.FindWindow(0, 0, window);
      if (box == 0) SleepMs(1);
    }
    if (box == 0) {
      std::fprintf(stderr, "bench: no message box after a click on Label2\n");
      return;
    }
    figures.clickMs.push_back(NowMs() - clicked);
    SleepMs(50);  // let the box take the focus
    probe.PressReturn();
    for (double end = NowMs() + 5000; probe.FindWindow(0, 0, window) != 0;) {
      if (NowMs() > end) {
        std::fprintf(stderr, "bench: Return did not close the message box\n");
        return;
      }
      SleepMs(5);
    }
    SleepMs(100);
  }
}

// The reference as a grab-first client at that scale would start; the Windows one is drawn at 1.
std::vector<std::string> ReferenceAt(const Options& options, int scale) {
  std::vector<std::string> command = options.reference;
  if (scale > 1 && !options.wine) {
    command.insert(command.end(), {"--scale", std::to_string(scale)});
  }
  return command;
}

// One run of a program at `scale` (the display's density set to it).
RunFigures MeasureRun(Rig& rig, const std::vector<std::string>& command, SceneKind kind, int scale,
                      bool announce) {
  Probe& probe = rig.probe;
  RunFigures figures;
  rig.density.Set(scale);
  std::vector<std::string> argv = command;
  if (rig.options.wine) argv.insert(argv.begin(), "wine");
  double start = NowMs();
  desktop::Child child;
  try {
    child = desktop::Child::Spawn(argv, rig.env, "/dev/null");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return figures;
  }
  // The process that runs the program: the Wine loader may hand it over to another.
  auto programPid = [&] {
    return desktop::FindProgramProcess(child.pid(), command.front(), probe.displayName());
  };
  Window window = 0;
  bool trapped = false, settled = false;
  double lastChange = 0;
  probe.ForgetFrame();
  for (int tick = 0; !(trapped && settled) && NowMs() < start + kStartTimeoutMs && !g_interrupted;
       ++tick) {
    if (!trapped && probe.WarpToCornerIsClamped()) {
      figures.trapMs = NowMs() - start;
      figures.trapCpuMs = ReadProc(programPid()).runMs;
      trapped = true;
    }
    // A full grab of the window costs the server the program waits on, the more the larger the
    // window: only every third tick, and only once the trap is timed. The game paints after its
    // trap, so no change of its scene is missed; a reference that paints just before its own
    // (the Win32 one) counts as painted at the first grab after it.
    if (!settled && trapped && tick % 3 == 0) {
      if (window == 0) window = probe.FindWindow(kClientWidth * scale, kClientHeight * scale);
      bool changed, finished;
      if (window != 0 && probe.Snapshot(window, kind, &changed, &finished)) {
        if (changed) lastChange = NowMs();
        if (finished && NowMs() - lastChange >= kSettleMs) {
          figures.paintedMs = lastChange - start;
          settled = true;
        }
      }
    }
    if (!child.Running()) {
      std::fprintf(stderr, "bench: %s exited early\n", argv.back().c_str());
      return figures;
    }
    SleepMs(1);
  }
  if (g_interrupted) return figures;  // the child is ended on the way out
  if (!trapped) std::fprintf(stderr, "bench: the pointer was never confined\n");
  if (!settled) std::fprintf(stderr, "bench: the scene never settled as expected\n");

  const pid_t program = programPid();
  if (announce) {
    std::printf("  measuring pid %d (spawned %d): %s\n", program, child.pid(),
                desktop::CommandLine(program).c_str());
    std::fflush(stdout);
  }
  ProcFigures before = ReadProc(program);
  SleepMs(rig.options.idleMs);
  ProcFigures after = ReadProc(program);
  // Time on a CPU from schedstat: clock ticks (10 ms) would round a program that wakes a few
  // times a second for a fraction of a millisecond each down to nothing.
  if (before.runMs >= 0 && after.runMs >= 0) figures.idleCpuMs = after.runMs - before.runMs;
  if (before.switches >= 0 && after.switches >= 0) {
    figures.idleSwitches = static_cast<double>(after.switches - before.switches);
  }
  if (after.rssKb >= 0) figures.rssKb = static_cast<double>(after.rssKb);

  if (kind == SceneKind::Game && window != 0) {
    TimeClicks(probe, window, scale, rig.options.clicks, figures);
  }
  child.Stop(std::chrono::milliseconds(1500));
  // Not a child of ours, but started by one on this private display.
  if (program != child.pid()) kill(program, SIGTERM);
  WaitForCleanDesktop(probe);
  return figures;
}

// The game drawn at the scale against the same game at 1, run by run: painting more pixels must
// not delay the trap.
void PrintScaleTable(const std::string& platform, const Options& options,
                     const std::vector<RunFigures>& atOne, const std::vector<RunFigures>& scaled) {
  std::vector<Metric> metrics = PairRuns({kTrap, kTrapCpu, kPainted, kResident}, scaled, atOne);
  metrics.push_back(PoolClicks(scaled, atOne));
  const std::string s = std::to_string(options.scale);
  const std::string scaleColumn = "scale " + s, ratioColumn = s + "/1";
  PrintTable(platform + ": the game at scale " + s + " (" + std::to_string(96 * options.scale) +
                 " dpi) against scale 1, " + std::to_string(options.runs) + " runs each",
             metrics, {scaleColumn.c_str(), "scale 1", ratioColumn.c_str()});
}

// The runs and the tables, on a desktop of their own; throws what the desktop's start throws.
int Run(Options& options) {
  ScratchDir scratch;
  if (!scratch.Make()) {
    std::fprintf(stderr, "bench: cannot make a scratch directory\n");
    return 1;
  }
  desktop::WineBuild build;
  if (options.wine) {
    build = desktop::ChooseWineBuild(options.gameExe32, options.gameExe64, scratch.path());
    if (build.exe.empty()) {
      std::fprintf(stderr, "bench: %s\n", build.why.c_str());
      return 1;
    }
    desktop::PutWrappersFirstInPath(build);
    ChooseWinePrograms(build.bits, options);
  }
  // Every run shares the screen the scaled game needs.
  const std::string screen = desktop::ScreenForScale(options.scale);
  desktop::PrivateDisplay display(scratch.path(), true, screen);
  Probe probe(display.name());
  if (!probe.CanType()) {
    std::fprintf(stderr, "bench: no XTest on the private display\n");
    return 1;
  }
  WineSession wine;
  if (options.wine &&
      !wine.Start(options.winePrefix, scratch.path(), build.env, display.name(), options.keeper)) {
    return 1;
  }
  const desktop::EnvChanges env =
      options.wine ? wine.ProgramEnvironment() : desktop::EnvChanges{{"DISPLAY", display.name()}};
  // Made after Wine's session, so that it is put back while the prefix's server is still up.
  Density density(options.wine ? &wine : nullptr, env, scratch.path() + "/density.log");
  Rig rig{probe, options, env, density};

  std::string platform = options.wine ? "Windows under Wine" : "Linux/X11";
  std::printf("%s: game `%s`, reference `%s`, %d runs each, %d warm-up\n", platform.c_str(),
              options.game.front().c_str(), options.reference.front().c_str(), options.runs,
              options.warmups);
  if (options.wine) std::printf("  %s\n", build.why.c_str());
  std::printf("  priority (nice) of the desktop and the programs: %d\n", options.nice);
  const bool scaled = options.scale > 1;
  // Under Wine the reference is not drawn at the scale: the scaled game is compared with it at 1.
  const bool scaledReference = scaled && !options.wine;
  if (scaled) {
    std::printf("  the game also at scale %d (%d dpi), every run on a %s screen\n", options.scale,
                96 * options.scale, screen.c_str());
  }
  if (options.wine) {
    std::printf("  Wine desktop kept up between runs by: %s\n",
                options.keeper.empty() ? "nothing" : options.keeper.c_str());
  }
  std::fflush(stdout);
  for (int i = 0; i < options.warmups && !g_interrupted; ++i) {
    MeasureRun(rig, options.game, SceneKind::Game, 1, i == 0);
    MeasureRun(rig, options.reference, SceneKind::Reference, 1, i == 0);
    if (scaled) MeasureRun(rig, options.game, SceneKind::Game, options.scale, false);
    if (scaledReference) {
      MeasureRun(rig, ReferenceAt(options, options.scale), SceneKind::Reference, options.scale,
                 false);
    }
  }

  std::vector<RunFigures> game(options.runs), reference(options.runs), gameScaled(options.runs),
      referenceScaled(options.runs);
  const auto runGame = [&](int i) {
    game[i] = MeasureRun(rig, options.game, SceneKind::Game, 1, false);
  };
  const auto runReference = [&](int i) {
    reference[i] = MeasureRun(rig, options.reference, SceneKind::Reference, 1, false);
  };
  const auto runScaled = [&](int i) {
    if (scaled) {
      gameScaled[i] = MeasureRun(rig, options.game, SceneKind::Game, options.scale, false);
    }
  };
  const auto runScaledReference = [&](int i) {
    if (scaledReference) {
      referenceScaled[i] = MeasureRun(rig, ReferenceAt(options, options.scale),
                                      SceneKind::Reference, options.scale, false);
    }
  };
  // The scaled game is compared with the reference at its own scale where there is one.
  const std::vector<RunFigures>& referenceForScaled = scaledReference ? referenceScaled : reference;
  for (int i = 0; i < options.runs && !g_interrupted; ++i) {
    // Alternating the order keeps slow drifts of a shared machine out of the ratios; as each
    // round mirrors the last, the density changes once a round.
    if (i % 2 == 0) {
      runGame(i), runReference(i), runScaledReference(i), runScaled(i);
    } else {
      runScaled(i), runScaledReference(i), runReference(i), runGame(i);
    }
    PrintRun("game", i, game[i]);
    PrintRun("reference", i, reference[i]);
    const std::string s = std::to_string(options.scale);
    const std::string scaledName = "game x" + s, scaledReferenceName = "ref x" + s;
    if (scaled) PrintRun(scaledName.c_str(), i, gameScaled[i]);
    if (scaledReference) PrintRun(scaledReferenceName.c_str(), i, referenceScaled[i]);
    PrintRunRatios("game x1", i, game[i], reference[i]);
    if (scaled) PrintRunRatios(scaledName.c_str(), i, gameScaled[i], referenceForScaled[i]);
  }
  if (g_interrupted) {
    std::fprintf(stderr, "bench: interrupted\n");
    return 130;
  }

  std::vector<Metric> metrics =
      PairRuns({kTrap, kTrapCpu, kPainted, kIdleCpu, kIdleWakeUps, kResident}, game, reference);
  metrics.push_back({"stripped program (bytes)",
                     {static_cast<double>(StrippedSize(options.game.front()))},
                     {static_cast<double>(StrippedSize(options.reference.front()))}});
  metrics.push_back(PoolClicks(game, reference));
  char title[160];
  std::snprintf(title, sizeof title, "%s, %d runs each, idle period %g s", platform.c_str(),
                options.runs, options.idleMs / 1e3);
  PrintTable(title, metrics);
  if (scaled) {
    // The trap's target holds at every scale: the scaled game against a grab-first client
    // mapping a window as large and drawing its line as large.
    std::snprintf(title, sizeof title,
                  "%s: the game at scale %d against the reference at scale %d, %d runs each",
                  platform.c_str(), options.scale, scaledReference ? options.scale : 1,
                  options.runs);
    PrintTable(title, PairRuns({kTrap, kTrapCpu, kPainted, kIdleCpu, kIdleWakeUps, kResident},
                               gameScaled, referenceForScaled));
    PrintScaleTable(platform, options, game, gameScaled);
  }
  return 0;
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
  // A Ctrl+C then reaches only the driver, which ends the runs and cleans up in order.
  desktop::SpawnInOwnProcessGroups();
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 1;
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::Main(argc, argv); }
