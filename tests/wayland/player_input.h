// The player's mouse and keyboard on a headless compositor, through input_driver.cpp: relative
// motion, buttons and keys that go through the compositor as a device's would.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"
#include "process.h"

namespace wayland_e2e {

inline constexpr int kLeftButton = 272;  // BTN_LEFT
inline constexpr int kEnterKey = 28;     // KEY_ENTER

class PlayerInput {
 public:
  PlayerInput(const std::string& program, const std::string& which, const desktop::EnvChanges& env,
              const std::string& logPath);
  ~PlayerInput();
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  bool Ready() const { return ready_; }
  // Each returns once the compositor has taken every step.
  bool Move(int dx, int dy);
  // Pushes the pointer as far as it goes towards (dx, dy) (signs only): long strides, then
  // single pixels, since a compositor may drop a motion that would leave a confinement instead
  // of stopping it at the edge.
  bool Push(int dx, int dy);
  bool Click();
  bool Key(int code);

 private:
  bool Send(const std::vector<std::string>& commands);
  int Answers();

  std::string logPath_;
  int pipe_ = -1;
  int sent_ = 0;
  bool ready_ = false;
  desktop::Child child_;
};

}  // namespace wayland_e2e
