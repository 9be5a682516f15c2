// The five questions go out together through XCB, on the connection Xlib shares with it, and the
// answers are read in order: the server answers them back to back, so the look costs the wait
// for one. A window gone in between answers with errors, and the look says so.
#include "platform/x11/form1_look.h"

#include <FL/x.H>
#include <X11/Xlib-xcb.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/x11/input_watch.h"
#include "platform/x11/properties.h"

namespace zelkoria::x11 {
namespace {

constexpr std::uint32_t kMaxStates = 64;

std::optional<Form1Look> g_kept;
Window g_keptFor = None;

// A reply and its error, both freed on the way out.
template <typename Reply>
struct Answer {
  Reply* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  ~Answer() {
    std::free(reply);
    std::free(error);
  }
};

int SaturatedMs(const xcb_sync_int64_t& value) {
  if (value.hi != 0) return value.hi > 0 ? INT_MAX : 0;
  return value.lo > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value.lo);
}

}  // namespace

const Form1Look& LookAtForm1(Window form1) {
  xcb_connection_t* c = XGetXCBConnection(fl_display);
  const xcb_window_t root = DefaultRootWindow(fl_display);
  const auto geometry = xcb_get_geometry(c, form1);
  const auto origin = xcb_translate_coordinates(c, form1, root, 0, 0);
  const auto attributes = xcb_get_window_attributes(c, form1);
  const auto states =
      xcb_get_property(c, False, form1, AtomOf(AtomName::NetWmState), XCB_ATOM_ATOM, 0, kMaxStates);
  const XSyncCounter idleCounter = IdleCounter();
  xcb_sync_query_counter_cookie_t idle{};
  if (idleCounter != None) idle = xcb_sync_query_counter(c, idleCounter);

  Form1Look look;
  Answer<xcb_get_geometry_reply_t> g;
  g.reply = xcb_get_geometry_reply(c, geometry, &g.error);
  Answer<xcb_translate_coordinates_reply_t> o;
  o.reply = xcb_translate_coordinates_reply(c, origin, &o.error);
  if (g.reply != nullptr && o.reply != nullptr) {
    look.placed = true;
    look.width = g.reply->width;
    look.height = g.reply->height;
    look.screenX = o.reply->dst_x;
    look.screenY = o.reply->dst_y;
  }
  Answer<xcb_get_window_attributes_reply_t> a;
  a.reply = xcb_get_window_attributes_reply(c, attributes, &a.error);
  look.viewable = a.reply != nullptr && a.reply->map_state == XCB_MAP_STATE_VIEWABLE;
  Answer<xcb_get_property_reply_t> s;
  s.reply = xcb_get_property_reply(c, states, &s.error);
  if (s.reply != nullptr && s.reply->type == XCB_ATOM_ATOM && s.reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(s.reply));
    const Atom shaded = AtomOf(AtomName::NetWmStateShaded);
    const Atom hidden = AtomOf(AtomName::NetWmStateHidden);
    look.shadedOrHidden =
        std::any_of(atoms, atoms + xcb_get_property_value_length(s.reply) / 4,
                    [&](xcb_atom_t state) { return state == shaded || state == hidden; });
  }
  if (idleCounter != None) {
    Answer<xcb_sync_query_counter_reply_t> i;
    i.reply = xcb_sync_query_counter_reply(c, idle, &i.error);
    if (i.reply != nullptr) look.idleMs = SaturatedMs(i.reply->counter_value);
  }
  // Events that came in meanwhile sit in XCB's queue, which FLTK's loop does not look at
  // before it waits on the connection: Xlib takes them over now.
  XEventsQueued(fl_display, QueuedAfterReading);
  g_kept = look;
  g_keptFor = form1;
  return *g_kept;
}

const Form1Look* KeptLook(Window form1) {
  return g_kept && g_keptFor == form1 ? &*g_kept : nullptr;
}

Form1Look UseLook(Window form1) {
  const Form1Look look = g_kept && g_keptFor == form1 ? *g_kept : LookAtForm1(form1);
  ForgetKeptLook();
  return look;
}

void ForgetKeptLook() {
  g_kept.reset();
  g_keptFor = None;
}

}  // namespace zelkoria::x11
