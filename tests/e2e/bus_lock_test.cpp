// A desktop asks for a screen lock over its buses: a screen saver's Lock or SetActive(true) on
// the session bus (a lock menu, a terminal's command), logind's PrepareForSleep(true) or the
// session's Lock on the system bus (a suspend, `loginctl lock-session`). Lockers of the GTK kind
// then grab pointer and keyboard in one try, all or nothing, so the Linux program listens too and
// lets the pointer go first. The game plays as a desktop's user does: as the locker's account, on
// that account's session bus, with a private bus in the system bus's place where the harness
// stands in for logind. Each lock: it holds, the trap is back after the unlock, and the button
// ends the game. Other calls and signals on those buses leave the pointer held.
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "confine/give_way.h"
#include "harness.h"
#include "lock_buses.h"
#include "locker_routines.h"
#include "release_watch.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The game's login session, and its object path: logind escapes the id ('7' is 0x37).
constexpr const char* kSessionId = "7";
const std::string kOwnSession = SessionPath("_37");

// One request on a bus: a signal the stand-in logind sends, or a command the account runs on its
// session bus to its end (dbus-send, mate-screensaver-command).
struct BusMessage {
  std::string name;
  bool logind = false;
  std::string path, interface, member;  // the signal's
  std::optional<bool> argument;
  std::vector<std::string> command;
};

std::ostream& operator<<(std::ostream& out, const BusMessage& m) { return out << m.name; }

BusMessage Signal(std::string name, std::string path, std::string interface, std::string member,
                  std::optional<bool> argument = std::nullopt) {
  BusMessage m;
  m.name = std::move(name);
  m.logind = true;
  m.path = std::move(path);
  m.interface = std::move(interface);
  m.member = std::move(member);
  m.argument = argument;
  return m;
}

BusMessage Command(std::string name, std::vector<std::string> command) {
  BusMessage m;
  m.name = std::move(name);
  m.command = std::move(command);
  return m;
}

// `method` (interface.member) called on `saver`'s object, as a desktop's lock menu calls it. No
// reply is waited for: mate-screensaver leaves Lock unanswered while it locks.
BusMessage Call(std::string name, const std::string& saver, const std::string& method,
                std::vector<std::string> args = {}) {
  std::string object = "/" + saver;
  for (char& c : object) c = c == '.' ? '/' : c;
  std::vector<std::string> argv = {"dbus-send",       "--session", "--type=method_call",
                                   "--dest=" + saver, object,      method};
  argv.insert(argv.end(), args.begin(), args.end());
  return Command(std::move(name), std::move(argv));
}

constexpr const char* kMateSaver = "org.mate.ScreenSaver";
// The stand-in locker's saver, named as GNOME Shell's.
constexpr const char* kStandInSaver = "org.gnome.ScreenSaver";

std::string Names(const ::testing::TestParamInfo<BusMessage>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class BusLockGame : public ::testing::Test {
 protected:
  void TearDown() override {
    game_.reset();  // the game first, while its buses are still there
    logind_.reset();
    saver_.reset();
  }

  // The game as the account on the saver's session bus and the stand-in logind's bus, started,
  // trapped and listening on both: its BecomeMonitor and its AddMatch for its own session's path
  // have reached the buses.
  void StartListeningGame() {
    std::string why;
    account_ = &*RunLockerAccount(&why);
    Surroundings surroundings;
    surroundings.launcher = AsUser(*account_, {});
    game_ = std::make_unique<Session>(surroundings);
    saver_ = std::make_unique<MateScreensaver>(*account_, DisplayString(game_->x().display()),
                                               game_->Dir());
    logind_ = std::make_unique<StandInLogind>(*account_, game_->Dir());
    env_ = saver_->Environment();
    env_["DBUS_SYSTEM_BUS_ADDRESS"] = logind_->Address();
    EnvChanges gameEnv = env_;
    gameEnv["XDG_SESSION_ID"] = std::string(kSessionId);
    game_->AddToEnvironment(gameEnv);
    const BusWatch session(AsUser(*account_, {"dbus-monitor", "--session",
                                              "type='method_call',member='BecomeMonitor'"}),
                           env_, game_->Dir() + "/session-watch.log");
    const BusWatch system(
        {"dbus-monitor", "--address", logind_->Address(), "type='method_call',member='AddMatch'"},
        {}, game_->Dir() + "/system-watch.log");
    game_->Start();
    game_->WaitUntilImprisoned();
    ASSERT_TRUE(session.WaitFor({"member=BecomeMonitor"}, Patience()))
        << "the game never became a monitor of its session bus:\n"
        << session.Seen();
    ASSERT_TRUE(
        system.WaitFor({"member='PrepareForSleep'", "path='" + kOwnSession + "'"}, Patience()))
        << "the game never listened for logind's PrepareForSleep and its session's Lock:\n"
        << system.Seen();
  }

  // Sends `message`; the moment just before it went (for a call, dbus-send's start).
  BusClock::time_point Send(const BusMessage& m, std::optional<int>* status = nullptr) {
    if (m.logind) return logind_->Send(m.path, m.interface, m.member, m.argument);
    const BusClock::time_point sent = BusClock::now();
    const auto ended =
        RunToEnd(AsUser(*account_, m.command), env_, game_->Dir() + "/command.log", Patience());
    if (status) *status = ended;
    return sent;
  }

  Session& game() { return *game_; }

  const LockerAccount* account_ = nullptr;
  EnvChanges env_;  // the account's desktop: its session bus, the stand-in system bus
  std::unique_ptr<Session> game_;
  std::unique_ptr<MateScreensaver> saver_;
  std::unique_ptr<StandInLogind> logind_;
};

// mate-screensaver told to lock while the game is trapped, from a terminal or by its D-Bus call.
class BusLockSaver : public BusLockGame, public ::testing::WithParamInterface<BusMessage> {};

TEST_P(BusLockSaver, LocksAndTheTrapComesBack) {
  if (const std::string why = WhyNotWithAccount(Program::Linux); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartListeningGame());
  const std::string way = "told by " + GetParam().name;
  std::optional<int> status;
  const BusClock::time_point sent = Send(GetParam(), &status);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << GetParam().name << " did not reach the screensaver:\n"
      << TailOfFile(game().Dir() + "/command.log") << saver_->Logs();
  const long lockMs = ExpectSaverLocked(game(), *saver_, sent, way);
  if (lockMs < 0) return;
  const long trapMs = ExpectTrapBackAfterPassword(game(), *saver_, way);
  ReportLock("mate-screensaver", way, lockMs, trapMs);
  ExpectButtonEnds(game(), way);
}

INSTANTIATE_TEST_SUITE_P(, BusLockSaver,
                         ::testing::Values(Command("mate-screensaver-command --lock",
                                                   {"mate-screensaver-command", "--lock"}),
                                           Call("org.mate.ScreenSaver.Lock", kMateSaver,
                                                "org.mate.ScreenSaver.Lock")),
                         Names);

// A locker that grabs the moment it hears the request, as GNOME Shell does: the game must let
// go within a few milliseconds (the locker tries again every 10 ms for 100 ms). The run prints
// the margin: from the request sent to the game's release (its confine window gone, as a watch on
// the root hears it: a little late) and to the locker's first pointer grab answered, and whether
// that first try won. A call is sent by a command, whose start is no moment on the bus, so its
// times count from the locker hearing it; the bus hands the game's monitor its copy first.
class BusLockInstant : public BusLockGame, public ::testing::WithParamInterface<BusMessage> {};

TEST_P(BusLockInstant, LockHoldsAndTheTrapComesBack) {
  if (const std::string why = WhyNotWithAccount(Program::Linux); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartListeningGame());
  const BusMessage& message = GetParam();
  const Locker locker{"grab-locker", {}};
  GrabLocker running(*account_,
                     message.logind ? std::vector<std::string>{"--logind", kOwnSession}
                                    : std::vector<std::string>{"--saver", kStandInSaver},
                     env_, game().Dir() + "/" + locker.name + ".log");
  const ReleaseWatch release(DisplayString(game().x().display()), game().Client());
  ASSERT_TRUE(release.Found()) << "no confine window over the client area " << game().Client();
  const std::string way = "on " + message.name;
  const BusClock::time_point sent = Send(message);
  const long lockMs = ExpectLockedSince(game(), running.process(), locker, sent, way);
  std::string how = "unanswered";
  const auto grabbed = running.PointerAnswered(&how);
  const auto released = release.Released();
  const BusClock::time_point from = message.logind ? sent : running.Heard().value_or(sent);
  const auto us = [&](const auto& at) -> long long {
    return at ? std::chrono::duration_cast<std::chrono::microseconds>(*at - from).count() : -1;
  };
  // The locker asks for its grab the moment it hears: its grab's answer comes later than the ask.
  std::printf(
      "[ e2e ] lock margin | %s%s | message->release %lld us | message->grab %lld us | "
      "first try %s | locker heard %lld us\n",
      message.name.c_str(), message.logind ? "" : " (from the locker hearing it)", us(released),
      us(grabbed), how == "ok" ? "ok" : "refused", us(running.Heard()));
  EXPECT_TRUE(released) << "the game never let go of the pointer\n" << TailOfFile(running.log());
  if (lockMs < 0) return;
  const long trapMs = ExpectTrapBackAfter(game(), running.process(), locker, way);
  ReportLock("stand-in locker", way, lockMs, trapMs);
  ExpectButtonEnds(game(), way);
}

INSTANTIATE_TEST_SUITE_P(
    , BusLockInstant,
    ::testing::Values(
        Signal("logind PrepareForSleep(true)", kLogindPath, "Manager", "PrepareForSleep", true),
        Signal("logind Session.Lock", kOwnSession, "Session", "Lock"),
        Call("org.gnome.ScreenSaver.Lock", kStandInSaver, "org.gnome.ScreenSaver.Lock"),
        Call("org.gnome.ScreenSaver.SetActive(true)", kStandInSaver,
             "org.gnome.ScreenSaver.SetActive", {"boolean:true"})),
    Names);

// Calls and signals that ask for no lock start no give-way: the pointer stays held to the client
// area through what a lock request would free it for, and a while after.
class BusLockIgnored : public BusLockGame, public ::testing::WithParamInterface<BusMessage> {};

TEST_P(BusLockIgnored, PointerStaysHeld) {
  if (const std::string why = WhyNotWithAccount(Program::Linux); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartListeningGame());
  const BusClock::time_point sent = Send(GetParam());
  const auto watch = std::chrono::milliseconds(zelkoria::confine::kLockAskedGiveWayMs) + 500ms;
  std::string seen;
  long freeMs = -1;
  const bool freed = PollUntil(watch, [&] {
    if (HeldToClientArea(game(), &seen)) return false;
    freeMs = MsSince(sent);
    return true;
  });
  EXPECT_FALSE(freed) << GetParam().name << " freed the pointer " << freeMs
                      << " ms after it was sent: " << seen;
  ExpectButtonEnds(game(), "after " + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    , BusLockIgnored,
    ::testing::Values(
        Call("org.mate.ScreenSaver.SetActive(false)", kMateSaver, "org.mate.ScreenSaver.SetActive",
             {"boolean:false"}),
        Call("org.mate.ScreenSaver.GetActive", kMateSaver, "org.mate.ScreenSaver.GetActive"),
        Call("Lock on an interface of no screen saver", kMateSaver, "org.zelkoria.Door.Lock"),
        Signal("logind PrepareForSleep(false)", kLogindPath, "Manager", "PrepareForSleep", false),
        Signal("logind Session.Lock of another session", SessionPath("_38"), "Session", "Lock"),
        Signal("logind Session.Unlock", kOwnSession, "Session", "Unlock")),
    Names);

// With no bus to reach (both addresses lead nowhere, no runtime directory), the game plays as
// ever: trapped, and ended by the button.
class BusLockNoBus : public TrappedGame {
 protected:
  BusLockNoBus() : TrappedGame(Program::Linux) {}
  Surroundings Played() const override {
    Surroundings s;
    s.env = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelkoria/bus"},
             {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zelkoria/system_bus_socket"},
             {"XDG_RUNTIME_DIR", std::nullopt},
             {"XDG_SESSION_ID", std::nullopt}};
    return s;
  }
};

TEST_F(BusLockNoBus, TrapsAndTheButtonEnds) { ExpectButtonEnds(game(), "with no bus"); }

}  // namespace
}  // namespace e2e
