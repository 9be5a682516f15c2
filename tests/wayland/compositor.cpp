// Each compositor starts one client of its own once its displays take clients: a shell that
// writes down the environment it got (DISPLAY, WAYLAND_DISPLAY, ...) and its pid, then sleeps
// until the compositor is stopped.
#include "compositor.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "mutter_display.h"
#include "polling.h"

namespace wayland_e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Alive(int pid) { return pid > 0 && kill(pid, 0) == 0; }

std::string CommandOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Mutter refuses to start Xwayland unless /tmp/.X11-unix is writable by all (1777, as a booted
// Debian makes it); an Xvfb started first may have made it 0755, and a fresh machine may have
// none yet.
void LetEveryoneWriteX11Sockets() {
  if (geteuid() != 0) return;
  mkdir("/tmp/.X11-unix", 01777);
  struct stat info = {};
  if (stat("/tmp/.X11-unix", &info) == 0 && (info.st_mode & 01777) != 01777) {
    chmod("/tmp/.X11-unix", 01777);
  }
}

// This harness, the desktops and the game all run as root here: the game plays as the desktop's
// user.
const desktop::LockerAccount kRoot{"root", 0, 0, ""};

}  // namespace

const char* Name(CompositorKind kind) {
  switch (kind) {
    case CompositorKind::Mutter:
      return "mutter";
    case CompositorKind::Kwin:
      return "kwin";
    case CompositorKind::GnomeShell:
      break;
  }
  return "gnome_shell";
}

Compositor::Compositor(CompositorKind kind, const std::string& dir, ScreenSetup screen,
                       const std::string& scaleProgram)
    : kind_(kind), dir_(dir), screen_(screen), scaleProgram_(scaleProgram) {
  Start();
}

Compositor::~Compositor() { Stop(); }

std::string Compositor::Display() const {
  const auto it = env_.find("DISPLAY");
  return it != env_.end() && it->second ? *it->second : "";
}

std::string Compositor::Log() const {
  return shell_ ? shell_->Logs() : Slurp(dir_ + "/compositor.log");
}

void Compositor::StartGnomeShell() {
  if (const std::string why = desktop::GnomeShell::WhyNot(); !why.empty()) {
    failure_ = why;
    return;
  }
  try {
    shell_ = std::make_unique<desktop::GnomeShell>(
        kRoot, desktop::HeadlessMonitor{kScreenWidth, kScreenHeight}, dir_);
  } catch (const std::exception& e) {
    failure_ = e.what();
    return;
  }
  env_ = shell_->Environment();
}

void Compositor::Start() {
  if (kind_ == CompositorKind::GnomeShell) {
    StartGnomeShell();
    return;
  }
  const std::string runtime = dir_ + "/runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  const std::string envFile = dir_ + "/client.env";
  const std::string keeper = dir_ + "/keeper.sh";
  {
    std::ofstream script(keeper);
    script << "#!/bin/sh\n"
           << "env > '" << envFile << ".part'\n"
           << "echo \"KEEPER_PID=$$\" >> '" << envFile << ".part'\n"
           << "mv '" << envFile << ".part' '" << envFile << "'\n"
           << "exec sleep 3600\n";
  }
  fs::permissions(keeper, fs::perms::owner_all);

  desktop::EnvChanges env{{"XDG_RUNTIME_DIR", runtime},
                          {"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"XAUTHORITY", std::nullopt},
                          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
  std::vector<std::string> argv{"dbus-run-session", "--"};
  if (kind_ == CompositorKind::Mutter) {
    LetEveryoneWriteX11Sockets();
    // Its settings from a file of the test's own (GLib's keyfile backend): the experimental
    // features as asked, whatever the machine's dconf holds.
    const std::string settings = dir_ + "/config/glib-2.0/settings";
    fs::create_directories(settings);
    std::ofstream(settings + "/keyfile")
        << "[org/gnome/mutter]\nexperimental-features="
        << (screen_.mutterFeatures ? "['scale-monitor-framebuffer', 'xwayland-native-scaling']"
                                   : "@as []")
        << "\n";
    env["GSETTINGS_BACKEND"] = "keyfile";
    env["XDG_CONFIG_HOME"] = dir_ + "/config";
    const std::string monitor = std::to_string(std::lround(kScreenWidth * screen_.scale)) + "x" +
                                std::to_string(std::lround(kScreenHeight * screen_.scale));
    argv.insert(argv.end(), {"mutter", "--headless", "--wayland", "--virtual-monitor", monitor,
                             "--wayland-display", "wayland-zelkoria", "--", keeper});
  } else {
    // kwin_wayland carries a file capability (cap_sys_resource) that an unprivileged container
    // cannot exec; a plain copy runs.
    const std::string copy = dir_ + "/kwin_wayland";
    std::error_code error;
    fs::copy_file("/usr/bin/kwin_wayland", copy, error);
    if (error) {
      failure_ = "cannot copy /usr/bin/kwin_wayland (install kwin-wayland): " + error.message();
      return;
    }
    fs::permissions(copy, fs::perms::owner_all);
    env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1";
    // Its settings in the test's own directory: kwin keeps a screen's scale there.
    env["XDG_CONFIG_HOME"] = dir_ + "/config";
    if (screen_.kwinLocker) {
      try {
        logind_ = std::make_unique<desktop::StandInLogind>(kRoot, dir_);
      } catch (const std::exception& e) {
        failure_ = e.what();
        return;
      }
      env["DBUS_SYSTEM_BUS_ADDRESS"] = logind_->Address();
      env["XDG_SESSION_ID"] = "1";
      fs::create_directories(dir_ + "/config");
      std::ofstream(dir_ + "/config/kscreenlockerrc")
          << "[Daemon]\nAutolock=true\nTimeout=1\nLockGrace=0\n";
    }
    env["QT_QPA_PLATFORM"] = std::nullopt;
    // The screen in pixels; its scale is set once kwin runs, as Plasma's settings set it.
    const std::string width = std::to_string(std::lround(kScreenWidth * screen_.scale));
    const std::string height = std::to_string(std::lround(kScreenHeight * screen_.scale));
    argv.insert(argv.end(), {copy, "--virtual", "--xwayland", "--width", width, "--height", height,
                             "--socket", "wayland-zelkoria", keeper});
  }
  session_ = desktop::Child::Spawn(argv, env, dir_ + "/compositor.log");
  if (!session_.Started()) {
    failure_ = "cannot start dbus-run-session (install dbus-daemon)";
    return;
  }
  if (!desktop::PollUntil(
          60s, [&] { return fs::exists(envFile) || !session_.Running(); }, 50ms) ||
      !fs::exists(envFile)) {
    failure_ = std::string(Name(kind_)) +
               (session_.Running() ? " did not start its client in 60 s" : " ended at its start");
    return;
  }
  std::ifstream in(envFile);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "KEEPER_PID") keeperPid_ = std::stoi(value);
    if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "XAUTHORITY" ||
        key == "DBUS_SESSION_BUS_ADDRESS") {
      env_[key] = value;
    }
  }
  env_["XDG_RUNTIME_DIR"] = runtime;
  // dbus-run-session's children: the session bus and the compositor, told by their names.
  for (const int child : desktop::ChildrenOf(session_.pid())) {
    if (CommandOf(child) == "dbus-daemon")
      busPid_ = child;
    else
      compositorPid_ = child;
  }
  if (Display().empty()) failure_ = std::string(Name(kind_)) + " started no Xwayland";
  if (failure_.empty() && screen_.scale != 1.0) {
    if (kind_ == CompositorKind::Mutter) {
      const auto bus = env_.find("DBUS_SESSION_BUS_ADDRESS");
      failure_ =
          ApplyMutterScale(bus != env_.end() && bus->second ? *bus->second : "", screen_.scale);
    } else {
      std::ostringstream scale;
      scale << screen_.scale;
      const auto status =
          desktop::RunToEnd({scaleProgram_, scale.str()}, env_, dir_ + "/output-scale.log", 10s);
      if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        failure_ = "kwin's scale was not set: " + Slurp(dir_ + "/output-scale.log");
    }
  }
}

// The compositor first: it ends Xwayland, and dbus-run-session then ends its bus and itself.
// Whatever is left is killed by its pid.
void Compositor::Stop() {
  shell_.reset();
  if (Alive(compositorPid_)) kill(compositorPid_, SIGTERM);
  if (session_.Started() && !session_.WaitExit(5s)) {
    if (Alive(compositorPid_)) kill(compositorPid_, SIGKILL);
    if (!session_.WaitExit(5s)) {
      if (Alive(busPid_)) kill(busPid_, SIGKILL);
      session_.Stop();
    }
  }
  if (Alive(keeperPid_)) kill(keeperPid_, SIGKILL);
}

}  // namespace wayland_e2e
