// The bus is a dbus-daemon of the account's own (session_bus.h). GSettings reads a keyfile in
// the account's scratch directory, so the user's own settings are not touched.
#include "mate_screensaver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "lock_probe.h"
#include "polling.h"
#include "session_bus.h"
#include "x_input.h"

namespace desktop {
namespace {

// Bound for the constructor's wait until mate-screensaver answers `--query`; the constructor's
// error message says "20 s", so the two must change together.
constexpr auto kStartLimit = std::chrono::seconds(20);
// Compared with the res_name half of WM_CLASS, which is what ClassName returns; matched only on
// top-level windows at least as large as the screen.
constexpr const char* kSaverClass = "mate-screensaver";
// Looked for anywhere below a saver window, at any depth, since the dialog is not a direct child
// of the root.
constexpr const char* kDialogClass = "mate-screensaver-dialog";

// The settings a desktop's user would have chosen: lock when asked, and no timer of its own.
constexpr const char* kSettings =
    "[org/mate/screensaver]\n"
    "idle-activation-enabled=false\n"
    "lock-enabled=true\n"
    "lock-delay=0\n"
    "mode='blank-only'\n";

// Returns the instance name (res_name), not res_class; "" when the window has no class hint or the
// request fails, and both strings Xlib allocated are freed before returning.
std::string ClassName(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return "";
  std::string name = hint.res_name ? hint.res_name : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return name;
}

// True only when the attributes could be read and the window is IsViewable, which also needs every
// ancestor mapped; a mapped window under an unmapped parent is not viewable.
bool Viewable(Display* display, Window window, XWindowAttributes* attributes) {
  return XGetWindowAttributes(display, window, attributes) && attributes->map_state == IsViewable;
}

// A viewable window named `className` at or below `top`.
bool HasViewable(Display* display, Window top, const char* className) {
  XWindowAttributes attributes;
  // An unviewable window ends the search of its whole subtree, because none of its descendants can
  // be viewable either.
  if (!Viewable(display, top, &attributes)) return false;
  if (ClassName(display, top) == className) return true;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // The children can no longer be listed (the window may have gone): nothing found below it.
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return false;
  bool found = false;
  // Depth-first, stopping at the first match.
  for (unsigned int i = 0; i < count && !found; ++i) {
    found = HasViewable(display, children[i], className);
  }
  if (children) XFree(children);
  return found;
}

// The screensaver's own screen-sized windows that are viewable.
std::vector<Window> SaverWindows(Display* display) {
  std::vector<Window> found;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only the root's direct children are looked at; the dialog is found later inside them by
  // HasViewable.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return found;
  }
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!Viewable(display, children[i], &attributes)) continue;
    // Windows smaller than the screen in either direction are skipped: on a 1024x768 screen a
    // 400x300 window never counts.
    if (attributes.width < width || attributes.height < height) continue;
    if (ClassName(display, children[i]) == kSaverClass) found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

// Counts the errors swallowed while the tree is walked.
int g_ignoredErrors = 0;
// Returning instead of Xlib's default handler, which would end the process on a BadWindow from a
// window that vanished mid-walk.
int IgnoreError(Display*, XErrorEvent*) {
  ++g_ignoredErrors;  // windows come and go while the tree is walked
  return 0;
}

}  // namespace

MateScreensaver::MateScreensaver(const LockerAccount& account, const std::string& displayName,
                                 const std::string& logDir)
    : account_(account), logDir_(logDir) {
  // Order matters: the keyfile must exist before the screensaver starts, and the bus must run
  // before the screensaver is given its address.
  scratch_ = std::make_unique<UserScratchDir>(account);
  const std::string config = scratch_->MakeSubdir("config");
  scratch_->MakeSubdir("config/glib-2.0");
  const std::string settings = scratch_->MakeSubdir("config/glib-2.0/settings");
  // GSettings' keyfile backend reads XDG_CONFIG_HOME/glib-2.0/settings/keyfile, which is why the
  // three nested subdirectories are made first.
  std::ofstream(settings + "/keyfile") << kSettings;
  // The harness wrote the file, so it would otherwise belong to the harness's user rather than the
  // account.
  if (chown((settings + "/keyfile").c_str(), account.uid, account.gid) != 0) {
    throw std::runtime_error("cannot give the screensaver's settings to " + account.name);
  }
  // With no passwd entry for the uid, HOME falls back to the scratch directory.
  const passwd* entry = getpwuid(account.uid);
  // The two nullopt entries remove the harness's own values from the children's environment; the
  // bus address is filled in below, once the account's bus exists.
  env_ = {{"DISPLAY", displayName},
          {"HOME", entry ? entry->pw_dir : scratch_->path()},
          {"USER", account.name},
          {"LOGNAME", account.name},
          {"XDG_RUNTIME_DIR", scratch_->path()},
          {"XDG_CONFIG_HOME", config},
          {"XDG_CACHE_HOME", scratch_->MakeSubdir("cache")},
          {"GSETTINGS_BACKEND", "keyfile"},
          {"NO_AT_BRIDGE", "1"},
          {"XAUTHORITY", std::nullopt},
          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};

  // The bus is started with env_ while DBUS_SESSION_BUS_ADDRESS is still removed.
  SessionBus bus = StartSessionBus(account, env_, logDir_ + "/session-bus.log");
  bus_ = std::move(bus.daemon);
  env_["DBUS_SESSION_BUS_ADDRESS"] = bus.address;

  // --no-daemon keeps mate-screensaver in the foreground, so the spawned pid is the one Stop ends.
  saver_ = Child::Spawn(AsUser(account, {"mate-screensaver", "--no-daemon", "--debug"}), env_,
                        logDir_ + "/mate-screensaver.log");
  std::string answer;
  const bool answers = PollUntil(
      kStartLimit,
      [&] {
        // An exited screensaver ends the wait at once; the check after the poll tells that case
        // from success.
        if (!saver_.Running()) return true;
        std::optional<int> status;
        // Each attempt's own output is kept, so the error message shows the last answer.
        answer = Run("--query", &status);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 &&
               answer.find("The screensaver is") != std::string::npos;
      },
      std::chrono::milliseconds(200));
  // Both a timeout and an exited screensaver throw, with the tails of all three logs.
  if (!answers || !saver_.Running()) {
    throw std::runtime_error("mate-screensaver did not answer on its bus within 20 s:\n" + answer +
                             "\n" + Logs());
  }
}

MateScreensaver::~MateScreensaver() {
  // The screensaver is ended before the bus it is connected to.
  saver_.Stop();
  bus_.Stop();
}

std::vector<std::string> MateScreensaver::CommandArgv(const std::string& option) const {
  return AsUser(account_, {"mate-screensaver-command", option});
}

std::string MateScreensaver::Run(const std::string& option, std::optional<int>* status) {
  const std::string log = logDir_ + "/mate-screensaver-command.log";
  // Every command appends to one shared log, so its size before this run marks where this run's
  // output starts; a missing log reads as "", giving 0.
  const auto before = ReadFile(log).size();
  *status = RunToEnd(CommandArgv(option), env_, log, std::chrono::seconds(10));
  // Empty when the command wrote nothing; status is nullopt when it overran its 10 s.
  return ReadFile(log).substr(before);
}

bool MateScreensaver::AskToLock() {
  std::optional<int> status;
  Run("--lock", &status);
  // A timeout, a signal or a non-zero exit all give false.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool MateScreensaver::Running() { return saver_.Running(); }

bool MateScreensaver::Shown(Display* display) {
  // The handler is swapped only around the walk; XSync makes the X server report any errors from
  // those requests while IgnoreError is still installed.
  const auto previous = XSetErrorHandler(IgnoreError);
  const bool shown = !SaverWindows(display).empty();
  XSync(display, False);
  XSetErrorHandler(previous);
  return shown;
}

// A shown window alone is not enough: the keyboard grab must also be held.
bool MateScreensaver::Locked(Display* display) { return Shown(display) && KeyboardLocked(display); }

std::optional<std::string> MateScreensaver::TypePassword(Display* display) {
  const auto dialogUp = [&] {
    const auto previous = XSetErrorHandler(IgnoreError);
    bool up = false;
    for (Window window : SaverWindows(display))
      up = up || HasViewable(display, window, kDialogClass);
    XSync(display, False);
    XSetErrorHandler(previous);
    return up;
  };
  // Shift wakes the dialog and types nothing into it.
  TapKey(display, XK_Shift_L);
  // The password is typed only once the dialog is found, so its first letters are not sent before
  // the dialog is up.
  if (!PollUntil(std::chrono::seconds(20), dialogUp)) {
    return "the unlock dialog did not appear after a key\n" + Logs();
  }
  // Each lower-case letter's keysym name is the letter itself, so XStringToKeysym("a") gives XK_a;
  // letters are sent one press and release at a time.
  for (char c : account_.password) TapKey(display, XStringToKeysym(std::string(1, c).c_str()));
  TapKey(display, XK_Return);
  return std::nullopt;
}

std::string MateScreensaver::Logs() const {
  return "mate-screensaver's log:\n" + TailOfFile(logDir_ + "/mate-screensaver.log") +
         "\nits commands' log:\n" + TailOfFile(logDir_ + "/mate-screensaver-command.log") +
         "\nits bus's log:\n" + TailOfFile(logDir_ + "/session-bus.log");
}

}  // namespace desktop
