// What a click on each object does: a teasing message, a way out, or both.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "scene/scene.h"

namespace zelkoria::responses {

struct ClickResponse {
  scene::ObjectName object;
  std::optional<std::string_view> message;  // UTF-8
  bool wayOut;
};

extern const std::array<ClickResponse, 7> kClickResponses;

// The response bound to an object, or nullptr for the lines, which take no clicks.
const ClickResponse* FindResponse(scene::ObjectName object);

// Runs the response: shows its message, if any, and returns once the box is closed. True for a
// way out, which Form1's life cycle then takes (the cursor freed, the program ended).
bool RespondToClick(scene::ObjectName object);

}  // namespace zelkoria::responses
