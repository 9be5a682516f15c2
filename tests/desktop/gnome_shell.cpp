// The stand-in GDM speaks through libsystemd's sd-bus, answered by its bus's thread. Both buses
// are plain dbus-daemons: the system one with a configuration that lets every user in (the
// stand-in is the harness's, the shell the account's), the session one the account's own, which
// starts the shell's org.gnome.ScreenSaver service (gjs) on the first call as a desktop's bus
// does.
#include "gnome_shell.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bus_reply.h"
#include "lock_probe.h"
#include "polling.h"
#include "session_bus.h"

namespace desktop {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);  // llvmpipe on a busy machine
constexpr auto kPatience = std::chrono::seconds(30);
constexpr const char* kSeatDir = "/run/systemd/seats";
constexpr const char* kShieldName = "org.gnome.Shell.ScreenShield";
constexpr const char* kSaverName = "org.gnome.ScreenSaver";
constexpr const char* kSaverPath = "/org/gnome/ScreenSaver";
constexpr const char* kStarted = "GNOME Shell started at";

bool OnPath(const std::string& program) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// GDM's manager as the shell asks it: its version, and the session's registration.
int Version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
            sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "43.0");
}
int RegisterSession(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "");
}
const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "s", Version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("RegisterSession", "a{sv}", "", RegisterSession, 0), SD_BUS_VTABLE_END};

}  // namespace

std::string GnomeShell::WhyNot() {
  for (const char* program : {"gnome-shell", "gjs", "dbus-send", "dbus-daemon"}) {
    if (!OnPath(program)) {
      return std::string("no ") + program +
             ": apt-get install --no-install-recommends gnome-shell gjs dbus-bin dbus-daemon";
    }
  }
  if (access(kSeatDir, F_OK) != 0 && geteuid() != 0) {
    return std::string("GNOME Shell offers its lock only with ") + kSeatDir +
           ", and only root makes it";
  }
  return "";
}

GnomeShell::GnomeShell(const LockerAccount& account, Display* display, const std::string& logDir)
    : account_(account), logDir_(logDir) {
  env_["DISPLAY"] = std::string(DisplayString(display));
  env_["XDG_SESSION_TYPE"] = "x11";
  Start({"gnome-shell", "--x11", "--replace"}, display);
}

GnomeShell::GnomeShell(const LockerAccount& account, HeadlessMonitor monitor,
                       const std::string& logDir)
    : account_(account), logDir_(logDir) {
  env_["DISPLAY"] = std::nullopt;
  env_["WAYLAND_DISPLAY"] = "wayland-zelkoria";
  env_["XDG_SESSION_TYPE"] = "wayland";
  Start({"gnome-shell", "--wayland", "--headless", "--no-x11", "--virtual-monitor",
         std::to_string(monitor.width) + "x" + std::to_string(monitor.height), "--wayland-display",
         "wayland-zelkoria"},
        nullptr);
}

void GnomeShell::Start(const std::vector<std::string>& argv, Display* display) {
  std::error_code ignored;
  std::filesystem::create_directories(kSeatDir, ignored);
  scratch_ = std::make_unique<UserScratchDir>(account_);
  const passwd* entry = getpwuid(account_.uid);
  const EnvChanges session = {{"HOME", entry ? entry->pw_dir : scratch_->path()},
                              {"USER", account_.name},
                              {"LOGNAME", account_.name},
                              {"XDG_RUNTIME_DIR", scratch_->MakeSubdir("runtime")},
                              {"XDG_CONFIG_HOME", scratch_->MakeSubdir("config")},
                              {"XDG_CACHE_HOME", scratch_->MakeSubdir("cache")},
                              {"XDG_DATA_HOME", scratch_->MakeSubdir("data")},
                              {"XDG_CURRENT_DESKTOP", "GNOME"},
                              {"XDG_SESSION_ID", "1"},
                              {"GSETTINGS_BACKEND", "keyfile"},
                              {"LIBGL_ALWAYS_SOFTWARE", "1"},
                              {"NO_AT_BRIDGE", "1"},
                              {"XAUTHORITY", std::nullopt},
                              {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
  env_.insert(session.begin(), session.end());
  if (display == nullptr) {
    // A player's hand does not go into the screen's corners the way a test's pushes do: the
    // hot corner, which would open the overview over everything, is off.
    WriteSettings("[org/gnome/desktop/interface]\nenable-hot-corners=false\n");
  }

  try {
    StartAndWait(argv, display);
  } catch (...) {
    Stop();
    throw;
  }
}

void GnomeShell::StartAndWait(const std::vector<std::string>& argv, Display* display) {
  // The private system bus and the stand-in GDM on it.
  systemBus_ = std::make_unique<PrivateSystemBus>(account_, logDir_ + "/system-bus.log");
  gdm_ = systemBus_->Own("org.gnome.DisplayManager");
  if (const int r = sd_bus_add_object_vtable(gdm_, nullptr, "/org/gnome/DisplayManager/Manager",
                                             "org.gnome.DisplayManager.Manager", kManager, nullptr);
      r < 0) {
    throw std::runtime_error(std::string("the stand-in GDM's object failed: ") + strerror(-r));
  }
  systemBus_->StartServing();
  env_["DBUS_SYSTEM_BUS_ADDRESS"] = systemBus_->Address();

  // The account's session bus.
  SessionBus bus = StartSessionBus(account_, env_, logDir_ + "/session-bus.log");
  sessionBus_ = std::move(bus.daemon);
  env_["DBUS_SESSION_BUS_ADDRESS"] = bus.address;
  // A Wayland session is the whole desktop: its session manager's presence, for the idle lock.
  if (display == nullptr && account_.uid == geteuid()) {
    presence_ = std::make_unique<StandInPresence>(bus.address);
  }

  shell_ = Child::Spawn(AsUser(account_, argv), env_, logDir_ + "/gnome-shell.log");
  // Started: its start-up overview has run (it is logged once that is up) and the shield
  // answers.
  const bool started = PollUntil(
      kStartLimit,
      [&] {
        if (!shell_.Running()) return true;
        return ReadFile(logDir_ + "/gnome-shell.log").find(kStarted) != std::string::npos &&
               Active().has_value();
      },
      std::chrono::milliseconds(200));
  if (!started || !shell_.Running()) {
    throw std::runtime_error("gnome-shell did not start within " +
                             std::to_string(kStartLimit.count()) + " s\n" + Logs());
  }
  // The start-up overview holds the keyboard and pointer; closed as a user's Escape closes it.
  Ask({"--dest=org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Set",
       "string:org.gnome.Shell", "string:OverviewActive", "variant:boolean:false"});
  const bool free = PollUntil(
      kPatience,
      [&] {
        const auto overview = Ask({"--dest=org.gnome.Shell", "/org/gnome/Shell",
                                   "org.freedesktop.DBus.Properties.Get", "string:org.gnome.Shell",
                                   "string:OverviewActive"});
        return overview && overview->find("boolean false") != std::string::npos &&
               (display == nullptr || !KeyboardLocked(display));
      },
      std::chrono::milliseconds(100));
  if (!free) {
    throw std::runtime_error("gnome-shell's start-up overview did not close\n" + Logs());
  }
  // The session bus starts org.gnome.ScreenSaver (gjs) on the first call to it, and a call that
  // arrives before the service's own proxy to the shell is ready fails: on a desktop the service
  // has been up since the session began. Started here, and asked until it answers.
  const bool serviceUp = PollUntil(
      kPatience,
      [&] {
        const auto reply = Ask(
            {std::string("--dest=") + kSaverName, kSaverPath, "org.gnome.ScreenSaver.GetActive"});
        return reply && reply->find("boolean false") != std::string::npos;
      },
      std::chrono::milliseconds(100));
  if (!serviceUp) {
    throw std::runtime_error("org.gnome.ScreenSaver did not answer GetActive\n" + Logs());
  }
}

GnomeShell::~GnomeShell() { Stop(); }

void GnomeShell::Stop() {
  shell_.Stop();
  presence_.reset();
  sessionBus_.Stop();  // its services (gjs) end with their bus
  systemBus_.reset();  // the stand-in GDM with it
}

std::optional<std::string> GnomeShell::Ask(const std::vector<std::string>& dbusSendArgs) {
  std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply",
                                   "--reply-timeout=5000"};
  argv.insert(argv.end(), dbusSendArgs.begin(), dbusSendArgs.end());
  return AskOverBus(AsUser(account_, argv), env_, logDir_ + "/gnome-shell-asked.log");
}

bool GnomeShell::Call(const std::string& member, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"dbus-send",          "--session",
                                   "--type=method_call", std::string("--dest=") + kSaverName,
                                   kSaverPath,           std::string(kSaverName) + "." + member};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto status = RunToEnd(AsUser(account_, argv), env_, logDir_ + "/gnome-shell-calls.log",
                               std::chrono::seconds(10));
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::optional<bool> GnomeShell::Active() {
  // The shell's own name: asking org.gnome.ScreenSaver would start its service here.
  return BooleanIn(
      Ask({std::string("--dest=") + kShieldName, kSaverPath, "org.gnome.ScreenSaver.GetActive"}));
}

bool GnomeShell::Locked(Display* display) {
  return KeyboardLocked(display) && Active().value_or(false);
}

bool GnomeShell::Running() { return shell_.Running(); }

void GnomeShell::WriteSettings(const std::string& keyfile) {
  const std::string glib = *env_["XDG_CONFIG_HOME"] + "/glib-2.0";
  const std::string path = glib + "/settings/keyfile";
  std::filesystem::create_directories(glib + "/settings");
  std::ofstream(path) << keyfile;
  for (const std::string& made : {glib, glib + "/settings", path}) {
    if (chown(made.c_str(), account_.uid, account_.gid) != 0) {
      throw std::runtime_error("cannot give " + made + " to " + account_.name);
    }
  }
}

bool GnomeShell::IdleAfter(std::chrono::milliseconds delay) {
  if (!presence_) return false;
  presence_->IdleAfter(delay);
  return true;
}

std::string GnomeShell::Logs() const {
  return "gnome-shell's log:\n" + TailOfFile(logDir_ + "/gnome-shell.log", 4000) +
         "\nits calls' log:\n" + TailOfFile(logDir_ + "/gnome-shell-calls.log") +
         "\nits session bus's log:\n" + TailOfFile(logDir_ + "/session-bus.log") +
         "\nthe system bus's log:\n" + TailOfFile(logDir_ + "/system-bus.log");
}

}  // namespace desktop
