// What the trap needs from the compositor beyond what the toolkit uses: its pointer constraints,
// and a pointer of this client's own on the seat, to confine.
#pragma once

struct wl_pointer;
struct zwp_pointer_constraints_v1;

namespace zelkoria::wayland {

// Binds the compositor's globals on the toolkit's display; false when it offers no pointer
// constraints or no seat, where nothing could hold the pointer. A seat's pointer may come later.
bool ConnectCompositor();
zwp_pointer_constraints_v1* PointerConstraints();
wl_pointer* SeatPointer();  // null while the seat has none

}  // namespace zelkoria::wayland
