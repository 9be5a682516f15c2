// Real input for a headless compositor, as a player's mouse and keyboard would give it: mutter
// takes it through its RemoteDesktop D-Bus API (one session, which ends with this connection),
// kwin through the org_kde_kwin_fake_input protocol (offered with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). Reads lines from fd 3 (a test's pipe) or else stdin,
// and answers each on stdout with "ok" once the compositor has it (or "error ..."):
//   move DX DY        relative pointer motion
//   button CODE 0|1   a pointer button (Linux code: 272 is the left one) released or pressed
//   key CODE 0|1      a key (Linux code) released or pressed
#include <fcntl.h>
#include <gio/gio.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

// The one interface main drives. Each call sends one input event and returns true once the
// compositor has taken it, false on any error.
class Input {
 public:
  virtual ~Input() = default;
  virtual bool Move(double dx, double dy) = 0;
  virtual bool Button(unsigned code, bool pressed) = 0;
  virtual bool Key(unsigned code, bool pressed) = 0;
};

class MutterInput : public Input {
 public:
  // Connects to the session bus, then creates and starts a RemoteDesktop session; every later call
  // goes to that session's object path, so Open must succeed before Move, Button or Key.
  bool Open() {
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus_ == nullptr) return Fail(error);
    GVariant* reply = Call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                           "CreateSession", nullptr, G_VARIANT_TYPE("(o)"));
    if (reply == nullptr) return false;
    const gchar* path = nullptr;
    // The &o format borrows the path from reply, so it is copied into session_ before the reply is
    // unreferenced.
    g_variant_get(reply, "(&o)", &path);
    session_ = path;
    g_variant_unref(reply);
    return Session("Start", nullptr);
  }
  bool Move(double dx, double dy) override {
    return Session("NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
  }
  bool Button(unsigned code, bool pressed) override {
    // The D-Bus signature takes the button as a signed int but the key below as unsigned, so only
    // this call casts.
    return Session("NotifyPointerButton", g_variant_new("(ib)", static_cast<int>(code), pressed));
  }
  bool Key(unsigned code, bool pressed) override {
    return Session("NotifyKeyboardKeycode", g_variant_new("(ub)", code, pressed));
  }

 private:
  // Prints and frees the error; with a null error it prints ?.
  static bool Fail(GError* error) {
    std::fprintf(stderr, "input_driver: %s\n", error != nullptr ? error->message : "?");
    if (error != nullptr) g_error_free(error);
    return false;
  }
  GVariant* Call(const char* path, const char* interface, const char* method, GVariant* args,
                 const GVariantType* replyType) {
    GError* error = nullptr;
    // Blocks for up to 10000 ms; the null replyType that Session passes accepts any reply.
    GVariant* reply = g_dbus_connection_call_sync(bus_, "org.gnome.Mutter.RemoteDesktop", path,
                                                  interface, method, args, replyType,
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (reply == nullptr) Fail(error);
    return reply;
  }
  // Session methods return nothing the caller needs, only whether a reply came.
  bool Session(const char* method, GVariant* args) {
    GVariant* reply =
        Call(session_.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", method, args, nullptr);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
  }

  GDBusConnection* bus_ = nullptr;
  std::string session_;
};

class KwinInput : public Input {
 public:
  // Finds the fake-input global in one roundtrip and authenticates, then waits again so that the
  // compositor has the authentication before main prints ready.
  bool Open() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) return Say("no Wayland display");
    wl_registry* registry = wl_display_get_registry(display_);
    // Removed globals are ignored; the listener is static because libwayland keeps a pointer to
    // it.
    static const wl_registry_listener listener = {Global, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(display_);
    if (fake_ == nullptr)
      return Say("no org_kde_kwin_fake_input (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1?)");
    org_kde_kwin_fake_input_authenticate(fake_, "zelkoria tests", "play the game as a player");
    return Sync();
  }
  bool Move(double dx, double dy) override {
    org_kde_kwin_fake_input_pointer_motion(fake_, wl_fixed_from_double(dx),
                                           wl_fixed_from_double(dy));
    return Sync();
  }
  bool Button(unsigned code, bool pressed) override {
    org_kde_kwin_fake_input_button(fake_, code, pressed ? 1 : 0);
    return Sync();
  }
  bool Key(unsigned code, bool pressed) override {
    // Keyboard keys are a version 4 request, so a compositor that offers less gets an error line
    // for each key command.
    if (version_ < 4) return Say("keys need org_kde_kwin_fake_input version 4");
    org_kde_kwin_fake_input_keyboard_key(fake_, code, pressed ? 1 : 0);
    return Sync();
  }

 private:
  static bool Say(const char* what) {
    std::fprintf(stderr, "input_driver: %s\n", what);
    return false;
  }
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* self = static_cast<KwinInput*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
      // Binds at most version 4, the highest this driver uses, and keeps that version for Key.
      self->version_ = version < 4 ? version : 4;
      self->fake_ = static_cast<org_kde_kwin_fake_input*>(
          wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, self->version_));
    }
  }
  // A roundtrip returns only after the compositor has handled every request sent so far, which is
  // what lets "ok" mean that the compositor has the event.
  bool Sync() { return wl_display_roundtrip(display_) != -1; }

  wl_display* display_ = nullptr;
  org_kde_kwin_fake_input* fake_ = nullptr;
  uint32_t version_ = 0;
};

bool Run(Input& input, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "move") {
    double dx = 0, dy = 0;
    return words >> dx >> dy && input.Move(dx, dy);
  }
  unsigned code = 0, state = 0;
  // Button and key both need a code and a state; missing numbers or an unknown verb give false,
  // which is answered as an error line.
  if (!(words >> code >> state)) return false;
  if (verb == "button") return input.Button(code, state != 0);
  if (verb == "key") return input.Key(code, state != 0);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Anything but exactly one of the two flags prints the usage and exits with 2; a failed Open
  // exits with 1 before ready.
  const std::string which = argc == 2 ? argv[1] : "";
  std::unique_ptr<Input> input;
  if (which == "--mutter") {
    auto mutter = std::make_unique<MutterInput>();
    if (!mutter->Open()) return 1;
    input = std::move(mutter);
  } else if (which == "--kwin") {
    auto kwin = std::make_unique<KwinInput>();
    if (!kwin->Open()) return 1;
    input = std::move(kwin);
  } else {
    std::fprintf(stderr, "usage: input_driver --mutter|--kwin\n");
    return 2;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::ifstream pipe;
  // F_GETFD succeeds only when fd 3 is open, so a test's pipe there is read; otherwise commands
  // come from stdin.
  if (fcntl(3, F_GETFD) != -1) pipe.open("/dev/fd/3");
  std::istream& commands = pipe.is_open() ? static_cast<std::istream&>(pipe) : std::cin;
  for (std::string line; std::getline(commands, line);) {
    // Both formats get the line as an argument: "ok" ignores it and "error %s" echoes the failed
    // command. The flush makes each answer reach a test that reads a pipe at once.
    std::printf(Run(*input, line) ? "ok\n" : "error %s\n", line.c_str());
    std::fflush(stdout);
  }
  return 0;
}
