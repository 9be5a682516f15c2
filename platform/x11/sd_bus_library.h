// The few calls of libsystemd's sd-bus and sd-login the game makes, opened at run time once the
// pointer is trapped: linked in, libsystemd and the six libraries it needs would be mapped and
// searched before the trap, and a system without it still plays.
#pragma once

#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>

namespace zelkoria::x11 {

#define ZELKORIA_SD_BUS_CALLS(X)    \
  X(sd_bus_new)                     \
  X(sd_bus_set_address)             \
  X(sd_bus_set_bus_client)          \
  X(sd_bus_set_monitor)             \
  X(sd_bus_start)                   \
  X(sd_bus_open_system)             \
  X(sd_bus_close_unref)             \
  X(sd_bus_is_open)                 \
  X(sd_bus_get_fd)                  \
  X(sd_bus_get_events)              \
  X(sd_bus_get_timeout)             \
  X(sd_bus_process)                 \
  X(sd_bus_add_filter)              \
  X(sd_bus_add_match_async)         \
  X(sd_bus_call_async)              \
  X(sd_bus_path_encode)             \
  X(sd_bus_message_new_method_call) \
  X(sd_bus_message_append)          \
  X(sd_bus_message_unref)           \
  X(sd_bus_message_get_type)        \
  X(sd_bus_message_get_interface)   \
  X(sd_bus_message_get_member)      \
  X(sd_bus_message_is_method_error) \
  X(sd_bus_message_read)            \
  X(sd_pid_get_session)             \
  X(sd_uid_get_display)

struct SdBusLibrary {
#define ZELKORIA_SD_BUS_POINTER(name) decltype(&::name) name = nullptr;
  ZELKORIA_SD_BUS_CALLS(ZELKORIA_SD_BUS_POINTER)
#undef ZELKORIA_SD_BUS_POINTER
};

// libsystemd.so.0 with every call above, opened on the first call; nullptr when it is missing or
// lacks one of them (too old).
const SdBusLibrary* OpenSdBus();

}  // namespace zelkoria::x11
