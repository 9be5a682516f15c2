// Benchmark of the native Wayland client: runs the game and the minimal native reference
// (wayland_reference.cpp) alternately on a headless compositor and prints, for each, the time
// from its start to the compositor's `confined` event, the CPU it used over 5 s of idle from 2 s
// after, and its resident memory at the end of those; and the X11 program's memory through Xwayland
// beside them.
//   wayland_bench --game ZELKORIA --reference WAYLAND_REFERENCE --observer OBSERVER
//                 --input INPUT_DRIVER --output-scale OUTPUT_SCALE
//                 [--compositor mutter|kwin] [--scale S] [--runs N]
// The compositor traces its protocol (WAYLAND_DEBUG=server), and the `confined` event is read
// from that trace, the same way for both programs; the programs themselves are not traced.
// The resting pointer lies where Form1 appears, and the player's hand trembles by one pixel
// until the confinement holds, as a compositor may wait for motion over the new surface.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desk.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using wayland_e2e::CompositorKind;

struct Options {
  std::string reference;
  CompositorKind kind = CompositorKind::Mutter;
  double scale = 1.0;
  int runs = 9;
};

struct Figures {
  std::vector<double> toConfinedMs, rssKiB, idleCpuMs;
};

long Ticks() { return sysconf(_SC_CLK_TCK); }

// utime + stime of a process, in ms.
double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) * 1000.0 / static_cast<double>(Ticks());
}

double RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

// Reads what the compositor's log gained since `offset`; true once it holds a confinement.
bool ConfinedSince(const std::string& log, std::streamoff& offset, std::string& carry) {
  std::ifstream in(log, std::ios::binary);
  in.seekg(offset);
  std::string fresh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  offset += static_cast<std::streamoff>(fresh.size());
  carry += fresh;
  const bool found = carry.find(".confined()") != std::string::npos;
  carry.erase(0, carry.size() > 64 ? carry.size() - 64 : 0);
  return found;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One start of `program` as a native client: its time to the confinement, its CPU over 5 s of
// idle from 2 s after, and its memory at their end. False when it never was confined.
bool RunOnce(wayland_e2e::Desk& desk, const std::string& dir, const std::string& program,
             Figures& figures) {
  if (!desk.RestPointerAt({300, 300})) return false;
  const std::string log = dir + "/compositor.log";
  std::streamoff offset = static_cast<std::streamoff>(std::filesystem::file_size(log));
  std::string carry;
  desktop::EnvChanges env = desk.compositor().ClientEnv();
  env["FLTK_BACKEND"] = "wayland";
  env["WAYLAND_DEBUG"] = std::nullopt;
  const Clock::time_point start = Clock::now();
  desktop::Child child = desktop::Child::Spawn({program}, env, dir + "/program.log");
  bool confined = false;
  while (!confined && Clock::now() - start < 20s && child.Running()) {
    confined = ConfinedSince(log, offset, carry);
    if (!confined) {
      desk.input().Move(1, 0);
      desk.input().Move(-1, 0);
    }
  }
  if (!confined) return false;
  figures.toConfinedMs.push_back(
      std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  std::this_thread::sleep_for(2s);  // the frames at the screen's scale, and the settle after
  const double cpuBefore = CpuMs(child.pid());
  std::this_thread::sleep_for(5s);
  figures.idleCpuMs.push_back(CpuMs(child.pid()) - cpuBefore);
  figures.rssKiB.push_back(RssKiB(child.pid()));  // everything drawn, fonts open
  child.Signal(SIGKILL);
  child.WaitExit(5s);
  return true;
}

// The X11 program through Xwayland: its memory once Form1 is shown and it has settled.
double X11ProgramRssKiB(wayland_e2e::Desk& desk, const std::string& dir, const std::string& game) {
  desktop::EnvChanges env = desk.compositor().ClientEnv();
  env["FLTK_BACKEND"] = "x11";
  env["WAYLAND_DEBUG"] = std::nullopt;
  desktop::Child child = desktop::Child::Spawn({game}, env, dir + "/x11-program.log");
  double rss = 0;
  for (const Clock::time_point end = Clock::now() + 10s; Clock::now() < end;) {
    std::this_thread::sleep_for(500ms);
    const double now = RssKiB(child.pid());
    if (now > 0 && now == rss && desk.probe().FindForm1()) break;
    rss = now;
  }
  child.Signal(SIGKILL);
  child.WaitExit(5s);
  return rss;
}

void Print(const char* name, const Figures& f) {
  std::printf(
      "%-10s runs %zu  to confined %7.1f ms  resident %7.0f KiB  CPU in 5 s idle %5.1f ms\n", name,
      f.toConfinedMs.size(), Median(f.toConfinedMs), Median(f.rssKiB), Median(f.idleCpuMs));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  wayland_e2e::Programs& programs = wayland_e2e::ThePrograms();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--game")
      programs.game = value;
    else if (flag == "--reference")
      options.reference = value;
    else if (flag == "--observer")
      programs.observer = value;
    else if (flag == "--input")
      programs.input = value;
    else if (flag == "--output-scale")
      programs.outputScale = value;
    else if (flag == "--compositor")
      options.kind = value == "kwin" ? CompositorKind::Kwin : CompositorKind::Mutter;
    else if (flag == "--scale")
      options.scale = std::atof(value.c_str());
    else if (flag == "--runs")
      options.runs = std::atoi(value.c_str());
  }
  if (programs.game.empty() || options.reference.empty() || programs.observer.empty() ||
      programs.input.empty()) {
    std::fputs(
        "usage: wayland_bench --game P --reference P --observer P --input P "
        "[--output-scale P] [--compositor mutter|kwin] [--scale S] [--runs N]\n",
        stderr);
    return 2;
  }
  desktop::EndChildrenOnSignals();
  setenv("WAYLAND_DEBUG", "server", 1);  // the compositor's trace, where `confined` is read
  std::string pattern = (std::filesystem::temp_directory_path() / "zelkoria-wb-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string dir = pattern;
  wayland_e2e::ScreenSetup screen{options.scale, true};
  wayland_e2e::Desk desk(options.kind, dir, screen);
  if (!desk.failure().empty()) {
    std::fprintf(stderr, "wayland_bench: %s\n", desk.failure().c_str());
    return 1;
  }
  Figures game, reference;
  for (int run = 0; run < options.runs; ++run) {
    if (!RunOnce(desk, dir, programs.game, game) ||
        !RunOnce(desk, dir, options.reference, reference)) {
      std::fprintf(stderr, "wayland_bench: a run was never confined (logs in %s)\n", dir.c_str());
      return 1;
    }
  }
  const double x11 = X11ProgramRssKiB(desk, dir, programs.game);
  std::printf("%s at scale %g, medians of %d runs each, taken alternately:\n",
              wayland_e2e::Name(options.kind), options.scale, options.runs);
  Print("game", game);
  Print("reference", reference);
  std::printf("game / reference: to confined %.2f, resident %.2f\n",
              Median(game.toConfinedMs) / Median(reference.toConfinedMs),
              Median(game.rssKiB) / Median(reference.rssKiB));
  std::printf("the X11 program through Xwayland: resident %.0f KiB\n", x11);
  std::filesystem::remove_all(dir);
  return 0;
}
