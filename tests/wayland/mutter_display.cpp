/*
 * Sets the scale of mutter's first monitor through its DisplayConfig D-Bus interface.
 * ApplyMutterScale opens a connection to the given bus address and uses ReadState to fetch the
 * current state: its serial, the first monitor's connector and that monitor's current mode. It
 * then sends ApplyMonitorsConfig with one logical monitor built from those values. Failures come
 * back as text rather than exceptions, and an empty string means success.
 */
#include "mutter_display.h"

#include <gio/gio.h>

#include <cmath>
#include <memory>

namespace wayland_e2e {
namespace {

constexpr const char* kService = "org.gnome.Mutter.DisplayConfig";
constexpr const char* kPath = "/org/gnome/Mutter/DisplayConfig";

// Returns the GError's message and frees the error. A null error yields a fixed text instead, so
// callers can pass the out-parameter unchecked.
std::string Take(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

// Holds what ApplyMonitorsConfig must echo back. The serial ties the new configuration to the
// state it was read from.
struct Monitor {
  std::string connector, mode;
  std::uint32_t serial = 0;
};

// The first monitor's connector and current mode, and the state's serial.
std::string ReadState(GDBusConnection* bus, Monitor* monitor) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kService, kPath, kService, "GetCurrentState", nullptr,
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (reply == nullptr) return "GetCurrentState: " + Take(error);
  // Reply child 1 is the array of physical monitors and child 0 the serial. Within a monitor,
  // child 0 is a tuple that starts with the connector, and child 1 holds its modes; a mode's child
  // 6 is its properties dictionary.
  GVariant* monitors = g_variant_get_child_value(reply, 1);
  g_variant_get_child(reply, 0, "u", &monitor->serial);
  if (g_variant_n_children(monitors) > 0) {
    GVariant* first = g_variant_get_child_value(monitors, 0);
    const gchar* connector = nullptr;
    // The &s format borrows the string from the variant, so it is copied into the std::string
    // before first is unreferenced.
    g_variant_get_child(first, 0, "(&ssss)", &connector, nullptr, nullptr, nullptr);
    monitor->connector = connector;
    GVariant* modes = g_variant_get_child_value(first, 1);
    for (gsize i = 0; i < g_variant_n_children(modes); ++i) {
      GVariant* mode = g_variant_get_child_value(modes, i);
      const gchar* id = nullptr;
      g_variant_get_child(mode, 0, "&s", &id);
      GVariant* properties = g_variant_get_child_value(mode, 6);
      gboolean current = FALSE;
      // Keeps the id of a mode whose is-current is true; if several were marked current, the last
      // one read wins.
      if (g_variant_lookup(properties, "is-current", "b", &current) && current) monitor->mode = id;
      g_variant_unref(properties);
      g_variant_unref(mode);
    }
    g_variant_unref(modes);
    g_variant_unref(first);
  }
  g_variant_unref(monitors);
  g_variant_unref(reply);
  // An empty mode, which includes the case of no monitors at all, is a failure: the configuration
  // sent later would name no mode.
  return monitor->mode.empty() ? "no monitor with a current mode" : "";
}

}  // namespace

std::string ApplyMutterScale(const std::string& busAddress, double scale) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      busAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  // The connection comes from the address itself, authenticating as a client of a message bus, not
  // from this process's own session bus. The owner below releases it on every return.
  if (bus == nullptr) return "session bus: " + Take(error);
  std::unique_ptr<GDBusConnection, void (*)(GDBusConnection*)> owned(
      bus, [](GDBusConnection* b) { g_object_unref(b); });
  Monitor monitor;
  if (std::string failure = ReadState(bus, &monitor); !failure.empty()) return failure;
  // One logical monitor at the origin, primary, untransformed, at the scale; applied for this
  // session only (method 1, temporary).
  GVariantBuilder monitors;
  g_variant_builder_init(&monitors, G_VARIANT_TYPE("a(ssa{sv})"));
  g_variant_builder_add(&monitors, "(ss@a{sv})", monitor.connector.c_str(), monitor.mode.c_str(),
                        g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
  GVariantBuilder logical;
  g_variant_builder_init(&logical, G_VARIANT_TYPE("a(iiduba(ssa{sv}))"));
  // The fields are x 0, y 0, the scale, transform 0, primary TRUE, and then the contents of the
  // monitors builder.
  g_variant_builder_add(&logical, "(iiduba(ssa{sv}))", 0, 0, scale, 0u, TRUE, &monitors);
  // The arguments are the serial read above, method 1, the logical monitors, and an empty
  // properties dictionary.
  GVariant* arguments = g_variant_new("(uua(iiduba(ssa{sv}))@a{sv})", monitor.serial, 1u, &logical,
                                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kService, kPath, kService, "ApplyMonitorsConfig", arguments,
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (reply == nullptr)
    return "ApplyMonitorsConfig at scale " + std::to_string(scale) + ": " + Take(error);
  // The reply carries nothing that is used here, so it is only released.
  g_variant_unref(reply);
  return "";
}

}  // namespace wayland_e2e
