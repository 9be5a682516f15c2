// The compositor's globals, bound on a queue of our own so that binding them dispatches none of
// the toolkit's events; the objects then move to the toolkit's queue, whose loop serves them.
// The seat is bound a second time, at version 1 (its first events only), for a pointer of our own
// to name in the confinement.
#include "platform/wayland/compositor.h"

#include <FL/Fl.H>
#include <FL/platform.H>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace zelkoria::wayland {
namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwp_pointer_constraints_v1* constraints = nullptr;
  wl_pointer* pointer = nullptr;
};

Globals g;

void OnGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0) {
    g.constraints = static_cast<zwp_pointer_constraints_v1*>(
        wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// The toolkit reads the pointer through its own object; this one only names it to confine.
void PointerEnter(void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void PointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void PointerButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
}
void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
// Bound at version 1: the later events' entries stay empty, and are never sent.
const wl_pointer_listener kPointerListener = [] {
  wl_pointer_listener listener{};
  listener.enter = PointerEnter;
  listener.leave = PointerLeave;
  listener.motion = PointerMotion;
  listener.button = PointerButton;
  listener.axis = PointerAxis;
  return listener;
}();

// A seat may have no pointer at first (a mouse plugged in later): the trap is looked at again
// when one comes.
void SeatCapabilities(void*, wl_seat* seat, std::uint32_t capabilities) {
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && g.pointer == nullptr) {
    g.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(g.pointer, &kPointerListener, nullptr);
    app::Form1_CheckTrap();
  }
}
const wl_seat_listener kSeatListener = [] {
  wl_seat_listener listener{};
  listener.capabilities = SeatCapabilities;
  return listener;
}();

void MoveToDefaultQueue(void* proxy) {
  if (proxy != nullptr) wl_proxy_set_queue(static_cast<wl_proxy*>(proxy), nullptr);
}

}  // namespace

bool ConnectCompositor() {
  wl_display* display = fl_wl_display();
  if (display == nullptr) return false;
  wl_event_queue* queue = wl_display_create_queue(display);
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), queue);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip_queue(display, queue);  // the globals
  if (g.seat != nullptr) {
    wl_seat_add_listener(g.seat, &kSeatListener, nullptr);
    wl_display_roundtrip_queue(display, queue);  // the seat's capabilities
  }
  MoveToDefaultQueue(g.seat);
  MoveToDefaultQueue(g.constraints);
  MoveToDefaultQueue(g.pointer);
  wl_registry_destroy(registry);
  wl_event_queue_destroy(queue);
  return g.constraints != nullptr && g.seat != nullptr;
}

zwp_pointer_constraints_v1* PointerConstraints() { return g.constraints; }
wl_pointer* SeatPointer() { return g.pointer; }

}  // namespace zelkoria::wayland
