// Bounded polling: every wait in the harness ends by a deadline.
#pragma once

#include <chrono>
#include <thread>

namespace desktop {

// Calls done() until it returns true or `limit` has passed; true when done() held.
template <typename Predicate>
bool PollUntil(std::chrono::milliseconds limit, Predicate done,
               std::chrono::milliseconds interval = std::chrono::milliseconds(25)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace desktop
