// When the game lets the pointer go, seen passively: the Linux program confines the pointer to an
// InputOnly override-redirect child of the root laid over Form1's client area, and ungrabs and
// destroys it in one flush when it lets go. A connection of the watch's own selects the root's
// substructure, and a thread stamps the window's DestroyNotify as it arrives. No grab, no warp.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "geometry.h"

namespace e2e {

class ReleaseWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches the confine window over `client` (root coordinates) on displayName. Throws
  // std::runtime_error when the display cannot be opened.
  ReleaseWatch(const std::string& displayName, const desktop::Rect& client);
  ~ReleaseWatch();
  ReleaseWatch(const ReleaseWatch&) = delete;
  ReleaseWatch& operator=(const ReleaseWatch&) = delete;

  // The confine window was there when the watch began.
  bool Found() const { return confine_ != None; }
  // When its DestroyNotify arrived; nullopt while it has not.
  std::optional<Clock::time_point> Released() const;

 private:
  void Watch();

  Display* display_ = nullptr;
  Window confine_ = None;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::optional<Clock::time_point> released_;
  std::thread thread_;
};

}  // namespace e2e
