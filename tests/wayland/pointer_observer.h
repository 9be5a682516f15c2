// The screen-covering native client (observer.cpp) as the tests read it: where the compositor's
// pointer is on the screen whenever it is over the observer, and what reached it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "geometry.h"
#include "process.h"

namespace wayland_e2e {

struct PointerEvent {
  std::string what;             // enter, motion, leave, button
  desktop::Point at{};          // enter, motion
  int button = 0, pressed = 0;  // button
};

class PointerObserver {
 public:
  // Starts the observer (ended with the object) and waits until it is on screen.
  PointerObserver(const std::string& program, const desktop::EnvChanges& env,
                  const std::string& logPath);
  bool Mapped();
  // Its size as mapped (maximized: the screen less what the desktop keeps for itself).
  std::optional<desktop::Point> MappedSize();
  // Where its surface's origin is on the screen; positions are reported on the screen from now.
  void SetOrigin(desktop::Point origin) { origin_ = origin; }
  // Everything logged so far; an index into it marks a moment.
  std::vector<PointerEvent> Events();
  std::size_t Count() { return Events().size(); }
  // The first enter or motion after `since`, waiting up to `limit`.
  std::optional<desktop::Point> NextPosition(std::size_t since, std::chrono::milliseconds limit);
  // The last known position after `since`, once no new event has come for a moment.
  std::optional<desktop::Point> SettledPosition(std::size_t since, std::chrono::milliseconds limit);
  // Whether the observer had a leave after `since` (the pointer went onto another window).
  bool LeftSince(std::size_t since, std::chrono::milliseconds limit);
  std::string Describe(std::size_t since);

 private:
  std::string logPath_;
  desktop::Child child_;
  desktop::Point origin_{0, 0};
};

}  // namespace wayland_e2e
